#pragma once
// What the game keeps between runs: upgrade levels, the best score, the sound switch and the
// statistics. GameControl owns the live copy; PlayerDataFile reads and writes it as a whole.
// The members are the rows of game/state/SavedFields.hpp, whose names are the save file's member names:
// renaming one breaks existing saves.

#include <cstdint>

#include "game/state/SavedFields.hpp"

namespace game {

struct PlayerData {
#define JUGGLE_PLAYER_DATA_MEMBER(type, saveName, liveName, liveStart) type saveName{};
    JUGGLE_SAVED_FIELDS(JUGGLE_PLAYER_DATA_MEMBER)
#undef JUGGLE_PLAYER_DATA_MEMBER

    bool operator==(const PlayerData&) const = default;
};

} // namespace game
