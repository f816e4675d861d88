// Tap feedback is looks only: the tapped ball's picture squashes and springs back, and while taps score
// more than one point a "+N" rises from the tap, fades and goes. None of it writes to the log.

#include <gtest/gtest.h>

#include "engine/core/SpriteRenderer.hpp"
#include "engine/core/TextMesh.hpp"
#include "game/play/GameSession.hpp"
#include "tests/game/play/PlayFieldFixture.hpp"

namespace {

const char* kPopup = R"(, "Popup": {"name": "Popup", "text": {"text": "", "color": [255, 210, 63, 255]},
                                    "behaviours": [{"type": "ScorePopup", "riseSpeed": 3, "lifetime": 0.5}]})";

const char* kBall = R"(,{"name": "Ball", "tag": "Ball", "layer": 8, "position": [2, 3, 0],
    "sprite": {"image": "ball_1", "size": [2, 2]}, "body": {"type": "dynamic"}, "collider": {"shape": "circle"},
    "behaviours": [{"type": "BallBehavior3D", "tappyBallsVar": "Ball"}, {"type": "TapSquash", "duration": 0.2, "amount": 0.25},
                   {"type": "TapScorePopup", "popupTemplate": "Popup"}]})";

class TapFeedback : public ::testing::Test {
protected:
    engine::SceneObject* Popup() {
        for (engine::SceneObject* o : p.f.World().GetObjects())
            if (o->GetName() == "Popup" && !o->IsRemovalRequested()) return o;
        return nullptr;
    }
    play_tests::PlayField p;
};

TEST_F(TapFeedback, TheSquashSpringsBackToTheSameSize) {
    p.Load(kBall, kPopup);
    engine::SceneObject* ball = p.f.Find("Ball");
    const std::size_t logged = p.f.log.GetEntries().size();
    ball->SendMessage("OnTouchDown", {2, 3, 0});
    p.f.Frames(6);
    EXPECT_GT(ball->GetSprite()->width, 2.0f);
    EXPECT_LT(ball->GetSprite()->height, 2.0f);
    p.f.Frames(10);
    EXPECT_FLOAT_EQ(ball->GetSprite()->width, 2.0f);
    EXPECT_FLOAT_EQ(ball->GetSprite()->height, 2.0f);
    EXPECT_EQ(p.f.log.GetEntries().size(), logged + 1);   // only the split's own line
}

TEST_F(TapFeedback, APlusTextRisesFadesAndGoesOnlyWhileTapsScoreMore) {
    p.Load(kBall, kPopup);
    engine::SceneObject* ball = p.f.Find("Ball");
    ball->SendMessage("OnTouchDown", {2, 3, 0});
    EXPECT_EQ(Popup(), nullptr);   // one point a tap: nothing to show
    p.f.World().FindObjectOfType<game::GameSession>()->pointsPerBallTapped = 7;
    ball->SendMessage("OnTouchDown", {2.5f, 3, 0});
    engine::SceneObject* popup = Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->GetText()->text, "+7");
    const float startY = popup->GetPosition().y;
    p.f.Frames(15);
    EXPECT_GT(popup->GetPosition().y, startY);
    EXPECT_LT(popup->GetText()->color.a, 255);
    p.f.Frames(30);
    EXPECT_EQ(Popup(), nullptr);
    EXPECT_FALSE(p.f.log.Contains("+7"));
}

} // namespace
