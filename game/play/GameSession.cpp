/*
 * Connects taps to the score, the high score and the wallet. The running score lives in
 * GameControl, not here, so a new session's OnStart can show a score made in an earlier scene.
 * AddToScore adds pointsPerBallTapped, which the multiplier pickup changes from outside, and then
 * updates both texts.
 */
#include "game/play/GameSession.hpp"

#include <string>

#include "engine/core/Engine.hpp"
#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/Saturating.hpp"
#include "services/wallet/Wallet.hpp"

namespace game {

namespace {
// A text that is not set is skipped, so a scene may leave either one out.
void SetText(const engine::ComponentRef<engine::TextMesh>& ref, int value) {
    if (engine::TextMesh* t = ref.Get()) t->text = std::to_string(value);
}
} // namespace

void GameSession::OnStart() {
    // A scene started on its own (no GameControl yet) shows and scores nothing rather than failing.
    if (const GameControl* control = GameControl::control.Get()) SetText(scoreText, control->score);
    SetText(highScoreText, GameControl::highScore);
    log().Write("Bomb level set to: " + std::to_string(GameControl::starLevel) +
                ". Cease cell division level set to: " + std::to_string(GameControl::ceaseCellSplitLevel) +
                "\nMultiplyer level set to: " + std::to_string(GameControl::multiplyerLevel) +
                ". Destroy ball level set to: " + std::to_string(GameControl::destroyBallLevel));
}

void GameSession::AddToScore() {
    GameControl* control = GameControl::control.Get();
    if (!control) return;
    int& score = control->score;
    // The reference makes this write straight into GameControl's score.
    score = SaturatingAdd(score, pointsPerBallTapped);
    SetText(scoreText, score);
    // Once the record is reached, the high score follows every further point; an equal score only
    // rewrites the same value.
    if (score >= GameControl::highScore) {
        GameControl::highScore = score;
        SetText(highScoreText, score);
    }
}

void GameSession::AddToTapCounter() { SaturatingIncrement(tapCounter); }

void GameSession::AddToCurrencyOnCoinTap() {
    // Without a wallet service the coin is not credited, and the caller is not told.
    if (auto* wallet = engine().Service<services::Wallet>()) wallet->IncreaseBalance("coins", 1);
}

// Destroys this session's object only; the score and high score in GameControl are left untouched.
void GameSession::ResetGame() { Destroy(gameObject()); }

void GameSession::Describe(engine::Registry& r) {
    r.Add<GameSession>("GameSession")
        .Field("scoreText", &GameSession::scoreText)
        .Field("highScoreText", &GameSession::highScoreText)
        .Field("ShouldCountTaps", &GameSession::ShouldCountTaps)
        .Field("pointsPerBallTapped", &GameSession::pointsPerBallTapped)
        .Field("tapCounter", &GameSession::tapCounter);
}

} // namespace game
