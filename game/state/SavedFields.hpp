#pragma once
// The one table of what the save file keeps. Each row is
//     X(type, saveName, liveName, liveStart)
// saveName: the PlayerData member and the save file's member name (renaming one breaks saves);
// liveName: GameControl's class-level field (the registry shows it as "GameControl.liveName");
// liveStart: that field's value at launch, before a save is read.
// Rows are in the save file's order. PlayerData, its member list, GameControl's fields, Save, Load and
// the registry all expand this table, so a new saved field is one new row.

#include <cstdint>

#define JUGGLE_SAVED_FIELDS(X)                                                 \
    X(std::int32_t, starLevel, starLevel, 0)                                   \
    X(std::int32_t, ceaseCellSplitLevel, ceaseCellSplitLevel, 0)               \
    X(std::int32_t, destroyBallLevel, destroyBallLevel, 0)                     \
    X(std::int32_t, multiplyerLevel, multiplyerLevel, 0)                       \
    X(std::int32_t, highScore, highScore, 0)                                   \
    X(bool, soundOnOff, soundOn, true)                                         \
    X(std::int32_t, statsTapCounter, statsTapCounter, 0)                       \
    X(std::int32_t, statsStarCounter, statsStarCounter, 0)                     \
    X(std::int32_t, statsCeaseCellSplitCounter, statsCeaseCellSplitCounter, 0) \
    X(std::int32_t, statsMultiplyCounter, statsMultiplyCounter, 0)             \
    X(std::int32_t, statsDestroyBallCounter, statsDestroyBallCounter, 0)       \
    X(std::int32_t, statsCoinCounter, statsCoinCounter, 0)                     \
    X(std::int32_t, adCountTracker, adCountTracker, 0)                         \
    X(std::int32_t, GameCountTracker, GameCountTracker, 0)
