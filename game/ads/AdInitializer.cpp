/*
 * Lets one initialiser live on and set up the ad network. Whichever is created while control is
 * empty has its object kept and stores itself there; OnStart then calls the network, if the engine
 * has one.
 */
#include "game/ads/AdInitializer.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "services/mobileads/AdNetwork.hpp"

namespace game {

engine::BehaviourRef<AdInitializer> AdInitializer::control;

void AdInitializer::OnCreate() {
    AdInitializer* current = control.Get();
    if (!current) {
        world().KeepAcrossLoads(gameObject());
        control.Set(this);
    } else if (&current->gameObject() != &gameObject()) {
        // Objects are compared, not behaviours: a second initialiser on the survivor's own object
        // must not destroy it.
        Destroy(gameObject());
    }
}

void AdInitializer::OnStart() {
    using services::mobileads::AdNetwork;
    // Made on first use and reused: the game needs nothing from the initialisation's outcome.
    static const AdNetwork::InitializationCallback onInitialized = [](const AdNetwork::InitializationStatus&) {};
    if (AdNetwork* network = engine().Service<AdNetwork>()) network->Initialize(onInitialized);
}

void AdInitializer::Describe(engine::Registry& r) {
    r.Add<AdInitializer>("AdInitializer");
    r.StaticRef("AdInitializer.control", &control);
}

} // namespace game
