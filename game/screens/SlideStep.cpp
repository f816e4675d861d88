/*
 * Moves an object by one frame towards a fixed point, comparing squared distances so that a square
 * root is needed only when a real step is taken.
 */
#include "game/screens/SlideStep.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"

namespace game {

namespace {
float SquaredDistance(engine::Vec3 p, engine::Vec3 e) {
    const float dx = e.x - p.x, dy = e.y - p.y, dz = e.z - p.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

bool IsAtEndPosition(engine::Vec3 position, engine::Vec3 end) {
    return SquaredDistance(position, end) < kArrivedSquaredDistance;
}

void SlideStep(engine::SceneObject& object, engine::Vec3 end, float speed, float deltaTime) {
    const float d2 = SquaredDistance(object.GetPosition(), end);
    if (d2 < kArrivedSquaredDistance) return;  // NaN compares false, so it goes on like any distance
    const float step = speed * deltaTime;
    const engine::Vec3 p = object.GetPosition();
    engine::Vec3 next;
    // At speed 10 and 1/60 s the step is about 0.167, squared 0.028; an object 0.1 away has d2
    // 0.01 and lands on the end instead of passing it. A negative step is kept out because its
    // square is positive and would also snap to the end.
    if (d2 == 0.0f || (step >= 0.0f && d2 <= step * step)) {
        next = end;
    } else {
        const float length = std::sqrt(d2);
        // Dividing by length gives a direction of length 1, so the move is one step long whatever
        // the distance. An arrived object has already returned, so length is not zero here.
        next = {p.x + (end.x - p.x) / length * step, p.y + (end.y - p.y) / length * step,
                p.z + (end.z - p.z) / length * step};
    }
    object.SetPosition(next);
}

} // namespace game
