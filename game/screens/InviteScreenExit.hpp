#pragma once
// The invite screen's two exits, its back button (to "Game Over") and its main-menu button (to
// "Start Menu"), slide the same seven objects away with the same fields; they differ only in the scene
// they load and the container they blank. 0.5 s after the press; neither touches the score or the
// game counter.

#include <string_view>

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/scene/Registry.hpp"
#include "game/screens/ExitSlide.hpp"

namespace game {

class InviteScreenExit : public ExitSlide {
public:
    bool GameOverScreenButtonPressed = false;
    float TransitionSleepTime = 0.5f;
    float movementSpeed = 10;
    engine::ObjectRef InviteFriends;
    engine::Vec3 InviteFriendsEndPosition{0, 8.6f, 0};
    engine::ObjectRef QRImage;
    engine::Vec3 QRImageEndPosition{0, 7.4f, 0};
    engine::ObjectRef CopyLinkButton;
    engine::Vec3 CopyLinkEndPosition{0, 5.8f, 0};
    engine::ObjectRef HighScoreLabel;
    engine::Vec3 HighScoreLabelEndPosition{-5, -0.68f, 0};
    engine::ObjectRef HighScoreText;
    engine::Vec3 HighScoreTextEndPosition{5, -1.07f, 0};
    engine::ObjectRef HomeScreenButton;
    engine::Vec3 HomeScreenButtonEndPosition{-5, -2.77f, 0};
    engine::ObjectRef BackToGameOverScreenButton;
    engine::Vec3 BackToGameOverScreenButtonEndPosition{5, -2.77f, 0};

protected:
    /// `blankedContainer` empty: nothing is blanked.
    InviteScreenExit(std::string_view targetScene, std::string_view blankedContainer);

    /// Registers the shared fields for the exit type T under its own name.
    template <class T> static void DescribeAs(engine::Registry& r, const std::string& name) {
        r.Add<T>(name)
            .ReadOnly("GameOverScreenButtonPressed", &T::GameOverScreenButtonPressed)
            .ReadOnly("TransitionSleepTime", &T::TransitionSleepTime)
            .ReadOnly("movementSpeed", &T::movementSpeed)
            .Field("InviteFriends", &T::InviteFriends)
            .ReadOnly("InviteFriendsEndPosition", &T::InviteFriendsEndPosition)
            .Field("QRImage", &T::QRImage)
            .ReadOnly("QRImageEndPosition", &T::QRImageEndPosition)
            .Field("CopyLinkButton", &T::CopyLinkButton)
            .ReadOnly("CopyLinkEndPosition", &T::CopyLinkEndPosition)
            .Field("HighScoreLabel", &T::HighScoreLabel)
            .ReadOnly("HighScoreLabelEndPosition", &T::HighScoreLabelEndPosition)
            .Field("HighScoreText", &T::HighScoreText)
            .ReadOnly("HighScoreTextEndPosition", &T::HighScoreTextEndPosition)
            .Field("HomeScreenButton", &T::HomeScreenButton)
            .ReadOnly("HomeScreenButtonEndPosition", &T::HomeScreenButtonEndPosition)
            .Field("BackToGameOverScreenButton", &T::BackToGameOverScreenButton)
            .ReadOnly("BackToGameOverScreenButtonEndPosition", &T::BackToGameOverScreenButtonEndPosition)
            .Message("OnTouchDown", &T::OnTouchDown);
    }
};

} // namespace game
