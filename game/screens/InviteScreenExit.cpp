#include "game/screens/InviteScreenExit.hpp"

namespace game {

InviteScreenExit::InviteScreenExit(std::string_view targetScene, std::string_view blankedContainer)
    : ExitSlide({.latch = &GameOverScreenButtonPressed,
                 .delay = &TransitionSleepTime,
                 .speed = &movementSpeed,
                 .targetScene = targetScene,
                 .lookUpOnPress = false,
                 .clearsMenuBalls = false,
                 .blankedContainer = blankedContainer}) {
    group.Add("Invite Friends", InviteFriends, InviteFriendsEndPosition);
    group.Add("QR", QRImage, QRImageEndPosition);
    group.Add("Copy Link", CopyLinkButton, CopyLinkEndPosition);
    group.Add("High Score Label", HighScoreLabel, HighScoreLabelEndPosition);
    group.Add("High Score Text", HighScoreText, HighScoreTextEndPosition);
    group.Add("Main Menu Button", HomeScreenButton, HomeScreenButtonEndPosition);
    group.Add("Back to Game Over", BackToGameOverScreenButton, BackToGameOverScreenButtonEndPosition);
}

} // namespace game
