#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/play/CurrencyText.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/HighScoreText.hpp"

namespace game {

void RegisterPlayBehaviours(engine::Registry& registry) {
    GameSession::Describe(registry);
    HighScoreText::Describe(registry);
    CurrencyText::Describe(registry);
}

} // namespace game
