/*
 * Registers the ball through the shared DescribeBall, adding nothing of its own.
 */
#include "game/screens/StoreScreenBall.hpp"

namespace game {

void StoreScreenBall::Describe(engine::Registry& r) { DescribeBall(r.Add<StoreScreenBall>("StoreScreenBall")); }

} // namespace game
