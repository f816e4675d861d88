/*
 * Wires the start menu's intro to its fields. The constructor gives the base the speed, the object
 * that decides the end and a list of slides; Describe exposes the same fields to the registry. The
 * exits later look up the same eight object names to move these objects away again.
 */
#include "game/screens/StartScreenLoadMovement.hpp"

#include "engine/scene/Registry.hpp"

namespace game {

// PlayButton and its end position are given to the base and also added to the group below, so the
// arrival test and the movement concern the same object and target. These members are not yet
// constructed here, so only their addresses may be used.
StartScreenLoadMovement::StartScreenLoadMovement()
    : IntroSlide({&movementSpeed, &LoadingMovement, "StartScreenLoadMovement",
                  &PlayButton, &PlayButtonEndPosition}) {
    // The strings are the scene's object names, which need not match the fields: "Currency Icon"
    // fills CoinIcon. Renaming the object in the scene means changing the string here and in
    // StartMenuExit.
    group.Add("Currency Icon", CoinIcon, CoinIconEndPosition);
    group.Add("Currency Total", CurrencyTotal, CurrencyTotalEndPosition);
    group.Add("Title Top", TitleTop, TitleTopEndPosition);
    group.Add("Title Bottom", TitleBottom, TitleBottomEndPosition);
    // Although its arrival ends the intro, it is not last in the list: a group step that brings it
    // home still moves the three entries below in the same pass.
    group.Add("Play Button", PlayButton, PlayButtonEndPosition);
    group.Add("Sound On", SoundOnButton, SoundOnEndPosition);
    group.Add("Rewarded Ad", RewardedAdButton, RewardedAdButtonEndPosition);
    group.Add("Store", StoreButton, StoreButtonEndPosition);
}

// The speed and end positions are registered read-only, while the object references are ordinary
// fields. LoadingMovement is registered too but has no group entry, so the group neither looks it
// up nor slides it.
void StartScreenLoadMovement::Describe(engine::Registry& r) {
    r.Add<StartScreenLoadMovement>("StartScreenLoadMovement")
        .ReadOnly("movementSpeed", &StartScreenLoadMovement::movementSpeed)
        .Field("CoinIcon", &StartScreenLoadMovement::CoinIcon)
        .ReadOnly("CoinIconEndPosition", &StartScreenLoadMovement::CoinIconEndPosition)
        .Field("CurrencyTotal", &StartScreenLoadMovement::CurrencyTotal)
        .ReadOnly("CurrencyTotalEndPosition", &StartScreenLoadMovement::CurrencyTotalEndPosition)
        .Field("TitleTop", &StartScreenLoadMovement::TitleTop)
        .ReadOnly("TitleTopEndPosition", &StartScreenLoadMovement::TitleTopEndPosition)
        .Field("TitleBottom", &StartScreenLoadMovement::TitleBottom)
        .ReadOnly("TitleBottomEndPosition", &StartScreenLoadMovement::TitleBottomEndPosition)
        .Field("PlayButton", &StartScreenLoadMovement::PlayButton)
        .ReadOnly("PlayButtonEndPosition", &StartScreenLoadMovement::PlayButtonEndPosition)
        .Field("SoundOnButton", &StartScreenLoadMovement::SoundOnButton)
        .ReadOnly("SoundOnEndPosition", &StartScreenLoadMovement::SoundOnEndPosition)
        .Field("RewardedAdButton", &StartScreenLoadMovement::RewardedAdButton)
        .ReadOnly("RewardedAdButtonEndPosition", &StartScreenLoadMovement::RewardedAdButtonEndPosition)
        .Field("StoreButton", &StartScreenLoadMovement::StoreButton)
        .ReadOnly("StoreButtonEndPosition", &StartScreenLoadMovement::StoreButtonEndPosition)
        .Field("LoadingMovement", &StartScreenLoadMovement::LoadingMovement);
}

} // namespace game
