#include "game/state/GameSettings.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.hpp"
#include "engine/scene/JsonReader.hpp"

namespace game {

namespace {
using Json = nlohmann::json;

void Read(const Json& j, const char* key, std::string& out) {
    if (!j.contains(key)) return;
    if (!j.at(key).is_string()) throw std::runtime_error(std::string("'") + key + "' must be a text");
    out = j.at(key).get<std::string>();
}
void Read(const Json& j, const char* key, bool& out) {
    if (!j.contains(key)) return;
    if (!j.at(key).is_boolean()) throw std::runtime_error(std::string("'") + key + "' must be true or false");
    out = j.at(key).get<bool>();
}
void Read(const Json& j, const char* key, double& out, bool allowAnyNumber = false) {
    if (!j.contains(key)) return;
    if (!j.at(key).is_number()) throw std::runtime_error(std::string("'") + key + "' must be a number");
    const double v = j.at(key).get<double>();
    // Both ends of the range are allowed, so 0 and 3600 pass while -1 and 3600.5 are refused.
    if (!allowAnyNumber && (!std::isfinite(v) || v < 0 || v > 3600))
        throw std::runtime_error(std::string("'") + key + "' must lie between 0 and 3600");
    out = v;
}
} // namespace

GameSettings GameSettings::Load(const std::string& path, engine::Log& log, const GameSettings& defaults) {
    GameSettings s = defaults;
    std::error_code missing;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, missing))) return s;
    try {
        // Keys sorted, not in file order: a lookup is a search of a tree, never of the whole file.
        const Json j = engine::ParseBoundedJson<Json>(engine::ReadBoundedFile(path, maxFileSize), true);
        if (!j.is_object()) throw std::runtime_error("expected a JSON object");
        GameSettings read = defaults;
        Read(j, "shareLink", read.shareLink);
        Read(j, "applicationId", read.applicationId);
        Read(j, "developerTools", read.developerTools);
        if (j.contains("ads")) {
            const Json& a = j.at("ads");
            if (!a.is_object()) throw std::runtime_error("'ads' must be an object");
            Read(a, "adUnitId", read.ads.adUnitId);
            Read(a, "loadDelay", read.ads.loadDelay);
            Read(a, "videoLength", read.ads.videoLength);
            Read(a, "rewardType", read.ads.rewardType);
            Read(a, "rewardAmount", read.ads.rewardAmount, true);
            Read(a, "failLoads", read.ads.failLoads);
            Read(a, "failShows", read.ads.failShows);
            for (auto it = a.begin(); it != a.end(); ++it) {
                static constexpr const char* known[] = {"adUnitId",     "loadDelay", "videoLength", "rewardType",
                                                        "rewardAmount", "failLoads", "failShows"};
                if (std::find(std::begin(known), std::end(known), it.key()) == std::end(known))
                    log.Warn("Settings " + path + ": unknown key 'ads." + it.key() + "' ignored");
            }
        }
        for (auto it = j.begin(); it != j.end(); ++it)
            if (it.key() != "shareLink" && it.key() != "applicationId" && it.key() != "developerTools" &&
                it.key() != "ads")
                log.Warn("Settings " + path + ": unknown key '" + it.key() + "' ignored");
        if (const std::string problem = ShareLinkProblem(read.shareLink); !problem.empty()) {
            log.Warn("Settings " + path + ": 'shareLink' " + problem + "; using the default link");
            read.shareLink = defaults.shareLink;
        }
        s = read;
    } catch (const std::exception& e) {
        log.Warn("Settings " + path + " could not be read (" + e.what() + "); using the defaults");
    }
    return s;
}

std::string GameSettings::ShareLinkProblem(std::string_view link) {
    if (link.empty() || link.find('\0') != std::string_view::npos) return "is empty or holds a NUL byte";
    if (link.size() > maxShareLinkBytes)
        return "is " + std::to_string(link.size()) + " bytes, more than a QR code holds (" +
               std::to_string(maxShareLinkBytes) + ")";
    return "";
}

GameSettings GameSettings::Load(const std::string& path, engine::Log& log) { return Load(path, log, GameSettings{}); }

} // namespace game
