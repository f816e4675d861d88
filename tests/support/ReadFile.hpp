#pragma once
// A whole file as it is on disk, for tests that check what a run wrote.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

/// The bytes of the file at `path`; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace testing_support
