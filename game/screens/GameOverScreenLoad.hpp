#pragma once
// The invite screen's back button: loads "Game Over" 0.5 s after the press.

#include "game/screens/InviteScreenExit.hpp"

namespace game {

class GameOverScreenLoad : public InviteScreenExit {
public:
    GameOverScreenLoad() : InviteScreenExit("Game Over", "") {}

    static void Describe(engine::Registry& registry) { DescribeAs<GameOverScreenLoad>(registry, "GameOverScreenLoad"); }
};

} // namespace game
