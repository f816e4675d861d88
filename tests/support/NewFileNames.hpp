#pragma once
// The names engine::MakeFileBeside tries next for a target, so that a test can plant something at
// every one of them before the code under test writes.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/NewFile.hpp"

namespace testing_support {

/// The next `count` names, in the order they are tried; this process's serial is learnt from a file
/// made (and removed) beside `target` now.
inline std::vector<std::filesystem::path> NextNewFileNames(const std::filesystem::path& target,
                                                           int count = engine::newFileAttempts) {
    const engine::NewFile probe = engine::MakeFileBeside(target);
    if (probe.fd < 0) {
        ADD_FAILURE() << "cannot make a file beside " << target << ": errno " << probe.error;
        return {};
    }
    ::close(probe.fd);
    ::unlink(probe.path.c_str());
    // ".<name>.<pid>.<serial>.tmp"
    const std::string stem = probe.path.substr(0, probe.path.size() - 4);
    const std::size_t dot = stem.rfind('.');
    const unsigned long serial = std::stoul(stem.substr(dot + 1));
    std::vector<std::filesystem::path> names;
    for (int i = 1; i <= count; ++i) names.emplace_back(stem.substr(0, dot + 1) + std::to_string(serial + i) + ".tmp");
    return names;
}

} // namespace testing_support
