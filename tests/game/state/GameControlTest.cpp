// The surviving GameControl: one object across loads, copies that never read or write the save file,
// the back key, and saving when the application goes to the background.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <type_traits>

#include "engine/core/World.hpp"
#include "game/state/GameControl.hpp"
#include "game/state/PlayerDataFile.hpp"
#include "game/state/ProgressNotice.hpp"
#include "game/state/SavedFields.hpp"
#include "services/wallet/Wallet.hpp"
#include "tests/services/wallet/WalletTestSupport.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

namespace fs = std::filesystem;
using game::GameControl;
using testing_support::EngineFixture;

class GameControlTest : public ::testing::Test {
protected:
    GameControlTest()
        : dir(fs::temp_directory_path() / ("juggle-gc-" + std::to_string(::getpid()))),
          f(testing_support::TestRegistry(), Prepare(dir)) {
        f.AddScene(R"({"name": "Menu", "objects": [{"name": "GameControl", "behaviours": [{"type": "GameControl"}]}]})");
        f.AddScene(R"({"name": "Other", "objects": []})");
    }
    ~GameControlTest() override { fs::remove_all(dir); }
    static std::string Prepare(const fs::path& d) {
        fs::remove_all(d);
        fs::create_directories(d);
        return d.string();
    }
    int GameControls() {
        int n = 0;
        for (auto* o : f.World().GetObjects())
            if (o->GetBehaviour<GameControl>() && !o->IsRemovalRequested()) ++n;
        return n;
    }
    fs::path SaveFile() const { return dir / "playerInfo.dat"; }
    fs::path dir;
    EngineFixture f;
};

TEST_F(GameControlTest, FirstStartKeepsDefaults) {
    f.Load("Menu");
    EXPECT_TRUE(GameControl::soundOn);
    EXPECT_EQ(GameControl::highScore, 0);
    EXPECT_EQ(GameControl::previousSceneName, "");
    EXPECT_FALSE(fs::exists(SaveFile()));  // a missing file is no error and writes nothing
    EXPECT_TRUE(f.log.GetEntries().empty());
}

TEST_F(GameControlTest, ReloadingTheMenuKeepsOneControlAndTheStateMadeSinceLaunch) {
    f.Load("Menu");
    engine::SceneObject* first = &GameControl::control->gameObject();
    f.Frame();
    GameControl::highScore = 77;  // made in play, not saved yet
    GameControl::control->score = 12;
    fs::remove(SaveFile());
    for (const char* scene : {"Other", "Menu", "Menu"}) {
        f.engine->GetScenes().LoadScene(scene);
        f.Frame();
        f.Frame();
        EXPECT_EQ(GameControls(), 1) << scene;
        EXPECT_EQ(&GameControl::control->gameObject(), first);
    }
    EXPECT_EQ(GameControl::highScore, 77);
    EXPECT_EQ(GameControl::control->score, 12);
    EXPECT_FALSE(fs::exists(SaveFile()));  // no copy saved on its way out
}

TEST_F(GameControlTest, BackKeyQuitsAndQuittingSaves) {
    f.Load("Menu");
    f.Frame();
    GameControl::highScore = 5;
    engine::InputEvent back{engine::InputEvent::Kind::KeyDown};
    back.key = engine::kKeyEscape;
    f.platform.Queue(back);
    f.Frame();
    EXPECT_TRUE(f.engine->IsQuitRequested());
    f.engine->Shutdown();
    EngineFixture second(testing_support::TestRegistry(), dir.string());
    second.AddScene(R"({"name": "Menu", "objects": [{"name": "GameControl", "behaviours": [{"type": "GameControl"}]}]})");
    second.Load("Menu");
    EXPECT_EQ(GameControl::highScore, 5);
}

