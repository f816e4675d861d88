/*
 * Destroys the ball's whole object on a trigger hit, without looking at the other.
 */
#include "game/screens/HomeScreenBall.hpp"

namespace game {

void HomeScreenBall::OnTriggerEnter(engine::SceneObject&) { Destroy(gameObject()); }

void HomeScreenBall::Describe(engine::Registry& r) { DescribeBall(r.Add<HomeScreenBall>("HomeScreenBall")); }

} // namespace game
