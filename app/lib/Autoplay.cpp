#include "app/lib/Autoplay.hpp"

#include "engine/core/Engine.hpp"
#include "engine/platform/headless/HeadlessPlatform.hpp"

namespace app {

void Autoplay::BeforeFrame(engine::Engine&, engine::HeadlessPlatform&) {}

} // namespace app