TEST_F(GameControlTest, AnEndedGameIsSavedAtOnceNotOnlyWhenTheApplicationEnds) {
    f.AddScene(R"({"name": "Level 1", "objects": [
        {"name": "GameControl", "behaviours": [{"type": "GameControl"}]},
        {"name": "Lose", "position": [0, -5, 0], "body": {"type": "static"},
         "collider": {"shape": "box", "size": [20, 1], "trigger": true}, "behaviours": [{"type": "LoseCollider"}]},
        {"name": "Ball", "position": [0, 0, 0], "body": {"type": "dynamic"}, "collider": {"shape": "circle", "radius": 0.4}}]})");
    f.AddScene(R"({"name": "Game Over", "objects": []})");
    f.Load("Level 1");
    GameControl::highScore = 41;
    for (int i = 0; i < 120 && f.engine->GetScenes().GetActiveSceneName() == "Level 1"; ++i) f.Frame();
    ASSERT_EQ(f.engine->GetScenes().GetActiveSceneName(), "Game Over");
    // Once the save worker is done (a load waits for it), the file holds the finished game, before any
    // exit save: a kill now loses nothing.
    GameControl::SaveSlot().Load(SaveFile().string(), f.log);
    const auto saved = game::PlayerDataFile::Load(SaveFile().string());
    ASSERT_EQ(saved.status, game::PlayerDataFile::Loaded::Status::ok);
    EXPECT_EQ(saved.data.highScore, 41);
}

TEST_F(GameControlTest, ANoticeShowsWhileProgressCannotBeSavedAndGoesWhenItCan) {
    services::Wallet wallet(f.log, dir, std::chrono::milliseconds(10));
    f.engine->Provide(&wallet);
    f.Load("Menu");
    f.Frame();
    const auto notice = [&] {
        engine::SceneObject* o = f.World().Find(game::ProgressNotice::kObjectName);
        return o && o->GetText() ? o->GetText()->text : std::string();
    };
    EXPECT_EQ(notice(), "");

    // The coins cannot be written: another program holds the file.
    auto other = walletTest::OpenRaw(dir / "wallet.db");
    walletTest::ExecRaw(other.get(), "BEGIN EXCLUSIVE");
    wallet.IncreaseBalance("coins", 1);
    wallet.Flush();
    f.Frame();
    EXPECT_EQ(notice(), "Progress is not being saved");
    f.engine->GetScenes().LoadScene("Other");
    f.Frames(2);
    EXPECT_EQ(notice(), "Progress is not being saved");  // it follows the player across scenes
    walletTest::ExecRaw(other.get(), "ROLLBACK");
    wallet.Flush();
    f.Frames(2);
    EXPECT_EQ(notice(), "");

    // The save file cannot be written over: what is there could not be read.
    fs::create_directory(SaveFile());
    GameControl::control->Load();
    f.Frames(2);
    EXPECT_EQ(notice(), "Progress is not being saved");  // from the load on, not only from the first save
    fs::remove(SaveFile());
}

TEST_F(GameControlTest, EveryRowOfTheSavedTableIsShownSavedAndLoaded) {
    f.Load("Menu");
    f.Frame();
    int next = 0;
    // Each field gets a value of its own (the switch: the opposite of its start), is saved, is put back
    // to its start value, and comes back from the file.
#define SET_FIELD(type, saveName, liveName, liveStart)                                          \
    GameControl::liveName = std::is_same_v<type, bool> ? !(liveStart) : static_cast<type>(++next + 40); \
    EXPECT_NE(testing_support::TestRegistry().FindStatic("GameControl." #liveName), nullptr) << #liveName;
    JUGGLE_SAVED_FIELDS(SET_FIELD)
#undef SET_FIELD
    GameControl* control = GameControl::control.Get();
    ASSERT_NE(control, nullptr);
    control->Save();
    testing_support::TestRegistry().ResetStatics();  // every class-level field back to its start
    control->Load();
    next = 0;
#define CHECK_FIELD(type, saveName, liveName, liveStart)                                                     \
    EXPECT_EQ(GameControl::liveName, (std::is_same_v<type, bool> ? !(liveStart) : static_cast<type>(++next + 40))) \
        << #liveName;
    JUGGLE_SAVED_FIELDS(CHECK_FIELD)
#undef CHECK_FIELD
}

TEST_F(GameControlTest, GoingToTheBackgroundSaves) {
    f.Load("Menu");
    f.Frame();
    GameControl::statsCoinCounter = 3;
    f.platform.QueueApp(engine::AppEvent::WillEnterBackground);
    f.Frame();
    EXPECT_TRUE(fs::exists(SaveFile()));
    EXPECT_TRUE(f.engine->GetTime().paused);
}

} // namespace
