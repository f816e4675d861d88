#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A scene file, build list or template that cannot be used; the message names the file and the place.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace engine
