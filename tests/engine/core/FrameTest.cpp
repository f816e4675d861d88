// The order of a frame and of the hooks, removal and scene loads at the end of the frame, lookups,
// routines on real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/ParticleSystem.hpp"
#include "engine/core/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using testing_support::EngineFixture;
using testing_support::HookRecorder;

const char* kTwoObjects = R"({"name": "A", "objects": [
    {"name": "One", "behaviours": [{"type": "HookRecorder"}]},
    {"name": "Two", "behaviours": [{"type": "HookRecorder"}]}]})";

std::vector<std::string> Take(engine::Log& log) {
    std::vector<std::string> out = log.GetEntries();
    log.Clear();
    return out;
}

TEST(Frame, HooksRunInFrameOrderAndCreationOrder) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kTwoObjects);
    f.Load("A");
    EXPECT_EQ(Take(f.log), (std::vector<std::string>{"One.OnCreate", "One.OnEnable", "Two.OnCreate", "Two.OnEnable"}));
    f.Frame();
    EXPECT_EQ(Take(f.log), (std::vector<std::string>{"One.OnStart", "Two.OnStart", "One.OnUpdate", "Two.OnUpdate"}));
    f.Frame();
    EXPECT_EQ(Take(f.log), (std::vector<std::string>{"One.OnUpdate", "Two.OnUpdate"}));
}

TEST(Frame, RemovalAndSceneLoadHappenAtTheEndOfTheFrame) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [
        {"name": "Doomed", "behaviours": [{"type": "HookRecorder", "removeOnStart": true}]},
        {"name": "Other", "behaviours": [{"type": "HookRecorder"}]}]})");
    f.AddScene(R"({"name": "B", "objects": [{"name": "New", "behaviours": [{"type": "HookRecorder"}]}]})");
    f.Load("A");
    f.log.Clear();
    engine::SceneObject* doomed = f.Find("Doomed");
    const engine::ObjectHandle handle = doomed->GetHandle();
    f.Frame();
    // Asked in OnStart: the frame runs on for it, lookups no longer see it, and it goes at the end.
    EXPECT_EQ(Take(f.log), (std::vector<std::string>{"Doomed.OnStart", "Other.OnStart", "Doomed.OnUpdate",
                                                     "Other.OnUpdate", "Doomed.OnDisable"}));
    EXPECT_EQ(f.World().Get(handle), nullptr);

    f.engine->GetScenes().LoadScene("B");
    f.engine->GetScenes().LoadScene("B");  // asking twice loads once
    EXPECT_EQ(f.engine->GetScenes().GetActiveSceneName(), "A");
    f.Frame();
    EXPECT_EQ(Take(f.log), (std::vector<std::string>{"Other.OnUpdate", "Other.OnDisable", "New.OnCreate", "New.OnEnable"}));
    EXPECT_EQ(f.engine->GetScenes().GetActiveSceneName(), "B");
    EXPECT_EQ(f.engine->GetScenes().GetActiveBuildIndex(), 1);
}

TEST(Frame, TheFirstSceneLoadAskedForInAFrameIsTheOneCarriedOut) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    for (const char* name : {"A", "B", "C"}) f.AddScene(std::string(R"({"name": ")") + name + R"(", "objects": []})");
    f.Load("A");
    f.engine->GetScenes().LoadScene("C");
    f.engine->GetScenes().LoadScene("B");
    f.engine->GetScenes().LoadScene(0);
    f.Frame();
    EXPECT_EQ(f.engine->GetScenes().GetActiveSceneName(), "C");
    f.engine->GetScenes().LoadScene(1);  // a new frame takes a new request
    f.engine->GetScenes().LoadScene("A");
    f.Frame();
    EXPECT_EQ(f.engine->GetScenes().GetActiveSceneName(), "B");
}

