#pragma once
// Reading JSON from files the game does not control (scenes, settings, saves written by hand, a
// script's values) within fixed bounds, whatever the file asks for:
//   - nesting: arrays and objects at most `maxDepth` deep (the parser stops at the first bracket too
//     many, so deep nesting never reaches code that walks the tree);
//   - members: at most `maxMembers` in one object (an ordered object finds a key by a linear search,
//     so a file of a hundred thousand keys would cost seconds);
//   - size: ReadBoundedFile refuses a file larger than its limit before reading it.
// A file beyond a bound is refused with a JsonLimitError whose text names the bound.

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class JsonLimitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JsonLimits {
    int maxDepth = 64;
    std::size_t maxMembers = 10000;
};

/// The whole file, or a std::runtime_error: "cannot be opened", "is not a regular file", or a
/// JsonLimitError "is N bytes, more than the M such a file may have".
std::string ReadBoundedFile(const std::string& path, std::size_t maxBytes);

/// Parses `text` (comments allowed when `comments`); throws the library's exceptions for bad JSON
/// and JsonLimitError past a bound.
template <class JsonType>
JsonType ParseBoundedJson(std::string_view text, bool comments = false, JsonLimits limits = {}) {
    std::vector<std::size_t> members;  // per open object, its member count so far
    const auto watch = [&](int depth, typename JsonType::parse_event_t event, JsonType&) {
        using Event = typename JsonType::parse_event_t;
        switch (event) {
        case Event::object_start:
        case Event::array_start:
            if (depth >= limits.maxDepth) {
                throw JsonLimitError("nested more than " + std::to_string(limits.maxDepth) + " levels deep");
            }
            if (event == Event::object_start) members.push_back(0);
            break;
        case Event::object_end:
            if (!members.empty()) members.pop_back();
            break;
        case Event::key:
            if (!members.empty() && ++members.back() > limits.maxMembers) {
                throw JsonLimitError("an object has more than " + std::to_string(limits.maxMembers) + " members");
            }
            break;
        default: break;
        }
        return true;
    };
    return JsonType::parse(text.begin(), text.end(), watch, true, comments);
}

} // namespace engine
