#pragma once
// A button that shows it was taken: on its first press its sprite becomes the pressed look, and stays so
// until the scene is left (for a press whose scene change takes a while).

#include "engine/core/Behaviour.hpp"
#include "engine/core/SpriteRenderer.hpp"

namespace engine {
class Registry;
}

namespace game {

class PressedLook : public engine::Behaviour {
public:
    engine::Sprite pressedSprite;

    void OnTouchDown();

    static void Describe(engine::Registry& registry);
};

} // namespace game
