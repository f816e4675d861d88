#pragma once
// PlayerData's members by name, in the order the save file lists them (the rows of
// game/state/SavedFields.hpp). The codec matches a file's members against this table and the save
// tools key their JSON by it.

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

/// The row of an int32 member, or of the Boolean member.
constexpr PlayerDataMember PlayerDataRow(std::string_view name, std::int32_t PlayerData::*number) {
    return {name, number, nullptr};
}
constexpr PlayerDataMember PlayerDataRow(std::string_view name, bool PlayerData::*flag) {
    return {name, nullptr, flag};
}

#define JUGGLE_PLAYER_DATA_ROW(type, saveName, liveName, liveStart) PlayerDataRow(#saveName, &PlayerData::saveName),
inline constexpr std::array playerDataMembers = {JUGGLE_SAVED_FIELDS(JUGGLE_PLAYER_DATA_ROW)};
#undef JUGGLE_PLAYER_DATA_ROW

/// The row named `name`, or null when PlayerData has no such member.
constexpr const PlayerDataMember* FindPlayerDataMember(std::string_view name) {
    for (const PlayerDataMember& member : playerDataMembers) {
        if (member.name == name) return &member;
    }
    return nullptr;
}

} // namespace game
