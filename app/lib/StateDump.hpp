#pragma once
// The state dump: one JSON object with the frame, the clocks, the scene, every class-level field, the
// wallet, what the platform was asked to do, and every object with its components and behaviour fields.

#include <string>
#include <vector>

#include "engine/scene/Json.hpp"

namespace engine {
class Engine;
}
namespace services {
class Wallet;
}

namespace app {

struct DumpExtras {
    std::string clipboard;
    std::vector<std::string> openedLinks;
};

engine::Json MakeStateDump(engine::Engine& engine, const services::Wallet& wallet, const DumpExtras& extras);

/// Writes the dump with two-space indentation; false (and `error`) when the file cannot be written.
bool WriteStateDump(const engine::Json& dump, const std::string& path, std::string& error);

} // namespace app
