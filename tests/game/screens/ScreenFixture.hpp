#pragma once
// The game's real scene files on a headless engine, with settings and an in-memory wallet, for the menu
// screens' tests. Taps go to an object's position in the frame they are made, switched off or not.

#include <memory>
#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneManager.hpp"
#include "game/state/GameSettings.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace screens_test {

class ScreenFixture {
public:
    ScreenFixture() : f(testing_support::TestRegistry()), wallet(f.log) {
        f.engine->Provide(&settings);
        f.engine->Provide(&wallet);
        f.engine->GetScenes().LoadBuildList(std::string(JUGGLE_SOURCE_DIR) + "/scenes");
    }

    /// Builds the scene now (created and enabled hooks); its first frame is the next Frame().
    void Load(const std::string& scene) { f.Load(scene); }
    void Frame() { f.Frame(dt); }
    void Frames(int n) { f.Frames(n, dt); }
    /// Frames until `seconds` of time have passed.
    void Wait(double seconds) { Frames(static_cast<int>(seconds / dt + 0.5)); }

    /// The first object of that name, on or off.
    engine::SceneObject& Object(const std::string& name) {
        engine::SceneObject* o = f.Find(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }
    /// A finger down on where the object is now; the press arrives in the next frame.
    void Tap(const std::string& name) { f.Tap(Object(name).GetPosition()); }
    std::string Scene() { return f.engine->GetScenes().GetActiveSceneName(); }

    static constexpr double dt = 1.0 / 60.0;
    game::GameSettings settings;
    testing_support::EngineFixture f;
    services::Wallet wallet;
};

} // namespace screens_test
