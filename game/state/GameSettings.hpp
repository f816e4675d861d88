#pragma once
// The game's settings file (settings.json in the data folder, or --settings FILE): links, identifiers,
// the simulated ad network, developer switches. Missing keys keep their defaults.

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/render/QrImage.hpp"

namespace engine {
class Log;
}

namespace game {

struct AdSettings {
    std::string adUnitId = "juggle-rewarded-coins";
    double loadDelay = 1.5;         ///< seconds of real time before a requested ad is ready
    double videoLength = 5.0;       ///< seconds the reward "video" runs before the reward is earned
    std::string rewardType = "coins";
    double rewardAmount = 10;
    bool failLoads = false;         ///< for tests: every load fails
    bool failShows = false;         ///< for tests: every show fails
};

struct GameSettings {
    std::string shareLink = "https://juggle.example/invite";
    std::string applicationId = "com.juggle.game";
    AdSettings ads;
    bool developerTools = false;    ///< shows the developer panel (also --dev)

    /// A settings file is a few hundred bytes; a larger one is refused with a log line.
    static constexpr std::size_t maxFileSize = 64 * 1024;
    /// The most bytes a QR code holds; a longer link gives the default, as an empty one or one with a
    /// NUL byte does.
    static constexpr std::size_t maxShareLinkBytes = engine::kQrMaxBytes;
    /// What keeps `link` from being the share link, as the end of a sentence ("is empty or ..."), or
    /// "" when it can be.
    static std::string ShareLinkProblem(std::string_view link);

    /// Reads a settings file. A missing file gives the defaults silently; a broken one gives the defaults
    /// and one clear log line. Unknown keys, inside "ads" too, are named in the log and ignored.
    /// `defaults` are what the file does not name (the browser's share link is the page's own address).
    static GameSettings Load(const std::string& path, engine::Log& log, const GameSettings& defaults);
    static GameSettings Load(const std::string& path, engine::Log& log);
};

} // namespace game
