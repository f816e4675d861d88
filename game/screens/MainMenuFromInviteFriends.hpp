#pragma once
// The invite screen's main-menu button: blanks "Background Faded Container" every frame and loads
// "Start Menu" 0.5 s after the press.

#include "game/screens/InviteScreenExit.hpp"

namespace game {

class MainMenuFromInviteFriends : public InviteScreenExit {
public:
    MainMenuFromInviteFriends() : InviteScreenExit("Start Menu", "Background Faded Container") {}

    static void Describe(engine::Registry& registry) {
        DescribeAs<MainMenuFromInviteFriends>(registry, "MainMenuFromInviteFriends");
    }
};

} // namespace game
