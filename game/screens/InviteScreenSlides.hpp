#pragma once
// The invite screen's objects in slide order, shared by its intro and its two exits: each of those
// behaviours has a reference and an end-position field of the same names for every object.

#include "game/screens/SlideGroup.hpp"

namespace game {

template <class Screen> void AddInviteScreenSlides(SlideGroup& group, Screen& screen) {
    group.Add("Invite Friends", screen.InviteFriends, screen.InviteFriendsEndPosition);
    group.Add("QR", screen.QRImage, screen.QRImageEndPosition);
    group.Add("Copy Link", screen.CopyLinkButton, screen.CopyLinkEndPosition);
    group.Add("High Score Label", screen.HighScoreLabel, screen.HighScoreLabelEndPosition);
    group.Add("High Score Text", screen.HighScoreText, screen.HighScoreTextEndPosition);
    group.Add("Main Menu Button", screen.HomeScreenButton, screen.HomeScreenButtonEndPosition);
    group.Add("Back to Game Over", screen.BackToGameOverScreenButton, screen.BackToGameOverScreenButtonEndPosition);
}

} // namespace game
