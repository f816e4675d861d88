// Programmer errors stop a Debug build at the mistake (JUGGLE_ASSERT); release builds skip the checks.
// A message a type must get answered that no registered type receives stops the scene check at start.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/audio/core/AudioSource.hpp"
#include "engine/core/ComponentAccess.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/SceneError.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using testing_support::EngineFixture;
using testing_support::HookRecorder;

const char* kOneRecorder = R"({"name": "A", "objects": [{"name": "One", "behaviours": [{"type": "HookRecorder"}]}]})";

TEST(PreconditionDeathTest, MistakesStopADebugBuildWithTheirReason) {
#ifdef NDEBUG
    GTEST_SKIP() << "release builds compile the checks away (the sanitize preset is a Debug build)";
#endif
    // This style starts the test program afresh for each death check instead of only forking it,
    // because a fork taken while other threads run can deadlock.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        std::function<void(EngineFixture&)> mistake;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"created hooks run twice", [](EngineFixture& f) { f.World().FinishCreation(*f.Find("One")); },
         "FinishCreation called twice"},
        {"a reference used after its object is gone",
         [](EngineFixture& f) {
             engine::ObjectRef ref(f.Find("One"));
             // Removal waits for the end of the frame, so the reference only becomes empty once
             // Frame has run.
             f.World().RequestRemoval(*f.Find("One"));
             f.Frame();
             ref->GetName();
         },
         "ObjectRef used while empty or after its object was removed"},
        {"an empty component reference used",
         [](EngineFixture&) {
             engine::ComponentRef<engine::AudioSource> none;
             none->Play();
         },
         "ComponentRef used while empty"},
        {"a message no type receives or sends", [](EngineFixture& f) { f.Find("One")->SendMessage("OnTuochDown"); },
         "SendMessage with a name no registered type receives or sends"},
    };
    for (const Case& c : cases) {
        // Each case gets a fixture of its own, already one frame in, so the hooks for creation and
        // start have run before the mistake is made.
        EngineFixture f(HookRecorder::AloneInRegistry());
        f.AddScene(kOneRecorder);
        f.Load("A");
        f.Frame();
        // The mistake runs in a child process, which must die and print text that matches the
        // reason as a regular expression. This process carries on to the next case.
        EXPECT_DEATH(c.mistake(f), c.reason) << c.what;
    }
}

TEST(Precondition, AMessageSentAndReceivedPassesTheCheck) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kOneRecorder);
    f.Load("A");
    // Loading has already logged the hooks for creation and enabling. Clearing them lets the exact
    // comparison below see the message alone.
    f.log.Clear();
    f.Find("One")->SendMessage("OnTouchDown");
    EXPECT_EQ(f.log.GetEntries(), std::vector<std::string>{"One.OnTouchDown"});
}

// Has no hooks. It only gives the registry a type on which to declare a sent message.
class Sender : public engine::Behaviour {};

TEST(Precondition, ASentMessageThatNoTypeReceivesStopsTheSceneCheck) {
    struct Case {
        std::string sent;
        bool optional;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"OnTouchDown", false, false},   // HookRecorder receives it
        {"OnTuochDown", false, true},    // misspelt: nobody receives it
        {"OnShake", true, false},        // may go unanswered
    };
    for (const Case& c : cases) {
        engine::Registry r;
        HookRecorder::Describe(r);
        auto sender = r.Add<Sender>("Sender");
        // MaySend allows a message to go unanswered, while Sends demands a receiver among the
        // registered types. So OnShake passes with nobody receiving it, and OnTuochDown does not.
        if (c.optional)
            sender.MaySend(c.sent);
        else
            sender.Sends(c.sent);
        EngineFixture f(r);
        f.AddScene(kOneRecorder);
        if (c.fails) {
            // Caught by hand because the text of the error is checked too: it must name both the
            // sending type and the message. ADD_FAILURE covers the case where nothing is thrown.
            try {
                f.engine->GetScenes().CheckAll();
                ADD_FAILURE() << c.sent << ": no error";
            } catch (const engine::SceneError& e) {
                EXPECT_NE(std::string(e.what()).find("Sender sends the message '" + c.sent + "'"), std::string::npos)
                    << e.what();
            }
        } else {
            EXPECT_NO_THROW(f.engine->GetScenes().CheckAll()) << c.sent;
        }
    }
}

} // namespace
