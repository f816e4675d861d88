#pragma once
// What the engine knows of one behaviour type: its name, how to make one, its fields (read by the
// state dump, written by the scene loader), the messages it receives and the messages it sends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.hpp"
#include "engine/core/Vec3.hpp"
#include "engine/scene/Json.hpp"

namespace engine {

class World;

struct FieldInfo {
    std::string name;
    std::function<Json(const Behaviour&)> get;
    /// Throws std::runtime_error with a plain reason when the value does not fit the field.
    std::function<void(Behaviour&, const Json&, World&)> set;
};

struct MessageHandler {
    std::string name;
    std::function<void(Behaviour&, Vec3)> call;
};

/// A message a type sends to the objects it reaches (SceneObject::SendMessage).
struct SentMessage {
    std::string name;
    bool mayGoUnanswered;   ///< false: some registered type must receive it (checked at start)
};

class TypeInfo {
public:
    TypeInfo(std::string name, std::function<std::unique_ptr<Behaviour>()> factory)
        : name(std::move(name)), factory(std::move(factory)) {}

    const std::string& GetName() const { return name; }
    std::unique_ptr<Behaviour> Make() const { return factory(); }
    const std::vector<FieldInfo>& GetFields() const { return fields; }
    const FieldInfo* FindField(std::string_view field) const;
    const MessageHandler* FindMessage(std::string_view message) const;

    void AddField(FieldInfo f) { fields.push_back(std::move(f)); }
    void AddMessage(MessageHandler m) { messages.push_back(std::move(m)); }
    void AddSent(SentMessage m) { sent.push_back(std::move(m)); }
    const std::vector<SentMessage>& GetSent() const { return sent; }

private:
    std::string name;
    std::function<std::unique_ptr<Behaviour>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<MessageHandler> messages;
    std::vector<SentMessage> sent;
};

} // namespace engine
