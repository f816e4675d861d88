#pragma once
// Every behaviour type of the game, registered once. Each folder registers its own.

namespace engine {
class Registry;
}

namespace game {

void RegisterStateBehaviours(engine::Registry& registry);
void RegisterInputBehaviours(engine::Registry& registry);
void RegisterPlayBehaviours(engine::Registry& registry);
void RegisterScreenBehaviours(engine::Registry& registry);
void RegisterAudioBehaviours(engine::Registry& registry);
void RegisterAdsBehaviours(engine::Registry& registry);
void RegisterDevtoolsBehaviours(engine::Registry& registry);

/// All of the above.
void RegisterBehaviours(engine::Registry& registry);

} // namespace game
