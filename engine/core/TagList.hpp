#pragma once
// The objects found by a tag lookup, in a list lent by the World and given back when this goes out of
// scope. A game refreshes its ball list many times a minute; lending the same few lists again means such
// lookups allocate nothing once they have grown. Use it within the hook that asked for it: it must not
// outlive the World.

#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

class SceneObject;
class World;

class TagList {
public:
    TagList(World& world, std::vector<SceneObject*> list) : world(&world), list(std::move(list)) {}
    TagList(TagList&& other) noexcept : world(std::exchange(other.world, nullptr)), list(std::move(other.list)) {}
    TagList& operator=(TagList&&) = delete;
    TagList(const TagList&) = delete;
    TagList& operator=(const TagList&) = delete;
    ~TagList();

    using const_iterator = std::vector<SceneObject*>::const_iterator;
    const_iterator begin() const { return list.begin(); }
    const_iterator end() const { return list.end(); }
    std::size_t size() const { return list.size(); }
    bool empty() const { return list.empty(); }
    SceneObject* operator[](std::size_t i) const { return list[i]; }
    const std::vector<SceneObject*>& GetObjects() const { return list; }
    /// A copy to keep (this one allocates).
    operator std::vector<SceneObject*>() const { return list; }

    /// The list to fill (World::FindAllWithTag).
    std::vector<SceneObject*>& Fill() { return list; }

private:
    World* world;
    std::vector<SceneObject*> list;
};

} // namespace engine
