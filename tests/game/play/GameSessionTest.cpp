// Scoring: the score text follows every tap; the high score follows from the tap that reaches it.

#include <gtest/gtest.h>

#include "engine/core/TextMesh.hpp"
#include "engine/core/World.hpp"
#include "game/play/GameSession.hpp"
#include "game/state/GameControl.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/HookRecorder.hpp"

namespace {

using game::GameControl;
using game::GameSession;

// The constructor only registers the scene. A test can therefore set GameControl's static fields
// first, then call Start, which loads the level and runs the first frame.
class Scoring : public ::testing::Test {
protected:
    Scoring() : f(testing_support::TestRegistry()) {
        f.AddScene(R"({"name": "Level", "objects": [
            {"name": "GameControl", "behaviours": [{"type": "GameControl"}]},
            {"name": "Score", "text": {"text": "?"}},
            {"name": "High", "text": {"text": "?"}},
            {"name": "Session", "behaviours": [{"type": "GameSession", "scoreText": "Score", "highScoreText": "High"}]}]})");
    }
    // The order matters: loading makes GameControl::control available, and the score and high
    // score must be in place before the first frame, when the session writes them into the texts.
    void Start(int score, int high) {
        f.Load("Level");
        GameControl::control->score = score;
        GameControl::highScore = high;
        f.Frame();
        session = f.World().FindObjectOfType<GameSession>();
    }
    std::string Text(const char* name) { return f.Find(name)->GetText()->text; }
    testing_support::EngineFixture f;
    GameSession* session = nullptr;
};

TEST_F(Scoring, StartShowsTheHeldScoreAndLogsTheLevels) {
    GameControl::starLevel = 1;
    GameControl::ceaseCellSplitLevel = 2;
    GameControl::multiplyerLevel = 3;
    // A negative level is logged as it stands, without being clamped to zero.
    GameControl::destroyBallLevel = -4;
    Start(8, 20);
    EXPECT_EQ(Text("Score"), "8");
    EXPECT_EQ(Text("High"), "20");
    EXPECT_TRUE(f.log.Contains("Bomb level set to: 1. Cease cell division level set to: 2\n"
                               "Multiplyer level set to: 3. Destroy ball level set to: -4"));
}

TEST_F(Scoring, TheHighScoreFollowsFromTheTapThatReachesIt) {
    Start(10, 20);
    session->pointsPerBallTapped = 3;
    for (int tap = 0; tap < 4; ++tap) {
        // The marker is put back before each tap, so a rewrite of the text is noticed even if it
        // would show the same number. The scores run 13, 16, 19, 22, and only the last reaches 20.
        f.Find("High")->GetText()->text = "untouched";
        session->AddToScore();
        EXPECT_EQ(Text("Score"), std::to_string(13 + 3 * tap));
        EXPECT_EQ(Text("High"), tap == 3 ? "22" : "untouched") << "tap " << tap;
        EXPECT_EQ(GameControl::highScore, tap == 3 ? 22 : 20);
    }
}

TEST_F(Scoring, ReachingTheHighScoreExactlyRewritesItsText) {
    // One point takes 19 to exactly 20. The text is rewritten although the value stays the same,
    // so the comparison is "at least", not "more than".
    Start(19, 20);
    f.Find("High")->GetText()->text = "stale";
    session->AddToScore();
    EXPECT_EQ(Text("High"), "20");
}

TEST_F(Scoring, ScoresAndCountersStopAtTheLimit) {
    // Only 7 below the largest 32-bit int, so adding 100 would overflow; the score has to stop at
    // the limit instead of wrapping to a negative number.
    Start(2147483640, 0);
    session->pointsPerBallTapped = 100;
    session->AddToScore();
    EXPECT_EQ(GameControl::control->score, 2147483647);
    session->tapCounter = 2147483647;
    session->AddToTapCounter();
    EXPECT_EQ(session->tapCounter, 2147483647);
}

} // namespace
