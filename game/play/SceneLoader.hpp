#pragma once
// Scene changes by build index, for controls a scene binds to them.

#include "engine/core/Behaviour.hpp"

namespace engine {
class Registry;
}

namespace game {

class SceneLoader : public engine::Behaviour {
public:
    /// The scene after the active one in the build order.
    void LoadNextScene();
    /// The first scene of the build order; the current scene's game session goes too.
    void LoadStartScene();
    static void Describe(engine::Registry& registry);
};

} // namespace game
