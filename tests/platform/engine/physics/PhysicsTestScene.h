/*
 * Gives the physics tests a fixture that places colliders, a component that records contact calls
 * as text, and helpers that make short strings to compare. A test typically builds shapes, adds a
 * ContactLog that writes into a vector it owns, steps the engine and compares runs() of that
 * vector with a pattern. The log holds only a reference, so the vector has to stay alive for as
 * long as calls can arrive.
 */
#pragma once
// A headless engine with a physics world attached and a few builders for
// the shapes the physics tests keep placing.

#include "harness/TestEngine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rm::test {

class PhysicsTestScene : public ::testing::Test {
protected:
    TestEngine t;
    PhysicsWorld world;  // declared after the engine: it goes first, and its colliders let go

    PhysicsTestScene() {
        // The world is attached before the scene is loaded, so it is in place before a test
        // creates its first collider.
        world.attach(t.engine());
        t.loadScene("physics", [](SceneBuild&) {});
    }

    GameObject* object(const std::string& name, const Vec3& pos, int layer = 0) {
        GameObject* o = t->createObject(name);
        o->transform().setPosition(pos);
        o->setLayer(layer);
        return o;
    }
    BoxCollider* box(const std::string& name, const Vec3& pos, const Vec3& size, int layer = 0) {
        // Position and layer are set before the collider is added, so it starts out with both in
        // their final state.
        GameObject* o = object(name, pos, layer);
        auto* b = o->addComponent<BoxCollider>();
        b->setSize(size);
        return b;
    }
    SphereCollider* sphere(const std::string& name, const Vec3& pos, float radius, int layer = 0) {
        GameObject* o = object(name, pos, layer);
        auto* s = o->addComponent<SphereCollider>();
        s->setRadius(radius);
        return s;
    }
    // A static floor whose top is y = 0.
    BoxCollider* ground(float half = 50.0f) { return box("Ground", {0, -0.5f, 0}, {2 * half, 1, 2 * half}); }
};

// Collects trigger and collision calls as "kind:other" lines.
class ContactLog : public Component {
public:
    explicit ContactLog(std::vector<std::string>& out) : out(out) {}
    void onTriggerEnter(const Contact& c) override { add("enter", c); }
    void onTriggerStay(const Contact& c) override { add("stay", c); }
    void onTriggerExit(const Contact& c) override { add("exit", c); }
    void onCollisionEnter(const Contact& c) override {
        add("hit", c);
        // A copy of the newest collision, for tests that need its vectors; trigger calls leave it
        // unchanged.
        last = c;
    }
    std::vector<std::string>& out;
    Contact last;

private:
    void add(const char* kind, const Contact& c) {
        // A contact without a partner is written as "?" rather than read through a null pointer.
        out.push_back(std::string(kind) + ":" + (c.other ? c.other->name() : "?"));
    }
};

// Flattens describe() into "key=value" words.
class FlatDescriber : public Describer {
public:
    std::string text;
    void field(std::string_view k, int v) override { put(k, std::to_string(v)); }
    void field(std::string_view k, double v) override {
        char buf[32];
        // %g drops trailing zeros, so a height of 1.0 reads as "height=1", and expected strings
        // must be written that way.
        std::snprintf(buf, sizeof buf, "%g", v);
        put(k, buf);
    }
    void field(std::string_view k, bool v) override { put(k, v ? "true" : "false"); }
    void field(std::string_view k, std::string_view v) override { put(k, std::string(v)); }
    void beginObject(std::string_view k) override { prefix = std::string(k) + "."; }
    void endObject() override { prefix.clear(); }
    void beginArray(std::string_view k) override { prefix = std::string(k) + "."; }
    void endArray() override { prefix.clear(); }

private:
    // Name of the object or array last opened, followed by a dot; put() sets it before each key
    // until the end call clears it.
    std::string prefix;
    void put(std::string_view k, const std::string& v) {
        text += (text.empty() ? "" : " ") + prefix + std::string(k) + "=" + v;
    }
};

// Collapses runs of equal lines: "stay:A x3".
inline std::string runs(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size();) {
        size_t j = i;
        while (j < lines.size() && lines[j] == lines[i]) ++j;
        // A star marks a run of two or more without its length: enter, stay, stay, exit becomes
        // "enter stay* exit". Patterns therefore hold without knowing the exact number of steps.
        s += (s.empty() ? "" : " ") + lines[i] + (j - i > 1 ? "*" : "");
        i = j;
    }
    return s;
}

} // namespace rm::test
