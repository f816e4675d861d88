#pragma once
// The development log: every line the game writes for its developers, in order.
// Entries are kept verbatim; one entry may span several lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    using Sink = std::function<void(const std::string& entry)>;

    /// Appends one entry. The sink, when set, sees it at once.
    void Write(std::string entry);
    /// The same for a fixed text: no copy is made when nothing keeps or sees it.
    void Write(const char* entry);

    /// An entry about something that went wrong (a failed hook, an unreadable file): written as any
    /// entry, and also to the warning sink when one is set.
    void Warn(std::string entry);

    /// Every entry since the last Clear(), oldest first.
    const std::vector<std::string>& GetEntries() const { return entries; }

    /// True when some entry equals `text` exactly.
    bool Contains(std::string_view text) const;

    /// How many entries equal `text` exactly.
    int Count(std::string_view text) const;

    /// The sink also receives every later entry (a file, stderr). Pass {} to drop it.
    void SetSink(Sink sink) { this->sink = std::move(sink); }

    /// Receives every later warning as well (the window sends them to standard error).
    void SetWarningSink(Sink sink) { warningSink = std::move(sink); }

    /// Keeping entries in memory is the default; long runs (soak, demo) turn it off.
    void SetKeepEntries(bool keep) { keepEntries = keep; }

    void Clear() { entries.clear(); }

private:
    std::vector<std::string> entries;
    Sink sink;
    Sink warningSink;
    bool keepEntries = true;
};

} // namespace engine
