/*
 * Passes each entry to the sink and then stores it if entries are kept; the queries search only
 * stored entries.
 */
#include "engine/core/Log.hpp"

#include <algorithm>

namespace engine {

void Log::Write(std::string entry) {
    if (sink) sink(entry);
    if (keepEntries) entries.push_back(std::move(entry));
}

void Log::Write(const char* entry) {
    if (!sink && !keepEntries) return;
    Write(std::string(entry));
}

void Log::Warn(std::string entry) {
    // Must come before Write, which takes the text by move.
    if (warningSink) warningSink(entry);
    Write(std::move(entry));
}

bool Log::Contains(std::string_view text) const {
    return std::find(entries.begin(), entries.end(), text) != entries.end();
}

int Log::Count(std::string_view text) const {
    return static_cast<int>(std::count(entries.begin(), entries.end(), text));
}

} // namespace engine
