/*
 * Makes the play behaviours known to a registry by calling each class's own static Describe, which
 * keeps names, fields and messages beside the class they belong to. The calls create no behaviour
 * objects. A new behaviour needs both its include and its call here.
 */
#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/play/BallBehavior3D.hpp"
#include "game/play/CeaseCellSplit.hpp"
#include "game/play/Coins.hpp"
#include "game/play/Coins2.hpp"
#include "game/play/CurrencyText.hpp"
#include "game/play/DestroyBall.hpp"
#include "game/play/FireSlideIn.hpp"
#include "game/play/FireSlideOut.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/HighScoreText.hpp"
#include "game/play/LoseCollider.hpp"
#include "game/play/Multiplyer.hpp"
#include "game/play/PowerupAudio.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/PowerupResetCollider.hpp"
#include "game/play/SceneLoader.hpp"
#include "game/play/ScorePopup.hpp"
#include "game/play/ShiftScoreDown.hpp"
#include "game/play/Star.hpp"
#include "game/play/TapHint.hpp"
#include "game/play/TapScorePopup.hpp"
#include "game/play/TapSquash.hpp"

namespace game {

void RegisterPlayBehaviours(engine::Registry& registry) {
    GameSession::Describe(registry);
    HighScoreText::Describe(registry);
    CurrencyText::Describe(registry);
    BallBehavior3D::Describe(registry);
    LoseCollider::Describe(registry);
    SceneLoader::Describe(registry);
    PowerupHandler::Describe(registry);
    PowerupResetCollider::Describe(registry);
    CeaseCellSplit::Describe(registry);
    DestroyBall::Describe(registry);
    // Describe also lists the fields inherited from TimedPickup, such as mainTimer, so that base
    // needs no call of its own.
    Multiplyer::Describe(registry);
    Star::Describe(registry);
    // The two coins share one behaviour but are registered as separate types, so each can be found
    // under its own name.
    Coins::Describe(registry);
    Coins2::Describe(registry);
    FireSlideIn::Describe(registry);
    FireSlideOut::Describe(registry);
    PowerupAudio::Describe(registry);
    ShiftScoreDown::Describe(registry);
    TapHint::Describe(registry);
    // Tap feedback: looks only, kept apart from the behaviours above.
    TapSquash::Describe(registry);
    TapScorePopup::Describe(registry);
    // Registered separately from TapScorePopup, since each call covers just its own class.
    ScorePopup::Describe(registry);
}

} // namespace game
