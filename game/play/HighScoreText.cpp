/*
 * Copies the static high score into the text once at start, so no GameControl object is needed; an
 * unset text is skipped.
 */
#include "game/play/HighScoreText.hpp"

#include <string>

#include "engine/scene/Registry.hpp"
#include "game/state/GameControl.hpp"

namespace game {

void HighScoreText::OnStart() {
    if (engine::TextMesh* t = HighScore.Get()) t->text = std::to_string(GameControl::highScore);
}

void HighScoreText::Describe(engine::Registry& r) {
    r.Add<HighScoreText>("HighScoreText").Field("HighScore", &HighScoreText::HighScore);
}

} // namespace game
