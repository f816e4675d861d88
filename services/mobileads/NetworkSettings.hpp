#pragma once
// How the simulated ad network behaves: which ad unit it serves, how long a load and the video take,
// the reward it pays, and switches that make loads or shows fail (for tests).

#include <string>

namespace services::mobileads {

struct NetworkSettings {
    std::string adUnitId = "juggle-rewarded-coins";
    double loadDelay = 1.5;       ///< seconds from a load to its outcome
    double videoLength = 5.0;     ///< seconds the video runs before the reward is earned
    std::string rewardType = "coins";
    double rewardAmount = 10;
    bool failLoads = false;
    bool failShows = false;
};

} // namespace services::mobileads
