/*
 * Gives the borrowed list back to its World, unless moved from.
 */
#include "engine/core/TagList.hpp"

#include "engine/core/World.hpp"

namespace engine {

TagList::~TagList() {
    if (world) world->ReturnList(std::move(list));
}

} // namespace engine
