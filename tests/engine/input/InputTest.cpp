// Finger events between frames become touches with phases; no tap is lost.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.hpp"

namespace {

using engine::InputEvent;
using engine::TouchPhase;
using K = InputEvent::Kind;

// Keeps the order of GetTouches, so comparing the result also checks how many touches there are
// and in what order.
std::vector<TouchPhase> Phases(const engine::Input& in) {
    std::vector<TouchPhase> out;
    for (const auto& t : in.GetTouches()) out.push_back(t.phase);
    return out;
}

TEST(Input, PhasesFollowTheFinger) {
    engine::Input in;
    struct Step {
        std::vector<InputEvent> events;
        std::vector<TouchPhase> phases;
    };
    // One Input lives through all the steps, so each row depends on the rows before it. The last
    // row shows that an ended touch is reported for one frame and then dropped.
    const std::vector<Step> steps = {
        {{{K::FingerDown, 1, 10, 10}}, {TouchPhase::Began}},
        {{}, {TouchPhase::Stationary}},
        {{{K::FingerMove, 1, 20, 10}}, {TouchPhase::Moved}},
        {{{K::FingerMove, 1, 20, 10}}, {TouchPhase::Stationary}},  // a move to where it is is no move
        {{{K::FingerUp, 1, 20, 10}}, {TouchPhase::Ended}},
        {{}, {}},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        in.BeginFrame(steps[i].events);
        EXPECT_EQ(Phases(in), steps[i].phases) << "frame " << i;
    }
}

TEST(Input, ATapBetweenTwoFramesBeginsThenEnds) {
    engine::Input in;
    // Both events arrive in one batch. The touch shows Began in this frame and Ended in the next,
    // though that one brings no events, so code that looks once a frame sees both.
    in.BeginFrame({{K::FingerDown, 1, 5, 6}, {K::FingerUp, 1, 5, 6}});
    EXPECT_EQ(Phases(in), std::vector<TouchPhase>{TouchPhase::Began});
    in.BeginFrame({});
    EXPECT_EQ(Phases(in), std::vector<TouchPhase>{TouchPhase::Ended});
    in.BeginFrame({});
    EXPECT_TRUE(in.GetTouches().empty());
}

TEST(Input, FingersKeepTheirOrderAndKeysLastOneFrame) {
    engine::Input in;
    InputEvent back{K::KeyDown};
    back.key = engine::kKeyEscape;
    in.BeginFrame({{K::FingerDown, 7, 1, 1}, {K::FingerDown, 3, 2, 2}, back});
    ASSERT_EQ(in.GetTouchCount(), 2);
    // Touches stand in the order the fingers came down, not by id: 7 before 3.
    EXPECT_EQ(in.GetTouches()[0].fingerId, 7);
    EXPECT_EQ(in.GetTouches()[1].fingerId, 3);
    EXPECT_TRUE(in.GetKeyDown(engine::kKeyEscape));
    // Finger 3 has no event here and so is stationary, and the key press is gone without any
    // key-up event.
    in.BeginFrame({{K::FingerCancel, 7}});
    EXPECT_EQ(Phases(in), (std::vector<TouchPhase>{TouchPhase::Canceled, TouchPhase::Stationary}));
    EXPECT_FALSE(in.GetKeyDown(engine::kKeyEscape));
}

} // namespace
