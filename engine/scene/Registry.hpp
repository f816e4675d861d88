#pragma once
// The behaviour registry: every behaviour type is named once here, with its fields and messages, and
// every class-level field with its qualified name ("GameControl.highScore"). The scene loader and the
// state dump both read it, so what a scene can set, the dump can show.

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/scene/FieldCodec.hpp"
#include "engine/scene/Json.hpp"
#include "engine/scene/TypeInfo.hpp"

namespace engine {

/// A class-level field: read for the dump, set by scripts, put back to its start value between runs.
struct StaticField {
    std::string name;
    std::function<Json()> get;
    std::function<void(const Json&)> set;   ///< throws std::runtime_error on a value that does not fit
    std::function<void()> reset;
};

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info(info) {}

    /// A field that the scene may set and the dump shows. It may be declared in a base class of T, so
    /// behaviours that share their fields can share one declaration of them.
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& Field(std::string name, V B::*member) {
        info.AddField({std::move(name),
                       [member](const Behaviour& b) { return FieldCodec<V>::Get(static_cast<const T&>(b).*member); },
                       [member](Behaviour& b, const Json& j, World& w) { FieldCodec<V>::Set(static_cast<T&>(b).*member, j, w); }});
        return *this;
    }
    /// A field the dump shows but no scene may set (the game's code fills it).
    template <class V, class B>
        requires std::is_base_of_v<B, T>
    TypeBuilder& ReadOnly(std::string name, V B::*member) {
        const std::string fieldName = name;
        info.AddField({std::move(name),
                       [member](const Behaviour& b) { return FieldCodec<V>::Get(static_cast<const T&>(b).*member); },
                       [fieldName](Behaviour&, const Json&, World&) {
                           throw std::runtime_error("field '" + fieldName + "' is not set by scenes");
                       }});
        return *this;
    }
    /// A message receiver taking no argument or the world point of the touch.
    TypeBuilder& Message(std::string name, void (T::*method)()) {
        info.AddMessage({std::move(name), [method](Behaviour& b, Vec3) { (static_cast<T&>(b).*method)(); }});
        return *this;
    }
    TypeBuilder& Message(std::string name, void (T::*method)(Vec3)) {
        info.AddMessage({std::move(name), [method](Behaviour& b, Vec3 p) { (static_cast<T&>(b).*method)(p); }});
        return *this;
    }
    /// A message this type sends that some registered type must receive; the scene check at start
    /// fails when none does, so a misspelt receiver or sender is not dropped silently.
    TypeBuilder& Sends(std::string name) {
        info.AddSent({std::move(name), false});
        return *this;
    }
    /// A message this type sends that receivers may leave unanswered (touch phases most ignore).
    TypeBuilder& MaySend(std::string name) {
        info.AddSent({std::move(name), true});
        return *this;
    }

private:
    TypeInfo& info;
};

class Registry {
public:
    template <class T> TypeBuilder<T> Add(std::string name) {
        static_assert(std::is_base_of_v<Behaviour, T>);
        auto info = std::make_unique<TypeInfo>(name, [] { return std::unique_ptr<Behaviour>(new T()); });
        TypeInfo& ref = *info;
        types[name] = std::move(info);
        order.push_back(&ref);
        return TypeBuilder<T>(ref);
    }

    /// A class-level field. Its value now is the value it is put back to by ResetStatics.
    template <class V> void Static(std::string qualifiedName, V* field) {
        V start = *field;
        statics.push_back({qualifiedName,
                           [field] { return FieldCodec<V>::Get(*field); },
                           [field, this](const Json& j) {
                               if (!loadWorld) throw std::runtime_error("no world to resolve names in");
                               FieldCodec<V>::Set(*field, j, *loadWorld);
                           },
                           [field, start] { *field = start; }});
    }
    /// A class-level reference (to the surviving object of a class); reset to empty.
    template <class R> void StaticRef(std::string qualifiedName, R* field) {
        statics.push_back({qualifiedName,
                           [field] { return FieldCodec<R>::Get(*field); },
                           [qualifiedName](const Json&) {
                               throw std::runtime_error(qualifiedName + " is set by the game, not by scripts");
                           },
                           [field] { *field = R(); }});
    }

    const TypeInfo* Find(std::string_view name) const {
        auto it = types.find(std::string(name));
        return it == types.end() ? nullptr : it->second.get();
    }
    const std::vector<TypeInfo*>& GetTypes() const { return order; }
    /// Some registered type receives the message.
    bool Receives(std::string_view message) const {
        for (const TypeInfo* t : order)
            if (t->FindMessage(message)) return true;
        return false;
    }
    /// Some registered type receives or sends the message: a name SendMessage may use.
    bool Declares(std::string_view message) const {
        if (Receives(message)) return true;
        for (const TypeInfo* t : order)
            for (const SentMessage& m : t->GetSent())
                if (m.name == message) return true;
        return false;
    }
    const std::vector<StaticField>& GetStatics() const { return statics; }
    const StaticField* FindStatic(std::string_view name) const {
        for (const StaticField& s : statics)
            if (s.name == name) return &s;
        return nullptr;
    }
    /// Every class-level field back to its start value (a new run in the same process).
    void ResetStatics() const {
        for (const StaticField& s : statics) s.reset();
    }
    /// The world that object names in Static set() calls resolve against.
    void SetWorld(World* world) { loadWorld = world; }
    World* GetCurrentWorld() const { return loadWorld; }

private:
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> types;
    std::vector<TypeInfo*> order;
    std::vector<StaticField> statics;
    World* loadWorld = nullptr;
};

} // namespace engine
