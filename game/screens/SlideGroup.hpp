#pragma once
// A screen's ordered list of slide entries: one object each (held by a reference field of the behaviour)
// and the fixed end position it slides to. The behaviour owns the fields; the group only points at them,
// so it lives exactly as long as the behaviour that builds it in its constructor.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/core/Vec3.hpp"

namespace engine {
class World;
}

namespace game {

class SlideGroup {
public:
    struct Entry {
        std::string_view objectName;   ///< looked up by this name; empty: the scene sets the reference
        engine::ObjectRef* reference;
        const engine::Vec3* endPosition;
        bool onlyWhileActive;
    };

    /// Appends an entry; the group's order is the order of these calls.
    void Add(std::string_view objectName, engine::ObjectRef& reference, const engine::Vec3& endPosition,
             bool onlyWhileActive = false) {
        entries.push_back({objectName, &reference, &endPosition, onlyWhileActive});
    }
    void Add(const Entry& entry) { entries.push_back(entry); }

    /// Fills every named entry's reference by a lookup by name (active objects only), in order.
    /// A name that finds nothing leaves its reference empty, and the entry is skipped when stepping.
    void LookUp(engine::World& world) const;

    /// One slide step for each entry, in order, honouring the only-while-active marks.
    void Step(float speed, float deltaTime) const;

    const std::vector<Entry>& Entries() const { return entries; }

private:
    std::vector<Entry> entries;
};

} // namespace game
