#pragma once
// Why the network could not load or show an ad: a message for the log.

#include <string>

namespace services::mobileads {

struct AdError {
    std::string message;
};

} // namespace services::mobileads
