#pragma once
// PlayerData's members by name, in the order the save file lists them. The codec matches a file's
// members against this table and the save tools key their JSON by it; a new member of PlayerData
// needs a row here too, or it is neither saved nor shown.

#include "game/state/PlayerData.hpp"

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

/// One member: an int32 member sets `number`, the one Boolean member sets `flag`; the other
/// stays null.
struct PlayerDataMember {
    std::string_view name;
    std::int32_t PlayerData::*number = nullptr;
    bool PlayerData::*flag = nullptr;
};

inline constexpr std::array<PlayerDataMember, 14> playerDataMembers = {{
    {"starLevel", &PlayerData::starLevel},
    {"ceaseCellSplitLevel", &PlayerData::ceaseCellSplitLevel},
    {"destroyBallLevel", &PlayerData::destroyBallLevel},
    {"multiplyerLevel", &PlayerData::multiplyerLevel},
    {"highScore", &PlayerData::highScore},
    {"soundOnOff", nullptr, &PlayerData::soundOnOff},
    {"statsTapCounter", &PlayerData::statsTapCounter},
    {"statsStarCounter", &PlayerData::statsStarCounter},
    {"statsCeaseCellSplitCounter", &PlayerData::statsCeaseCellSplitCounter},
    {"statsMultiplyCounter", &PlayerData::statsMultiplyCounter},
    {"statsDestroyBallCounter", &PlayerData::statsDestroyBallCounter},
    {"statsCoinCounter", &PlayerData::statsCoinCounter},
    {"adCountTracker", &PlayerData::adCountTracker},
    {"GameCountTracker", &PlayerData::GameCountTracker},
}};

/// The row named `name`, or null when PlayerData has no such member.
constexpr const PlayerDataMember* FindPlayerDataMember(std::string_view name) {
    for (const PlayerDataMember& member : playerDataMembers) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

} // namespace game
