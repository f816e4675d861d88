/*
 * Holds the speed, references and resting places that IntroSlide works on; AddInviteScreenSlides
 * picks them by member name, so the names have to match those in InviteScreenExit.
 */
#pragma once
// The invite screen's intro; it ends when "QR" arrives.

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"
#include "game/screens/IntroSlide.hpp"

namespace engine {
class Registry;
}

namespace game {

class LinkSceneLoad : public IntroSlide {
public:
    float movementSpeed = 10;
    engine::ObjectRef InviteFriends;
    engine::Vec3 InviteFriendsEndPosition{0, 3.55f, -1};
    engine::ObjectRef QRImage;
    engine::Vec3 QRImageEndPosition{0, 2.3f, -1};
    engine::ObjectRef CopyLinkButton;
    engine::Vec3 CopyLinkEndPosition{0, 0.74f, -1};
    engine::ObjectRef HighScoreLabel;
    // The exits keep this y and those of the fields below but change x to -5 or 5, so a y changed
    // only here makes the way out slant.
    engine::Vec3 HighScoreLabelEndPosition{0, -0.68f, -1};
    engine::ObjectRef HighScoreText;
    engine::Vec3 HighScoreTextEndPosition{0, -1.07f, -1};
    engine::ObjectRef HomeScreenButton;
    engine::Vec3 HomeScreenButtonEndPosition{-1.25f, -2.77f, -1};
    engine::ObjectRef BackToGameOverScreenButton;
    engine::Vec3 BackToGameOverScreenButtonEndPosition{1.25f, -2.77f, -1};
    engine::ObjectRef LinkSceneLoadMovement;

    LinkSceneLoad();

    static void Describe(engine::Registry& registry);
};

} // namespace game
