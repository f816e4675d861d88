/*
 * Feeds IntroSlide with the invite screen's parts and resting places, and registers the fields.
 */
#include "game/screens/LinkSceneLoad.hpp"

#include "engine/scene/Registry.hpp"
#include "game/screens/InviteScreenSlides.hpp"

namespace game {

// QR is only the second of seven entries, yet its arrival at (0, 2.3, -1) ends the whole intro, so
// a part that takes longer is left short of its place.
LinkSceneLoad::LinkSceneLoad()
    : IntroSlide({&movementSpeed, &LinkSceneLoadMovement, "LinkSceneLoadMovement",
                  &QRImage, &QRImageEndPosition}) {
    // Done in the body because the end positions have their values only now; the initializer above
    // may take addresses but not read them.
    AddInviteScreenSlides(group, *this);
}

// LinkSceneLoadMovement is registered like the others, but OnStart replaces its value with what is
// found under that name.
void LinkSceneLoad::Describe(engine::Registry& r) {
    r.Add<LinkSceneLoad>("LinkSceneLoad")
        .ReadOnly("movementSpeed", &LinkSceneLoad::movementSpeed)
        .Field("InviteFriends", &LinkSceneLoad::InviteFriends)
        .ReadOnly("InviteFriendsEndPosition", &LinkSceneLoad::InviteFriendsEndPosition)
        .Field("QRImage", &LinkSceneLoad::QRImage)
        .ReadOnly("QRImageEndPosition", &LinkSceneLoad::QRImageEndPosition)
        .Field("CopyLinkButton", &LinkSceneLoad::CopyLinkButton)
        .ReadOnly("CopyLinkEndPosition", &LinkSceneLoad::CopyLinkEndPosition)
        .Field("HighScoreLabel", &LinkSceneLoad::HighScoreLabel)
        .ReadOnly("HighScoreLabelEndPosition", &LinkSceneLoad::HighScoreLabelEndPosition)
        .Field("HighScoreText", &LinkSceneLoad::HighScoreText)
        .ReadOnly("HighScoreTextEndPosition", &LinkSceneLoad::HighScoreTextEndPosition)
        .Field("HomeScreenButton", &LinkSceneLoad::HomeScreenButton)
        .ReadOnly("HomeScreenButtonEndPosition", &LinkSceneLoad::HomeScreenButtonEndPosition)
        .Field("BackToGameOverScreenButton", &LinkSceneLoad::BackToGameOverScreenButton)
        .ReadOnly("BackToGameOverScreenButtonEndPosition", &LinkSceneLoad::BackToGameOverScreenButtonEndPosition)
        .Field("LinkSceneLoadMovement", &LinkSceneLoad::LinkSceneLoadMovement);
}

} // namespace game
