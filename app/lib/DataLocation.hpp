#pragma once
// Where the game's scenes and assets are. An installed game keeps them at a fixed place relative to
// its executable (bin/ and share/juggle/, or Debian's games/ and share/games/juggle/), so the whole
// tree can be installed under any prefix or moved. A binary still in its build tree reads them from
// the source tree, as developers want. JUGGLE_SCENES and JUGGLE_ASSETS name either folder outright.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct DataSearch {
    std::filesystem::path executable;               ///< the running program; empty when unknown
    std::vector<std::string> installedRelative;     ///< data folders relative to the executable's folder
    std::filesystem::path buildDir;                 ///< the tree the game was built in
    std::filesystem::path sourceDir;                ///< its sources, with scenes/ and assets/
    std::optional<std::string> scenesOverride;      ///< JUGGLE_SCENES
    std::optional<std::string> assetsOverride;      ///< JUGGLE_ASSETS
};

struct DataLocation {
    std::string scenes;              ///< holds build.json and the scene files
    std::string assets;              ///< holds sprites/ and sounds/
    bool found = false;              ///< false: scenes and assets name the first place tried
    std::vector<std::string> tried;  ///< every folder looked at, in order (for the error message)
};

/// The first candidate folder that holds scenes/build.json wins, for the folder an override does not
/// name. The source tree is a candidate only for a program inside the build tree, or when the
/// program's own path is unknown.
DataLocation FindData(const DataSearch& search);

/// The search of this program: its executable, its configured install layout, the environment.
DataSearch ThisProgramSearch();

/// FindData(ThisProgramSearch()), worked out once per process.
const DataLocation& GameData();

/// One line for a player when the data cannot be found: where the game looked, how to point it.
std::string DataNotFoundMessage(const DataLocation& location);

} // namespace app
