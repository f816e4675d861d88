#pragma once
// The game-over screen's three exits (play again, main menu, challenge a friend) slide the same twelve
// objects to the same places off the screen, and count a new game and zero the score at the press. They
// differ in their latch's name, their delay, the scene they load, the container they blank, and in what
// each adds: a chime, a reset before the load, or one more slide entry (inserted after the main-menu
// button, so the slide order stays the screen's own).

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/scene/Registry.hpp"
#include "game/screens/ExitSlide.hpp"
#include "game/screens/SlideGroup.hpp"

namespace game {

class GameOverExit : public ExitSlide {
public:
    float GameOverScreenSleepTimer;
    float movementSpeed = 10;
    engine::ObjectRef CoinIcon;
    engine::Vec3 CoinIconEndPosition{9, 4.76f, -1};
    engine::ObjectRef CurrencyTotal;
    engine::Vec3 CurrencyTotalEndPosition{9, 4.52f, 0};
    engine::ObjectRef GameOverTop;
    engine::Vec3 GameOverTopEndPosition{-0.495f, 9, 0};
    engine::ObjectRef GameOverBottom;
    engine::Vec3 GameOverBottomEndPosition{0.5642f, 9, 0};
    engine::ObjectRef HomeButton;
    engine::Vec3 HomeButtonEndPosition{-9, -3.8f, 0};
    engine::ObjectRef PlayAgainButton;
    engine::Vec3 PlayAgainButtonEndPosition{9, -3.8f, 0};
    engine::ObjectRef ScoreTitleLabel;
    engine::Vec3 ScoreTitleTextEndPosition{-9, -0.05f, 0};
    engine::ObjectRef ScoreText;
    engine::Vec3 ScoreTextEndPosition{9, -0.5f, 0};
    engine::ObjectRef HighScoreLabel;
    engine::Vec3 HighScoreLabelEndPosition{-9, 0.69f, 0};
    engine::ObjectRef HighScoreText;
    engine::Vec3 HighScoreTextEndPosition{9, 1.09f, 0};
    engine::ObjectRef RewardedAdButton;
    engine::Vec3 RewardedAdButtonEndPosition{0, -7, 0};
    engine::ObjectRef RateButton;
    engine::Vec3 RateButtonEndPosition{0, -7, 0};

protected:
    struct Exit {
        bool* latch;                       ///< a field of the derived class, named by it
        float delay;                       ///< GameOverScreenSleepTimer's start value
        std::string_view targetScene;
        std::string_view blankedContainer; ///< empty: none
        std::optional<SlideGroup::Entry> afterHomeButton;
    };
    explicit GameOverExit(const Exit& exit);

    /// Counts a new game and zeroes the score; a derived exit that adds to the press calls this first.
    void BeforeRoutine() override;

    /// Registers the shared fields for the exit type T under its own name: the latch first, then the
    /// delay, `afterDelay(builder)`'s fields, the slide fields with `afterHomeButton(builder)`'s after the
    /// main-menu button's, and the press.
    template <class T, class AfterDelay, class AfterHomeButton>
    static void DescribeAs(engine::Registry& r, const std::string& name, const std::string& latchName,
                           bool T::*latch, AfterDelay afterDelay, AfterHomeButton afterHomeButton) {
        engine::TypeBuilder<T> b = r.Add<T>(name);
        b.ReadOnly(latchName, latch).ReadOnly("GameOverScreenSleepTimer", &T::GameOverScreenSleepTimer);
        afterDelay(b);
        b.ReadOnly("movementSpeed", &T::movementSpeed)
            .Field("CoinIcon", &T::CoinIcon)
            .ReadOnly("CoinIconEndPosition", &T::CoinIconEndPosition)
            .Field("CurrencyTotal", &T::CurrencyTotal)
            .ReadOnly("CurrencyTotalEndPosition", &T::CurrencyTotalEndPosition)
            .Field("GameOverTop", &T::GameOverTop)
            .ReadOnly("GameOverTopEndPosition", &T::GameOverTopEndPosition)
            .Field("GameOverBottom", &T::GameOverBottom)
            .ReadOnly("GameOverBottomEndPosition", &T::GameOverBottomEndPosition)
            .Field("HomeButton", &T::HomeButton)
            .ReadOnly("HomeButtonEndPosition", &T::HomeButtonEndPosition);
        afterHomeButton(b);
        b.Field("PlayAgainButton", &T::PlayAgainButton)
            .ReadOnly("PlayAgainButtonEndPosition", &T::PlayAgainButtonEndPosition)
            .Field("ScoreTitleLabel", &T::ScoreTitleLabel)
            .ReadOnly("ScoreTitleTextEndPosition", &T::ScoreTitleTextEndPosition)
            .Field("ScoreText", &T::ScoreText)
            .ReadOnly("ScoreTextEndPosition", &T::ScoreTextEndPosition)
            .Field("HighScoreLabel", &T::HighScoreLabel)
            .ReadOnly("HighScoreLabelEndPosition", &T::HighScoreLabelEndPosition)
            .Field("HighScoreText", &T::HighScoreText)
            .ReadOnly("HighScoreTextEndPosition", &T::HighScoreTextEndPosition)
            .Field("RewardedAdButton", &T::RewardedAdButton)
            .ReadOnly("RewardedAdButtonEndPosition", &T::RewardedAdButtonEndPosition)
            .Field("RateButton", &T::RateButton)
            .ReadOnly("RateButtonEndPosition", &T::RateButtonEndPosition)
            .Message("OnTouchDown", &T::OnTouchDown);
    }
    /// For DescribeAs: no fields at this place.
    static constexpr auto kNoFields = [](auto&) {};
};

} // namespace game
