// Files replaced whole through a new file beside them: whatever already stands at a name the new file
// could take (a link someone planted, a file a crash left) is passed over, never written through.
#include "engine/core/NewFile.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>

#include "tests/support/NewFileNames.hpp"
#include "tests/support/TempFolder.hpp"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::UnorderedElementsAreArray;
using testing_support::NextNewFileNames;
using testing_support::TempFolder;

std::span<const std::uint8_t> Bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    return names;
}

TEST(NewFile, ALinkAtEveryNameItCouldTakeIsNotWrittenThrough) {
    TempFolder folder("juggle-new-file");
    const fs::path victim = folder.Path() / "victim", target = folder.Path() / "window.json";
    std::ofstream(victim) << "precious";
    const auto names = NextNewFileNames(target);
    ASSERT_EQ(names.size(), static_cast<std::size_t>(engine::newFileAttempts));
    for (const fs::path& name : names) fs::create_symlink(victim, name);

    EXPECT_THAT(engine::ReplaceFile(target, Bytes("new")), HasSubstr("cannot find a free temporary name"));
    EXPECT_EQ(Contents(victim), "precious");
    EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
    for (const fs::path& name : names) EXPECT_TRUE(fs::is_symlink(name)) << name;
}

TEST(NewFile, AFileACrashLeftDoesNotStopTheWriteAndNoNewFileIsLeft) {
    TempFolder folder("juggle-new-file");
    const fs::path target = folder.Path() / "window.json";
    std::ofstream(target) << "old";
    const fs::path stale = NextNewFileNames(target, 1).at(0);
    std::ofstream(stale) << "half a file";

    ASSERT_EQ(engine::ReplaceFile(target, Bytes("new")), "");
    EXPECT_EQ(Contents(target), "new");
    EXPECT_EQ(Contents(stale), "half a file");
    EXPECT_THAT(Entries(folder.Path()),
                UnorderedElementsAreArray({std::string("window.json"), stale.filename().string()}));
}

} // namespace
