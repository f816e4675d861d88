/*
 * Hands the invite exits' shared fields to ExitSlide and fills the slide group from the list the
 * intro also uses.
 */
#include "game/screens/InviteScreenExit.hpp"

#include "game/screens/InviteScreenSlides.hpp"

namespace game {

InviteScreenExit::InviteScreenExit(std::string_view targetScene, std::string_view blankedContainer)
    : ExitSlide({.latch = &GameOverScreenButtonPressed,
                 .delay = &TransitionSleepTime,
                 .speed = &movementSpeed,
                 .targetScene = targetScene,
                 .lookUpOnPress = false,
                 .clearsMenuBalls = false,
                 .blankedContainer = blankedContainer}) {
    // The group is a member of ExitSlide, so it is already built here.
    AddInviteScreenSlides(group, *this);
}

} // namespace game
