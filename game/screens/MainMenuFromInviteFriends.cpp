/*
 * Sets up the invite screen's way to "Start Menu" and registers its fields. It slides the same
 * seven objects as the back button, in the same order, and differs from it in the scene it loads
 * and in blanking a container while pressed. It overrides neither BeforeRoutine nor BeforeLoad, so
 * unlike MainMenuFromGameOver it adds no reset of the GameSession or the score.
 */
#include "game/screens/MainMenuFromInviteFriends.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

MainMenuFromInviteFriends::MainMenuFromInviteFriends() {
    group.Add("Invite Friends", InviteFriends, InviteFriendsEndPosition);
    group.Add("QR", QRImage, QRImageEndPosition);
    group.Add("Copy Link", CopyLinkButton, CopyLinkEndPosition);
    // The label leaves to x -5 and the text to x 5, each at the y the intro gave it (-0.68 and
    // -1.07); the two buttons below part the same way at y -2.77.
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    group.Add("Main Menu Button", HomeScreenButton, HomeScreenButtonEndPosition);
    group.Add("Back to Game Over", BackToGameOverScreenButton, BackToGameOverScreenButtonEndPosition);
    // The latch is a field of this object; the back button has its own of the same name, so
    // pressing one does not raise the other's.
    Configure({.latch = &GameOverScreenButtonPressed,
               .delay = &TransitionSleepTime,
               .speed = &movementSpeed,
               .targetScene = "Start Menu",
               .lookUpOnPress = false,
               .clearsMenuBalls = false,
               .blankedContainer = "Background Faded Container"});
}

// OnTouchDown is inherited from ExitSlide; registering it here ties the press message to this
// type.
void MainMenuFromInviteFriends::Describe(engine::Registry& r) {
    r.Add<MainMenuFromInviteFriends>("MainMenuFromInviteFriends")
        .ReadOnly("GameOverScreenButtonPressed", &MainMenuFromInviteFriends::GameOverScreenButtonPressed)
        .ReadOnly("TransitionSleepTime", &MainMenuFromInviteFriends::TransitionSleepTime)
        .ReadOnly("movementSpeed", &MainMenuFromInviteFriends::movementSpeed)
        .Field("InviteFriends", &MainMenuFromInviteFriends::InviteFriends)
        .ReadOnly("InviteFriendsEndPosition", &MainMenuFromInviteFriends::InviteFriendsEndPosition)
        .Field("QRImage", &MainMenuFromInviteFriends::QRImage)
        .ReadOnly("QRImageEndPosition", &MainMenuFromInviteFriends::QRImageEndPosition)
        .Field("CopyLinkButton", &MainMenuFromInviteFriends::CopyLinkButton)
        .ReadOnly("CopyLinkEndPosition", &MainMenuFromInviteFriends::CopyLinkEndPosition)
        .Field("HighScoreLabel", &MainMenuFromInviteFriends::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &MainMenuFromInviteFriends::HighScoreLabelEndPosition)
        .Field("HighScoreText", &MainMenuFromInviteFriends::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &MainMenuFromInviteFriends::HighScoreTextEndPosition)
        .Field("HomeScreenButton", &MainMenuFromInviteFriends::HomeScreenButton)
        .ReadOnly("HomeScreenButtonEndPosition", &MainMenuFromInviteFriends::HomeScreenButtonEndPosition)
        .Field("BackToGameOverScreenButton", &MainMenuFromInviteFriends::BackToGameOverScreenButton)
        .ReadOnly("BackToGameOverScreenButtonEndPosition", &MainMenuFromInviteFriends::BackToGameOverScreenButtonEndPosition)
        .Message("OnTouchDown", &MainMenuFromInviteFriends::OnTouchDown);
}

} // namespace game
