/*
 * Supplies the shared GameOverExit with this button's latch, delay, target scene and extra sliding
 * entry; the press handling itself comes from the base class.
 */
#include "game/screens/ChallengeFriendScreen.hpp"

namespace game {

// The base is constructed before this class's members, so the pointers passed here are only
// addresses at that moment and must not be read through until construction is done.
ChallengeFriendScreen::ChallengeFriendScreen()
    : GameOverExit({.latch = &ChallengeFriendsButtonPressed,
                    .delay = 0.4f,
                    .targetScene = "LinkScene",
                    .blankedContainer = "",
                    .afterHomeButton = SlideGroup::Entry{"Challenge Friend Button", &ChallengeFriendButton,
                                                         &ChallengeFriendEndPosition, false}}) {}

void ChallengeFriendScreen::Describe(engine::Registry& r) {
    DescribeAs<ChallengeFriendScreen>(
        r, "ChallengeFriendScreen", "ChallengeFriendsButtonPressed", &ChallengeFriendScreen::ChallengeFriendsButtonPressed,
        kNoFields, [](auto& b) {
            b.Field("ChallengeFriendButton", &ChallengeFriendScreen::ChallengeFriendButton)
                .ReadOnly("ChallengeFriendEndPosition", &ChallengeFriendScreen::ChallengeFriendEndPosition);
        });
}

} // namespace game
