#pragma once
// Turns what components describe into the one-line JSON of the scripted `dump`.

#include "platform/engine/core/Describer.h"

#include <memory>
#include <string>

namespace rm {

class GameObject;
class Scene;

class JsonDescriber : public Describer {
public:
    JsonDescriber();
    ~JsonDescriber() override;
    void field(std::string_view key, int v) override;
    void field(std::string_view key, double v) override;
    void field(std::string_view key, bool v) override;
    void field(std::string_view key, std::string_view v) override;
    using Describer::field;
    void beginObject(std::string_view key) override;
    void endObject() override;
    void beginArray(std::string_view key) override;
    void endArray() override;

    // The subtree of `object`: names, active flags and each component's fields.
    static std::string dumpObject(const GameObject& object);
    static std::string dumpScene(const Scene& scene);
    // A component's type name without namespaces, e.g. "Rigidbody".
    static std::string typeName(const void* typeInfo);

private:
    struct State;
    std::unique_ptr<State> m;
    friend struct DumpWalker;  // the nlohmann::json being built (kept out of this header)
};

} // namespace rm