TEST(Frame, RemovalAskedTwiceIsHarmlessAndHandlesGoEmpty) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kTwoObjects);
    f.Load("A");
    engine::SceneObject* one = f.Find("One");
    engine::ObjectRef ref(one);
    f.World().RequestRemoval(*one);
    f.World().RequestRemoval(*one);
    EXPECT_TRUE(ref);                            // still there until the end of the frame,
    EXPECT_EQ(f.World().Find("One"), nullptr);   // but no longer found
    f.Frame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(f.log.Count("One.OnDisable"), 1);
    // A new object in the freed slot does not revive the old handle.
    f.World().Create("Three");
    EXPECT_FALSE(ref);
}

TEST(Frame, KeptObjectsSurviveLoads) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kTwoObjects);
    f.AddScene(R"({"name": "B", "objects": []})");
    f.Load("A");
    f.World().KeepAcrossLoads(*f.Find("One"));
    f.Frame();
    f.engine->GetScenes().LoadScene("B");
    f.log.Clear();
    f.Frame();
    EXPECT_NE(f.Find("One"), nullptr);
    EXPECT_EQ(f.Find("Two"), nullptr);
    EXPECT_FALSE(f.log.Contains("One.OnDisable"));
}

/// On its way out of a scene, takes a kept object with it and leaves a new one behind.
class ClearsUpOnDisable : public engine::Behaviour {
public:
    engine::SceneObject* kept = nullptr;
    void OnDisable() override {
        if (kept) Destroy(*kept);
        world().Create("Made On The Way Out");
    }
};

TEST(Frame, ASceneChangeAlsoTakesWhatItsDisabledHooksRemoveOrMake) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kTwoObjects);
    f.AddScene(R"({"name": "B", "objects": []})");
    f.Load("A");
    engine::SceneObject& kept = *f.Find("One");   // made before the object whose hook removes it
    f.World().KeepAcrossLoads(kept);
    const engine::ObjectHandle keptHandle = kept.GetHandle();
    engine::SceneObject& leaving = f.World().Create("Leaving");
    auto clearsUp = std::make_unique<ClearsUpOnDisable>();
    clearsUp->kept = &kept;
    f.World().AddBehaviour(leaving, std::move(clearsUp), nullptr);
    f.World().FinishCreation(leaving);
    f.Frame();
    f.engine->GetScenes().LoadScene("B");
    f.log.Clear();
    f.Frame();
    // The kept object went as asked (its disabled hook ran, its handle is empty), and nothing of the
    // old scene is left behind, seen or unseen.
    EXPECT_TRUE(f.log.Contains("One.OnDisable"));
    EXPECT_EQ(f.World().Get(keptHandle), nullptr);
    EXPECT_EQ(f.Find("Made On The Way Out"), nullptr);
    EXPECT_TRUE(f.World().GetObjects().empty());
    EXPECT_TRUE(f.World().GetBehaviours().empty());
}

TEST(Frame, LookupsSeeActiveObjectsOnly) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [
        {"name": "Ball", "tag": "Ball", "active": false, "behaviours": [{"type": "HookRecorder"}]},
        {"name": "Ball", "tag": "Ball"},
        {"name": "Ball", "tag": "Ball", "behaviours": [{"type": "HookRecorder"}]}]})");
    f.Load("A");
    engine::World& w = f.World();
    const auto& all = w.GetObjects();
    EXPECT_EQ(w.Find("Ball"), all[1]);
    EXPECT_EQ(w.FindWithTag("Ball"), all[1]);
    std::vector<engine::SceneObject*> tagged;
    w.FindAllWithTag("Ball", tagged);
    EXPECT_EQ(tagged, (std::vector<engine::SceneObject*>{all[1], all[2]}));
    EXPECT_EQ(&w.FindObjectOfType<HookRecorder>()->gameObject(), all[2]);
    // The inactive one has had no enabled hook and gets no first frame until it is switched on.
    f.Frame();
    EXPECT_EQ(f.log.Count("Ball.OnStart"), 1);
    all[0]->SetActive(true);
    f.Frame();
    EXPECT_EQ(f.log.Count("Ball.OnStart"), 2);
    EXPECT_EQ(f.log.Count("Ball.OnEnable"), 2);
}

