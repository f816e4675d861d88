#pragma once
// What a watched ad earned: the reward type configured for the ad unit (expected "coins") and its amount.

#include <string>

namespace services::mobileads {

struct Reward {
    std::string type;
    double amount = 0;
};

} // namespace services::mobileads
