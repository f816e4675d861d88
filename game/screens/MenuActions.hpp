#pragma once
// Small actions the menu screens share.

namespace engine {
class SceneObject;
}

namespace game {

/// The object stops being drawn (its sprite becomes none); nothing happens for a missing object.
void ClearSprite(engine::SceneObject* object);

/// A new game is counted and the current score starts again from 0 (the play, main-menu and challenge
/// presses). Without a GameControl object only the counter moves.
void CountNewGame();

/// The current score becomes 0, when the GameControl object exists.
void ZeroScore();

} // namespace game
