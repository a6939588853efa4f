#pragma once
// Small particle effects simulated on game time (they freeze with the
// game): muzzle smoke, sparks, dust, blood, explosions, spent-case glints,
// fire. Particles live in world space, so smoke stays where the shot was.
// A preset gives the look; emit() adds a burst, play() starts the
// continuous emission. The quality preset's budget caps what is drawn.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Random.h"
#include "platform/engine/render/RenderTypes.h"

#include <vector>

namespace rm {

class RenderSystem;

enum class ParticleKind { MuzzleSmoke, Sparks, Dust, Blood, Explosion, CaseGlint, Fire };

struct ParticleSettings {
    float lifetime = 1.0f;
    float lifetimeJitter = 0.3f;  // share of the lifetime, random either way
    float startSize = 0.1f, endSize = 0.3f;
    Rgba startColor{1.0f}, endColor{1.0f, 1.0f, 1.0f, 0.0f};
    float speed = 1.0f, speedJitter = 0.5f;
    float spread = 30.0f;  // cone half-angle about +Z, degrees (180 = all round)
    Vec3 gravity{0.0f};
    float drag = 0.0f;     // per second
    float rate = 0.0f;     // per second while playing
    int burst = 10;        // emitted by emit() with no count
    BlendMode blend = BlendMode::Alpha;
    int maxParticles = 256;

    static ParticleSettings preset(ParticleKind kind);
};

class ParticleSystem : public Component {
public:
    ParticleSettings settings;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleKind kind) : settings(ParticleSettings::preset(kind)) {}
    explicit ParticleSystem(ParticleSettings s) : settings(s) {}
    ~ParticleSystem() override;

    void emit();
    void emit(int count);
    void play() { m_playing = true; }
    void stop() { m_playing = false; }
    bool isPlaying() const { return m_playing; }
    int aliveCount() const { return int(m_live.size()); }
    uint32_t handle() const { return m_handle; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void describe(Describer& d) const override;

    void sync();
    void detachSystem();

private:
    struct Live {
        Vec3 position, velocity;
        float age, life;
    };
    std::vector<Live> m_live;
    Random m_random{0x5eed};
    bool m_playing = false;
    float m_carry = 0.0f;
    RenderSystem* m_system = nullptr;
    uint32_t m_handle = 0;
};

} // namespace rm
