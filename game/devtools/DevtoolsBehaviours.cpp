/*
 * Registers this folder's behaviours by type name, which must be done before DeveloperPanel::Add,
 * because its definitions name these types as plain strings.
 */
#include "engine/scene/Registry.hpp"
#include "game/Behaviours.hpp"
#include "game/devtools/DeveloperPanel.hpp"
#include "game/devtools/FreeCoinsForTesting.hpp"
#include "game/devtools/PowerupLevelSelect.hpp"
#include "game/devtools/TestScript.hpp"

namespace game {

void RegisterDevtoolsBehaviours(engine::Registry& registry) {
    FreeCoinsForTesting::Describe(registry);
    PowerupLevelSelect::Describe(registry);
    TestScript::Describe(registry);
    DeveloperPanel::Describe(registry);
}

} // namespace game
