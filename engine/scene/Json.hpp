#pragma once
// Scene files, settings and the state dump keep the order in which things are written.

#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
}
