// Any bytes given as a scene file are either a scene the game can build or one clear error: the
// file is read through a build list, as at start-up, then checked by the dry run every start-up does
// (every object and template made, every behaviour field set, no hook run) with the game's own
// behaviour types. Nothing may crash, leak or hit undefined behaviour on the way.

#include "fuzz/SceneFuzzSetup.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {
const std::string& Folder() {
    static const std::string folder = fuzz::MakeSceneFolder("juggle_fuzz_scene_");
    return folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::SceneFuzzEngine run(Folder(), data, size);
    const std::optional<std::string> refused = run.LoadAndCheck();
    if (refused && refused->empty()) std::abort();
    return 0;
}
