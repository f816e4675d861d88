#include "services/mobileads/AdNetworkPump.hpp"

#include "engine/core/Engine.hpp"
#include "engine/core/World.hpp"
#include "engine/scene/Registry.hpp"
#include "engine/scene/SceneBuilder.hpp"
#include "services/mobileads/AdNetwork.hpp"

namespace services::mobileads {

void AdNetworkPump::Attach(engine::Engine& engine, std::shared_ptr<AdNetwork> network) {
    const engine::Json def = {{"name", kObjectName}, {"behaviours", engine::Json::array({{{"type", "AdNetworkPump"}}})}};
    engine::SceneObject& o = engine::SceneBuilder(engine).BuildOne(def, "the ad network");
    engine.GetWorld().KeepAcrossLoads(o);
    o.GetBehaviour<AdNetworkPump>()->network = std::move(network);
}

void AdNetworkPump::Arm() {
    // Armed again before the pump runs, so nothing a handler does can end the chain.
    StartRoutine(0, [this] {
        Arm();
        if (network) network->Pump(engine().time.realTime);
    });
}

void AdNetworkPump::Describe(engine::Registry& r) { r.Add<AdNetworkPump>("AdNetworkPump"); }

} // namespace services::mobileads
