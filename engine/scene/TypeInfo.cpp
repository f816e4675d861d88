/*
 * Looks up a type's fields and messages by exact name, the first added winning; pointers may
 * dangle after a later add.
 */
#include "engine/scene/TypeInfo.hpp"

namespace engine {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const MessageHandler* TypeInfo::FindMessage(std::string_view message) const {
    for (const MessageHandler& m : messages)
        if (m.name == message) return &m;
    return nullptr;
}

} // namespace engine
