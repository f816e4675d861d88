/*
 * Builds the kept object from a small inline definition, then gives the network its turn through a
 * step that locks it afresh each time.
 */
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
    // The weak copy is taken before the move below empties network; a strong copy here would keep
    // the network alive after its object is gone.
    engine.AddServiceStep([weak = std::weak_ptr<AdNetwork>(network)](double now) {
        if (std::shared_ptr<AdNetwork> n = weak.lock()) n->Pump(now);
    });
    o.GetBehaviour<AdNetworkPump>()->network = std::move(network);
}

void AdNetworkPump::Describe(engine::Registry& r) { r.Add<AdNetworkPump>("AdNetworkPump"); }

} // namespace services::mobileads
