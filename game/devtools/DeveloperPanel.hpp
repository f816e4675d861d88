#pragma once
// The developer panel, shown only when the game runs with --dev (or the developerTools setting): a
// column of small buttons at the left edge of every screen, kept across loads and following each
// scene's main camera.
//   "Free Coins"                    FreeCoinsForTesting
//   "Log Levels"                    TestScript
//   "Level 0" .. "Level 5"          PowerupLevelSelect, their labels "0" .. "5"
//   "Level 6", "Level -1", "Level ?"  the same with labels out of range and not a number
//   "Current Powerup Level Sprite"  the level chosen last
// Every part is tagged "Developer". The engine owns the objects; this behaviour, on the "Developer Panel" object, keeps handles to them.

#include <utility>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Engine;
class Registry;
}

namespace game {

class DeveloperPanel : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Developer Panel";

    /// Makes the panel's objects in `engine`, kept across loads. The registry must know this folder's types.
    static void Add(engine::Engine& engine);

    void OnStart() override { Follow(); }
    void OnUpdate() override { Follow(); }
    static void Describe(engine::Registry& registry);

private:
    /// Keeps the panel at the same place on screen whatever the scene's camera.
    void Follow();
    std::vector<std::pair<engine::ObjectRef, engine::Vec3>> parts;   ///< each part and its offset from the camera
};

} // namespace game