TEST(Frame, ATagLookupSeesEveryChangeSinceTheLastOne) {
    // The last lookup's answer is kept while nothing has changed: every change must show in the next.
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [{"name": "One", "tag": "Ball"}, {"name": "Two", "tag": "Ball"}]})");
    f.Load("A");
    engine::World& w = f.World();
    auto expect = [&](const char* after, const char* tag = "Ball") {
        std::vector<engine::SceneObject*> want, found;
        for (engine::SceneObject* o : w.GetObjects())
            if (o->IsActive() && !o->IsRemovalRequested() && o->GetTag() == tag) want.push_back(o);
        w.FindAllWithTag(tag, found);
        EXPECT_EQ(found, want) << tag << " after " << after;
    };
    engine::SceneObject* one = w.GetObjects()[0];
    engine::SceneObject* two = w.GetObjects()[1];
    expect("the load");
    engine::SceneObject& made = w.Create("Three");
    made.SetTag("Ball");
    w.FinishCreation(made);
    expect("an object made and tagged");
    one->SetActive(false);
    expect("one switched off");
    one->SetActive(true);
    expect("it switched on again");
    two->SetTag("Other");
    expect("one retagged");
    expect("one retagged", "Other");
    expect("a lookup of another tag");
    w.RequestRemoval(made);
    expect("a removal asked for");
    f.Frame();
    expect("the removal");
    EXPECT_EQ(w.GetObjects().size(), 2u);
}

TEST(Frame, BurstsPlayAndGoWhetherOrNotOthersCameBefore) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": []})");
    f.Load("A");
    auto burst = [&](const std::string& name) {
        engine::SceneObject& o = f.World().Create(name);
        o.AddParticles().settings.lifetime = 0.1f;
        return o.GetHandle();
    };
    // One burst, then two at once, then one after the world has had none for a while.
    for (int count : {1, 2, 1}) {
        std::vector<engine::ObjectHandle> made;
        for (int i = 0; i < count; ++i) made.push_back(burst("Burst " + std::to_string(i)));
        f.Frame();
        for (engine::ObjectHandle h : made) {
            ASSERT_NE(f.World().Get(h), nullptr);
            EXPECT_TRUE(f.World().Get(h)->GetParticles()->Emitted());
        }
        f.Frames(12);
        for (engine::ObjectHandle h : made) EXPECT_EQ(f.World().Get(h), nullptr);
        f.Frames(3);
    }
}

TEST(Frame, RoutinesWaitRealTimeEvenWhenGameTimeStands) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [{"name": "R", "behaviours": [{"type": "HookRecorder", "routineSeconds": 0.4}]}]})");
    f.Load("A");
    f.platform.QueueApp(engine::AppEvent::FocusLost);  // game time stops from the first frame
    f.Frame();                                          // starts the routine at real time 1/60
    EXPECT_EQ(f.engine->GetTime().deltaTime, 0.0f);
    f.Frames(23);
    EXPECT_FALSE(f.log.Contains("R.Routine"));
    f.Frame();  // 24 frames of 1/60 s after the start
    EXPECT_TRUE(f.log.Contains("R.Routine"));
    EXPECT_EQ(f.engine->GetTime().time, 0.0);
}

TEST(Frame, TheFrameThatEndsAPauseCountsNoneOfIt) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [{"name": "R"}]})");
    f.Load("A");
    f.Frames(3);
    const double before = f.engine->GetTime().time;
    f.platform.QueueApp(engine::AppEvent::WillEnterBackground);
    f.Frame();
    // A browser runs no frames while its tab is hidden: the next one comes ten seconds later.
    f.platform.QueueApp(engine::AppEvent::DidEnterForeground);
    f.Frame(10.0);
    EXPECT_EQ(f.engine->GetTime().deltaTime, 0.0f);
    EXPECT_EQ(f.engine->GetTime().time, before);
    f.Frame();
    EXPECT_FLOAT_EQ(f.engine->GetTime().deltaTime, 1.0f / 60.0f);
}

