/*
 * Sends messages to the Log or stderr; Once keeps every key in a set and drops repeats.
 */
#include "engine/render/OnceLog.hpp"

#include <cstdio>

namespace engine {

void OnceLog::Once(const std::string& key, const std::string& message) {
    if (written.insert(key).second) Always(message);
}

void OnceLog::Always(const std::string& message) {
    if (log) log->Warn(message);
    else std::fprintf(stderr, "%s\n", message.c_str());
}

} // namespace engine
