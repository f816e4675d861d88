/*
 * Turns a shop item's power-up kind and level into a short label by calling the static level
 * functions of the power-up classes, so label and gameplay share one set of numbers.
 */
#include "game/play/PowerupEffects.hpp"

#include <charconv>
#include <cmath>

#include "game/play/CeaseCellSplit.hpp"
#include "game/play/DestroyBall.hpp"
#include "game/play/Multiplyer.hpp"
#include "game/play/Star.hpp"

namespace game {

namespace {
/// Seconds as the player reads them: 2, 2.5, 3.5.
std::string Seconds(float s) {
    char buffer[32];
    // Gives the shortest text that reads back as the same float, without a terminating zero, hence
    // the string built from two pointers.
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, s);
    return std::string(buffer, r.ptr) + " s";
}
} // namespace

std::string PowerupEffects::EffectOf(const services::ShopItem& item) const {
    using services::PowerUp;
    switch (item.powerUp) {
    case PowerUp::CeaseSplit: return "pause " + Seconds(CeaseCellSplit::PauseSeconds(item.level));
    case PowerUp::DestroyBall: return "up to " + std::to_string(DestroyBall::MostBallsRemoved(item.level)) + " balls";
    case PowerUp::Multiplier:
        return "x" + std::to_string(Multiplyer::MultiplierValue(item.level)) + " for " + Seconds(Multiplyer::ActiveSeconds());
    case PowerUp::Star:
        // Level 3 has divisor 2.75: 100 / 2.75 = 36.36, shown as 36%.
        return "bursts " + std::to_string(std::lround(100.0f / Star::LevelDivisor(item.level))) + "%";
    }
    return {};
}

} // namespace game
