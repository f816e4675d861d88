#pragma once
// The invite screen's back button: loads "Game Over" 0.5 s after the press, touching neither the
// score nor the game counter.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/ExitSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class GameOverScreenLoad : public ExitSlide {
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

    GameOverScreenLoad();

    static void Describe(engine::Registry& registry);
};

} // namespace game
