#pragma once
// A failure inside a hook ends that hook only: it is written to the development log and the game goes on.

#include <exception>
#include <string>

#include "engine/core/Assert.hpp"
#include "engine/core/Behaviour.hpp"
#include "engine/core/Engine.hpp"
#include "engine/core/Log.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace engine {

struct HookGuard {
    template <class F> static void Run(Engine& engine, const Behaviour& b, const char* hook, F&& body) {
        JUGGLE_ASSERT(!b.IsDead(), "a hook of a behaviour whose object has been removed");
        try {
            body();
        } catch (const std::exception& e) {
            Report(engine, b, hook, e.what());
        } catch (...) {
            Report(engine, b, hook, "unknown error");
        }
    }
    static void Report(Engine& engine, const Behaviour& b, const char* hook, const char* what) {
        std::string type = b.GetType() ? b.GetType()->GetName() : std::string("Behaviour");
        engine.GetLog().Warn("Error in " + type + "." + hook + ": " + what);
    }
};

} // namespace engine
