#pragma once
// The network's home: the kept "Ad Network" object owns the network for the whole run, and Attach gives
// the network its turn in every frame as an engine service step (after every hook and routine, before
// the end of the frame). The step holds the network weakly: once the object is gone, it does nothing.

#include <memory>

#include "engine/core/Behaviour.hpp"

namespace engine {
class Engine;
class Registry;
}

namespace services::mobileads {

class AdNetwork;

class AdNetworkPump : public engine::Behaviour {
public:
    static constexpr const char* kObjectName = "Ad Network";

    /// Makes the kept "Ad Network" object in `engine` and hands it the network.
    static void Attach(engine::Engine& engine, std::shared_ptr<AdNetwork> network);

    static void Describe(engine::Registry& registry);

private:
    std::shared_ptr<AdNetwork> network;
};

} // namespace services::mobileads
