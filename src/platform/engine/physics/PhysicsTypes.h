#pragma once
// The small value types of the physics server: body handles, definitions,
// query results and the events a step buffers.
//
// A BodyId is an index plus a generation. Zero is null; destroying a body
// bumps its slot's generation, so a handle kept past the body's death reads
// as invalid instead of reaching whatever body reuses the slot.

#include "platform/engine/core/Math.h"
#include "platform/engine/core/Layers.h"

#include <cstdint>
#include <vector>

namespace rm {

class PhysicsBodyListener;

struct BodyId {
    uint32_t index1 = 0;      // slot index + 1; 0 is null
    uint32_t generation = 0;
    explicit operator bool() const { return index1 != 0; }
    friend bool operator==(const BodyId&, const BodyId&) = default;
};

inline constexpr uint32_t kAllLayers = 0xffffffffu;
inline constexpr uint32_t layerBit(int layer) { return (layer >= 0 && layer < kLayerCount) ? (1u << layer) : 0u; }

enum class BodyType { Static, Kinematic, Dynamic };

// How addForce reads its vector: a force over the step (N), an impulse
// (N s), a velocity change (m/s, mass ignored), an acceleration (m/s^2).
enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

// Whether a query sees trigger volumes. Queries ignore them by default.
enum class QueryTriggers { Ignore, Collide };

enum class ShapeKind { Box, Sphere, Capsule, Mesh };

// Sizes are in world units (the caller has applied its scale).
struct ShapeDef {
    ShapeKind kind = ShapeKind::Box;
    Vec3 halfExtents{0.5f};       // box
    float radius = 0.5f;          // sphere, capsule
    float height = 2.0f;          // capsule, end to end including the caps
    int axis = 1;                 // capsule: 0 x, 1 y, 2 z
    Vec3 center{0.0f};            // offset from the body's pose, in its local axes
    std::vector<Vec3> vertices;   // mesh (static or kinematic only)
    std::vector<uint32_t> indices;
};

struct BodyDef {
    BodyType type = BodyType::Static;
    ShapeDef shape;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float mass = 1.0f;            // dynamic only
    bool isTrigger = false;
    int layer = 0;
    bool useGravity = true;
    bool freezeRotation = false;
    float linearDamping = 0.0f;
    float angularDamping = 0.05f;
    float friction = 0.6f;
    float restitution = 0.0f;
    Vec3 linearVelocity{0.0f};
    Vec3 angularVelocity{0.0f};
    PhysicsBodyListener* listener = nullptr;  // told about steps and events; may be null
};

struct RayHit {
    BodyId body;
    PhysicsBodyListener* listener = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    float distance = 0.0f;
};

struct OverlapHit {
    BodyId body;
    PhysicsBodyListener* listener = nullptr;
};

struct SweepHit {
    BodyId body;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};   // faces the swept shape
    float fraction = 1.0f;
};

// How far a query shape sits inside a body, and which way pushes it out.
struct Penetration {
    BodyId body;
    Vec3 normal{0.0f};   // out of the body, toward the query shape
    float depth = 0.0f;  // > 0
};

enum class PhysicsEventType { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter };

// As seen from `self`: the normal points toward self, relativeVelocity is
// the other body's velocity minus self's, taken before the step resolved
// the contact.
struct PhysicsEvent {
    PhysicsEventType type = PhysicsEventType::TriggerEnter;
    BodyId self;
    BodyId other;
    PhysicsBodyListener* otherListener = nullptr;
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Vec3 relativeVelocity{0.0f};
};

} // namespace rm