// The background and the focus each hold the game still until their own end: focus given back to a
// page still in the background (a browser tab shown while it asks for the phone upright) starts
// nothing, nor does coming back from the background out of focus.
TEST(Frame, AGameInTheBackgroundOrOutOfFocusStaysPausedUntilBothEnd) {
    using engine::AppEvent;
    const struct {
        std::vector<AppEvent> events;
        bool paused;
    } steps[] = {
        {{AppEvent::WillEnterBackground}, true},
        {{AppEvent::FocusLost, AppEvent::FocusGained}, true},
        {{AppEvent::FocusLost, AppEvent::DidEnterForeground}, true},
        {{AppEvent::FocusGained}, false},
        {{AppEvent::FocusLost, AppEvent::WillEnterBackground, AppEvent::FocusGained}, true},
        {{AppEvent::DidEnterForeground}, false},
    };
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [{"name": "R"}]})");
    f.Load("A");
    f.Frames(2);
    int step = 0;
    for (const auto& s : steps) {
        for (AppEvent e : s.events) f.platform.QueueApp(e);
        f.Frames(2);
        EXPECT_EQ(f.engine->GetTime().paused, s.paused) << "step " << step;
        EXPECT_EQ(f.engine->GetTime().deltaTime == 0.0f, s.paused) << "step " << step;
        ++step;
    }
}

TEST(Frame, RoutinesEndWithTheirObject) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [{"name": "R", "behaviours": [{"type": "HookRecorder", "routineSeconds": 0.1}]}]})");
    f.AddScene(R"({"name": "B", "objects": []})");
    f.Load("A");
    f.Frame();
    f.engine->GetScenes().LoadScene("B");
    f.Frames(20);
    EXPECT_FALSE(f.log.Contains("R.Routine"));
}

TEST(Frame, ServiceStepsComeAfterTheRoutinesAndBeforeTheEndOfTheFrame) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(R"({"name": "A", "objects": [{"name": "R", "behaviours": [{"type": "HookRecorder", "routineSeconds": 0.01}]}]})");
    f.AddScene(R"({"name": "B", "objects": []})");
    f.Load("A");
    std::vector<double> times;
    f.engine->AddServiceStep([&](double now) {
        times.push_back(now);
        f.log.Write("Service");
        if (times.size() == 2) f.engine->GetScenes().LoadScene("B");
    });
    f.Frame();
    f.log.Clear();
    f.Frame();  // the routine is due, the service asks for a load: the old scene goes at the end
    EXPECT_EQ(Take(f.log), (std::vector<std::string>{"R.OnUpdate", "R.Routine", "Service", "R.OnDisable"}));
    ASSERT_EQ(times.size(), 2u);  // one step a frame, given this frame's real time
    EXPECT_LT(times[0], times[1]);
    EXPECT_EQ(times[1], f.engine->GetTime().realTime);
}

TEST(Frame, GameTimeIsClampedAndRealTimeIsNot) {
    EngineFixture f(HookRecorder::AloneInRegistry());
    f.AddScene(kTwoObjects);
    f.Load("A");
    f.Frame(1.0);
    EXPECT_FLOAT_EQ(f.engine->GetTime().deltaTime, engine::Time::kMaxDelta);
    EXPECT_DOUBLE_EQ(f.engine->GetTime().realTime, 1.0);
}

TEST(Frame, AFailingHookIsLoggedAndTheGameGoesOn) {
    struct Thrower : engine::Behaviour {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    engine::Registry r;
    HookRecorder::Describe(r);
    r.Add<Thrower>("Thrower");
    EngineFixture f(r);
    f.AddScene(R"({"name": "A", "objects": [{"name": "T", "behaviours": [{"type": "Thrower"}, {"type": "HookRecorder"}]}]})");
    f.Load("A");
    f.Frame();
    EXPECT_TRUE(f.log.Contains("Error in Thrower.OnUpdate: boom"));
    EXPECT_TRUE(f.log.Contains("T.OnUpdate"));
}

} // namespace
