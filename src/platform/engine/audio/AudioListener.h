#pragma once
// The ears of the scene, usually on the camera: the sound of every placed
// source is heard from this object's position and facing. With several
// enabled, the one enabled last hears; with none, the world origin does.
//
// The global volume and the pause of all sound (window focus lost) belong
// to the engine's audio, not to any one listener, and live on for the whole
// run across scene loads. They do nothing without an AudioSystem (volume
// then reads 1).

#include "platform/engine/core/Component.h"

namespace rm {

class AudioSystem;
class Engine;

class AudioListener : public Component {
public:
    ~AudioListener() override;

    static void setVolume(Engine& engine, float volume);
    static float volume(Engine& engine);
    static void setPause(Engine& engine, bool paused);
    static bool pause(Engine& engine);

    void onEnable() override;
    void onDisable() override;
    void describe(Describer& d) const override;

private:
    friend class AudioSystem;
    AudioSystem* m_system = nullptr;
    void detach();
};

} // namespace rm
