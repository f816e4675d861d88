#pragma once
// The game-over screen's challenge button: counts a new game, zeroes the score and loads "LinkScene"
// 0.4 s after the press. It slides the challenge button too, and leaves "Background Container" alone.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/GameOverExit.hpp"

namespace game {

class ChallengeFriendScreen : public GameOverExit {
public:
    bool ChallengeFriendsButtonPressed = false;
    engine::ObjectRef ChallengeFriendButton;
    engine::Vec3 ChallengeFriendEndPosition{0, -7, 0};

    ChallengeFriendScreen();

    static void Describe(engine::Registry& registry);
};

} // namespace game
