#pragma once
// What the game keeps between runs: upgrade levels, the best score, the sound switch and the
// statistics. GameControl owns the live copy; PlayerDataFile reads and writes it as a whole.
// The member names are the save file's member names: renaming one breaks existing saves.

#include <cstdint>

namespace game {

struct PlayerData {
    std::int32_t starLevel = 0;
    std::int32_t ceaseCellSplitLevel = 0;
    std::int32_t destroyBallLevel = 0;
    std::int32_t multiplyerLevel = 0;
    std::int32_t highScore = 0;
    bool soundOnOff = false;
    std::int32_t statsTapCounter = 0;
    std::int32_t statsStarCounter = 0;
    std::int32_t statsCeaseCellSplitCounter = 0;
    std::int32_t statsMultiplyCounter = 0;
    std::int32_t statsDestroyBallCounter = 0;
    std::int32_t statsCoinCounter = 0;
    std::int32_t adCountTracker = 0;
    std::int32_t GameCountTracker = 0;

    bool operator==(const PlayerData&) const = default;
};

} // namespace game
