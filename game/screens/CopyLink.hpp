#pragma once
// The invite screen's copy-link button: a press puts the share link (a setting) on the clipboard as
// plain text and shows the pressed look, which stays until the scene is left.

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/SpriteRenderer.hpp"

namespace engine {
class Registry;
}

namespace game {

class CopyLink : public engine::Behaviour {
public:
    engine::Sprite ButtonNotPressed;   ///< the normal look; the button's scene sprite is what shows
    engine::Sprite ButtonWasPressed;

    void OnTouchDown();

    /// The settings' share link, or the default settings' when the game runs without any.
    static std::string ShareLink(const engine::Engine& engine);

    static void Describe(engine::Registry& registry);
};

} // namespace game
