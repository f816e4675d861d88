#pragma once
// The intro slide of a menu screen: from its first frame it brings the screen's parts to their resting
// places, and in the frame its completion object arrives it switches off its movement holder (the
// object that carries it), which ends its per-frame work for the rest of the scene. Entries that have not
// arrived by then stay where they are.

#include <string_view>

#include "engine/core/Behaviour.hpp"
#include "game/screens/SlideGroup.hpp"

namespace game {

class IntroSlide : public engine::Behaviour {
public:
    void OnStart() override;
    void OnUpdate() override;

protected:
    struct Setup {
        const float* speed;
        engine::ObjectRef* movementHolder;
        std::string_view movementHolderName;
        const engine::ObjectRef* completion;       ///< one of the group's references
        const engine::Vec3* completionEndPosition;
    };
    /// The pointers are to fields of the derived class; they are read only once the scene runs.
    explicit IntroSlide(const Setup& value) : setup(value) {}

    SlideGroup group;

private:
    Setup setup;
};

} // namespace game
