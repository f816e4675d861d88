#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/play/CurrencyText.hpp"
#include "game/play/FireSlideIn.hpp"
#include "game/play/FireSlideOut.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/HighScoreText.hpp"
#include "game/play/PowerupAudio.hpp"
#include "game/play/ShiftScoreDown.hpp"

namespace game {

void RegisterPlayBehaviours(engine::Registry& registry) {
    GameSession::Describe(registry);
    HighScoreText::Describe(registry);
    CurrencyText::Describe(registry);
    FireSlideIn::Describe(registry);
    FireSlideOut::Describe(registry);
    PowerupAudio::Describe(registry);
    ShiftScoreDown::Describe(registry);
}

} // namespace game
