#pragma once
// A behaviour that writes every hook and message it gets to the log as "NAME.Hook", for order tests.

#include <string>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/scene/Registry.hpp"

namespace testing_support {

class HookRecorder : public engine::Behaviour {
public:
    /// Asks for removal of this object in its first frame, to test removal timing.
    bool removeOnStart = false;
    /// Starts a routine of this many seconds in its first frame (0: none).
    float routineSeconds = 0;

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override {
        Note("OnStart");
        if (removeOnStart) Destroy(gameObject());
        if (routineSeconds > 0) StartRoutine(routineSeconds, [this] { Note("Routine"); });
    }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnTriggerEnter(engine::SceneObject& other) override { Note("OnTriggerEnter " + other.GetName()); }
    void OnDisable() override { Note("OnDisable"); }
    void OnTouchDown() { Note("OnTouchDown"); }
    void OnTouchUp() { Note("OnTouchUp"); }
    void OnTouchStay() { Note("OnTouchStay"); }
    void OnTouchExit() { Note("OnTouchExit"); }

    static void Describe(engine::Registry& r) {
        r.Add<HookRecorder>("HookRecorder")
            .Field("removeOnStart", &HookRecorder::removeOnStart)
            .Field("routineSeconds", &HookRecorder::routineSeconds)
            .Message("OnTouchDown", &HookRecorder::OnTouchDown)
            .Message("OnTouchUp", &HookRecorder::OnTouchUp)
            .Message("OnTouchStay", &HookRecorder::OnTouchStay)
            .Message("OnTouchExit", &HookRecorder::OnTouchExit);
    }
    /// A registry that holds this type alone, made once.
    static engine::Registry& AloneInRegistry() {
        static engine::Registry r = [] {
            engine::Registry reg;
            Describe(reg);
            return reg;
        }();
        return r;
    }

private:
    void Note(const std::string& what) { log().Write(gameObject().GetName() + "." + what); }
};

/// The game's behaviours plus the recorder, made once per test program.
engine::Registry& TestRegistry();

} // namespace testing_support
