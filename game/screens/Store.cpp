/*
 * Supplies the shared start menu exit with the store's values; the press and the sliding are
 * inherited.
 */
#include "game/screens/Store.hpp"

namespace game {

// The play button leaves to x -4.61, the opposite side from the play exit. Speed 10 for 0.35 s
// covers about 3.5 units, so from x 0 it does not get there before the scene changes.
Store::Store()
    : StartMenuExit(StoreButtonPressed, 0.35f, "Store",
                    {.titleTop = {-9, 2.817f, -4},
                     .titleBottom = {9, 1.986f, -4},
                     .soundButton = {-9, -3.68f, -4},
                     .storeButton = {9, -3.68f, -4},
                     .rewardedAdButton = {0, -7, -4},
                     .coinImage = {9, 4.72f, -4},
                     .currencyText = {9, 4.72f, -4},
                     .playButton = {-4.61f, -0.46f, -4}}) {}

void Store::Describe(engine::Registry& r) {
    // The empty lambda means no extra fields follow the latch.
    DescribeAs<Store>(r, "Store", "StoreButtonPressed", &Store::StoreButtonPressed, [](auto&) {}, "PlayButton");
}

} // namespace game
