#pragma once
// Internal to the renderer: problems that would repeat every frame (a missing picture, an unknown
// font) are written to the development log once per key. Without a Log they go to stderr.

#include "engine/core/Log.hpp"

#include <string>
#include <unordered_set>

namespace engine {

class OnceLog {
public:
    /// `log` is the caller's and must outlive this object; null means stderr.
    explicit OnceLog(Log* log) : log(log) {}

    /// Writes `message` unless something was already written under `key`.
    void Once(const std::string& key, const std::string& message);

    /// Writes `message` every time.
    void Always(const std::string& message);

private:
    Log* log;
    std::unordered_set<std::string> written;
};

} // namespace engine
