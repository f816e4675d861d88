#pragma once
// A small line along the bottom of the screen, "Progress is not being saved", shown for as long as the
// coins or the save file cannot reach the disk (a full disk, a file another program holds, a save
// that could not be read and is not written over). It is made when the trouble starts, follows the
// camera across scenes, and goes when everything is kept again; nothing of it exists otherwise.

#include "engine/core/Behaviour.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class Engine;
class Registry;
}

namespace game {

class ProgressNotice : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Progress Notice";
    static constexpr const char* kText = "Progress is not being saved";

    /// The notice one watcher made, kept so that a frame needs no search by name to find it.
    struct Shown {
        engine::ObjectRef notice;
        bool looked = false;  ///< the world has been searched once for a notice made before
    };

    /// Once a frame: lets the wallet take in its writes and try again, then shows or removes the notice.
    static void Watch(engine::Engine& engine, bool saveFailing, Shown& shown);

    void OnUpdate() override { Follow(); }
    static void Describe(engine::Registry& registry);

private:
    void Follow();
};

} // namespace game
