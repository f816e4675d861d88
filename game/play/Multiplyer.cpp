/*
 * Raises the points per ball tap for a limited time and restyles the score text to show it.
 * OnStart works out the value and picture from the wallet's level, before any tap can use them. A
 * tap starts the countdown, applies the value and parks the pickup at once. The parked object must
 * keep updating, because its OnUpdate is what ends the effect and restores the text.
 */
#include "game/play/Multiplyer.hpp"

#include <algorithm>

#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "game/audio/SoundOn.hpp"
#include "game/play/Pickup.hpp"
#include "game/play/GameSession.hpp"
#include "game/play/PowerupHandler.hpp"
#include "game/play/PowerupLevel.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

namespace {
constexpr float kActiveSeconds = 5.0f;   // the same at every level
constexpr engine::Color kActiveColor{0, 82, 171, 255};
constexpr engine::Color kPlainColor{255, 255, 255, 255};
} // namespace

// Level 0 gives 2 and level 5 gives 7; a level outside that range is clamped, so 8 also gives 7.
int Multiplyer::MultiplierValue(int level) { return std::clamp(level, 0, 5) + 2; }

float Multiplyer::ActiveSeconds() { return kActiveSeconds; }

void Multiplyer::MultiplyerLevelCalc() {
    const int level = PowerupLevel(engine().Service<services::Wallet>(), "multiply");
    multiplierValue = MultiplierValue(level);
    const engine::Sprite* pictures[] = {&multiplyerSprite1, &multiplyerSprite2, &multiplyerSprite3,
                                        &multiplyerSprite4, &multiplyerSprite5, &multiplyerSprite6};
    // The level is used directly as an index into six pictures, so it has to be 0 to 5 here.
    currentMultiplyerSprite = *pictures[level];
}

void Multiplyer::OnStart() {
    // Must run before the sprite is set below, which uses the picture chosen here.
    MultiplyerLevelCalc();
    timer = mainTimer;
    PushDown(*this, kPowerupFallForce);
    // The session's own text replaces the one set in the scene, so the styling lands on the text
    // that shows the score; without a session the scene's text is kept.
    if (GameSession* session = world().FindObjectOfType<GameSession>()) scoreText = session->scoreText;
    if (engine::SpriteRenderer* r = gameObject().GetSprite()) {
        // The pickup shows its level's picture ("x2" .. "x7"), so a bought level can be seen on the field.
        if (!currentMultiplyerSprite.empty()) r->sprite = currentMultiplyerSprite;
        // Reading the sprite back keeps the field equal to what is on show, even when the level
        // has no picture of its own.
        currentMultiplyerSprite = r->sprite;
    }
}

void Multiplyer::OnUpdate() {
    if (CountdownEnds(time().deltaTime)) {
        // The session is looked up again at the end, so no reference has to stay valid during the
        // countdown; if it has gone, only the text is reset.
        if (GameSession* session = world().FindObjectOfType<GameSession>()) session->pointsPerBallTapped = 1;
        if (engine::TextMesh* text = scoreText.Get()) {
            // Undoes each of the four style changes made in OnTouchDown; a property added there
            // needs its reset here.
            text->fontSize = startingFontSize;
            text->color = kPlainColor;
            text->font = startingFont;
            text->bold = false;
        }
        log().Write("Multiplier complete.");
    }
}

void Multiplyer::Multiply() {
    StartCountdown(kActiveSeconds);
    // Sets the value rather than multiplying the current one, so a repeated tap cannot stack the
    // effect.
    if (GameSession* session = world().FindObjectOfType<GameSession>()) session->pointsPerBallTapped = multiplierValue;
}

void Multiplyer::RemovePowerUp() {
    Park(gameObject(), kPowerupParking);
    log().Write("PowerupWillSpawn to true.");
    // Power-ups may spawn again as soon as this one is tapped, while its effect is still running.
    PowerupHandler::PowerupWillSpawn = true;
}

void Multiplyer::OnTouchDown() {
    Multiply();
    PlayIfSoundOn(MultiplySound);
    RemovePowerUp();
    SaturatingIncrement(GameControl::statsMultiplyCounter);
    // Restyles the text last; if there is none, the multiplier still works without a visible sign.
    if (engine::TextMesh* text = scoreText.Get()) {
        text->fontSize = multipliedFontSize;
        text->color = kActiveColor;
        text->bold = true;
        text->font = multiplyActiveFont;
    }
}

void Multiplyer::Describe(engine::Registry& r) {
    r.Add<Multiplyer>("Multiplyer")
        .Field("multiplyerSprite1", &Multiplyer::multiplyerSprite1)
        .Field("multiplyerSprite2", &Multiplyer::multiplyerSprite2)
        .Field("multiplyerSprite3", &Multiplyer::multiplyerSprite3)
        .Field("multiplyerSprite4", &Multiplyer::multiplyerSprite4)
        .Field("multiplyerSprite5", &Multiplyer::multiplyerSprite5)
        .Field("multiplyerSprite6", &Multiplyer::multiplyerSprite6)
        .ReadOnly("currentMultiplyerSprite", &Multiplyer::currentMultiplyerSprite)
        .ReadOnly("startingFontSize", &Multiplyer::startingFontSize)
        .ReadOnly("multipliedFontSize", &Multiplyer::multipliedFontSize)
        .Field("startingFont", &Multiplyer::startingFont)
        .Field("multiplyActiveFont", &Multiplyer::multiplyActiveFont)
        .Field("multiplierValue", &Multiplyer::multiplierValue)
        .Field("mainTimer", &Multiplyer::mainTimer)
        .ReadOnly("timer", &Multiplyer::timer)
        .ReadOnly("canCount", &Multiplyer::canCount)
        .ReadOnly("doOnce", &Multiplyer::doOnce)
        .Field("MultiplySound", &Multiplyer::MultiplySound)
        .Field("scoreText", &Multiplyer::scoreText)
        .Message("OnTouchDown", &Multiplyer::OnTouchDown);
}

} // namespace game
