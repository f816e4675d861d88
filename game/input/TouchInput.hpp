#pragma once
// Touch dispatch, on the camera's object: every frame each touch is cast into the scene and the object
// it hits gets "OnTouchDown", "OnTouchUp", "OnTouchStay" or "OnTouchExit"; objects hit in the previous
// frame with touches and missed now get "OnTouchExit".

#include <optional>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/LayerMask.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace engine {
class Registry;
}

namespace game {

class TouchInput : public engine::Behaviour {
public:
    engine::LayerMask touchInputMask;

    void OnUpdate() override;
    static void Describe(engine::Registry& registry);

    const std::vector<engine::ObjectRef>& TouchList() const { return touchList; }

private:
    std::vector<engine::ObjectRef> touchList;
    std::vector<engine::ObjectRef> touchesOld;
    std::optional<engine::RaycastHit> hit;
};

} // namespace game
