/*
 * Sets up the invite screen's way back to "Game Over" and registers its fields. The constructor
 * pairs each scene object's name with the reference and end position used for its slide, and the
 * setup names the latch, delay and speed that steer the exit. The steps of the press itself are
 * ExitSlide's.
 */
#include "game/screens/GameOverScreenLoad.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

GameOverScreenLoad::GameOverScreenLoad() {
    // The first three leave upwards: x stays 0 and y goes from the intro's 3.55, 2.3 and 0.74 to
    // 8.6, 7.4 and 5.8.
    group.Add("Invite Friends", InviteFriends, InviteFriendsEndPosition);
    group.Add("QR", QRImage, QRImageEndPosition);
    group.Add("Copy Link", CopyLinkButton, CopyLinkEndPosition);
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    group.Add("Main Menu Button", HomeScreenButton, HomeScreenButtonEndPosition);
    group.Add("Back to Game Over", BackToGameOverScreenButton, BackToGameOverScreenButtonEndPosition);
    // With lookUpOnPress false the references are looked up when the behaviour starts, ahead of
    // the press. Latch, delay and speed are given as addresses, so what counts is the value a
    // field has when it is used.
    Configure({.latch = &GameOverScreenButtonPressed,
               .delay = &TransitionSleepTime,
               .speed = &movementSpeed,
               .targetScene = "Game Over",
               .lookUpOnPress = false,
               .clearsMenuBalls = false,
               .blankedContainer = ""});
}

// The strings are field names, not names of scene objects: the reference registered as "QRImage"
// belongs to the object listed as "QR".
void GameOverScreenLoad::Describe(engine::Registry& r) {
    r.Add<GameOverScreenLoad>("GameOverScreenLoad")
        .ReadOnly("GameOverScreenButtonPressed", &GameOverScreenLoad::GameOverScreenButtonPressed)
        .ReadOnly("TransitionSleepTime", &GameOverScreenLoad::TransitionSleepTime)
        .ReadOnly("movementSpeed", &GameOverScreenLoad::movementSpeed)
        .Field("InviteFriends", &GameOverScreenLoad::InviteFriends)
        .ReadOnly("InviteFriendsEndPosition", &GameOverScreenLoad::InviteFriendsEndPosition)
        .Field("QRImage", &GameOverScreenLoad::QRImage)
        .ReadOnly("QRImageEndPosition", &GameOverScreenLoad::QRImageEndPosition)
        .Field("CopyLinkButton", &GameOverScreenLoad::CopyLinkButton)
        .ReadOnly("CopyLinkEndPosition", &GameOverScreenLoad::CopyLinkEndPosition)
        .Field("HighScoreLabel", &GameOverScreenLoad::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &GameOverScreenLoad::HighScoreLabelEndPosition)
        .Field("HighScoreText", &GameOverScreenLoad::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &GameOverScreenLoad::HighScoreTextEndPosition)
        .Field("HomeScreenButton", &GameOverScreenLoad::HomeScreenButton)
        .ReadOnly("HomeScreenButtonEndPosition", &GameOverScreenLoad::HomeScreenButtonEndPosition)
        .Field("BackToGameOverScreenButton", &GameOverScreenLoad::BackToGameOverScreenButton)
        .ReadOnly("BackToGameOverScreenButtonEndPosition", &GameOverScreenLoad::BackToGameOverScreenButtonEndPosition)
        .Message("OnTouchDown", &GameOverScreenLoad::OnTouchDown);
}

} // namespace game
