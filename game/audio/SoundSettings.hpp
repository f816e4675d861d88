#pragma once
// The sound toggle ("Sound On" on the start menu): switches GameControl.soundOn, its own picture and the
// music. Switching off stops the music (it does not pause it).

#include <string>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class SoundSettings : public engine::Behaviour {
public:
    std::string soundOnImage;
    std::string soundOffImage;

    void OnStart() override;
    void OnTouchDown();

    static void Describe(engine::Registry& registry);

private:
    void ShowSprite(const std::string& image);
};

} // namespace game
