/*
 * Builds a JSON tree from the field and begin/end calls a component makes while describing itself,
 * and walks objects and scenes to gather those trees into one string. Each component gets a
 * describer of its own, whose finished root is moved into its object's list. Values land in
 * whichever container was opened last, so every begin needs its matching end.
 */
#include "platform/engine/app/JsonDescriber.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

#include <cxxabi.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace rm {

struct JsonDescriber::State {
    nlohmann::json root = nlohmann::json::object();
    // The open containers, innermost last, starting with root. The pointers stay valid because
    // only the innermost container grows while others are open; a State must not be copied or
    // moved, as the first entry points into itself.
    std::vector<nlohmann::json*> stack{&root};

    nlohmann::json& top() { return *stack.back(); }
    // Inside an array the key is ignored and the value appended. Inside an object a repeated key
    // replaces the earlier value.
    void put(std::string_view key, nlohmann::json v) {
        nlohmann::json& t = top();
        if (t.is_array())
            t.push_back(std::move(v));
        else
            t[std::string(key)] = std::move(v);
    }
    void open(std::string_view key, nlohmann::json v) {
        nlohmann::json& t = top();
        if (t.is_array()) {
            t.push_back(std::move(v));
            stack.push_back(&t.back());
        } else {
            t[std::string(key)] = std::move(v);
            stack.push_back(&t[std::string(key)]);
        }
    }
    void close() {
        // The root is never popped, so a surplus end call does nothing.
        if (stack.size() > 1) stack.pop_back();
    }
};

JsonDescriber::JsonDescriber() : m(std::make_unique<State>()) {}
JsonDescriber::~JsonDescriber() = default;

void JsonDescriber::field(std::string_view key, int v) { m->put(key, v); }
// 1234567.0 is stored as 1234570. Infinities and NaN pass through, and the JSON library writes
// them as null.
void JsonDescriber::field(std::string_view key, double v) {
    // Six significant digits keep dumps readable and stable across builds.
    m->put(key, std::stod(fmt::format("{:.6g}", v)));
}
void JsonDescriber::field(std::string_view key, bool v) { m->put(key, v); }
void JsonDescriber::field(std::string_view key, std::string_view v) { m->put(key, std::string(v)); }
void JsonDescriber::beginObject(std::string_view key) { m->open(key, nlohmann::json::object()); }
void JsonDescriber::endObject() { m->close(); }
void JsonDescriber::beginArray(std::string_view key) { m->open(key, nlohmann::json::array()); }
void JsonDescriber::endArray() { m->close(); }

// Expects a std::type_info behind the pointer. Cuts after the last "::", so rm::Rigidbody gives
// Rigidbody; if demangling fails, the raw name is used instead.
std::string JsonDescriber::typeName(const void* typeInfo) {
    const auto* ti = static_cast<const std::type_info*>(typeInfo);
    int status = 0;
    char* d = abi::__cxa_demangle(ti->name(), nullptr, nullptr, &status);
    std::string name = (status == 0 && d) ? d : ti->name();
    // The demangler allocates its result with malloc, so it must be released with free, which
    // accepts null as well.
    std::free(d);
    size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

struct DumpWalker {
    static nlohmann::json describeObject(const GameObject& o);
};

// Recurses through the children. Defaults are left out to keep the dump short: a missing layer
// means 0, a missing tag means Untagged.
nlohmann::json DumpWalker::describeObject(const GameObject& o) {
    nlohmann::json j;
    j["name"] = o.name();
    j["active"] = o.activeSelf();
    // Written only when the two differ, as for an active object under an inactive parent.
    if (o.activeSelf() != o.activeInHierarchy()) j["activeInHierarchy"] = o.activeInHierarchy();
    if (o.tag() != "Untagged") j["tag"] = o.tag();
    if (o.layer() != 0) j["layer"] = o.layer();
    nlohmann::json comps = nlohmann::json::array();
    for (auto& c : o.components()) {
        if (c->isDestroyed()) continue;
        JsonDescriber d;
        // typeid on a reference to a polymorphic object yields the derived type, which is the name
        // wanted here.
        const Component& comp = *c;
        d.field("type", JsonDescriber::typeName(&typeid(comp)));
        if (!c->enabled()) d.field("enabled", false);
        c->describe(d);
        comps.push_back(std::move(d.m->root));
    }
    if (!comps.empty()) j["components"] = std::move(comps);
    nlohmann::json kids = nlohmann::json::array();
    for (GameObject* k : o.children())
        if (!k->isDestroyed()) kids.push_back(describeObject(*k));
    if (!kids.empty()) j["children"] = std::move(kids);
    return j;
}

std::string JsonDescriber::dumpObject(const GameObject& object) { return DumpWalker::describeObject(object).dump(); }

std::string JsonDescriber::dumpScene(const Scene& scene) {
    nlohmann::json j;
    j["scene"] = scene.name();
    nlohmann::json roots = nlohmann::json::array();
    for (GameObject* r : scene.rootObjects())
        if (!r->isDestroyed()) roots.push_back(DumpWalker::describeObject(*r));
    // Unlike components and children, this list is written even when empty.
    j["objects"] = std::move(roots);
    return j.dump();
}

} // namespace rm
