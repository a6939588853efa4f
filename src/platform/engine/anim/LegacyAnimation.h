#pragma once
// The legacy animation player: named keyed clips on one object.
//
// Weapons read clip lengths for their fire rate and reload timing and ask
// `isPlaying` to gate the next shot, so playing state runs on game time
// (scaled) and a clip stops exactly when its length / speed has passed.
// Each late update the playing clips are advanced and their blended offsets
// laid on the object and the children their tracks name; clip events send
// their message to this object. See ClipPlayer for play and fade rules.

#include "platform/engine/anim/ClipPlayer.h"
#include "platform/engine/anim/OffsetApplier.h"
#include "platform/engine/core/Component.h"

#include <string>
#include <string_view>

namespace rm {

class LegacyAnimation : public Component {
public:
    // Played on start when playAutomatically is set.
    std::string defaultClipName;
    bool playAutomatically = true;

    void addClip(AnimationClip clip);
    // Adds the clip and makes it the default one.
    void addDefaultClip(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const { return m_player.clip(name); }
    const AnimationClip* defaultClip() const { return m_player.clip(defaultClipName); }
    bool hasClip(std::string_view name) const { return m_player.hasClip(name); }

    float length(std::string_view name) const { return m_player.length(name); }
    float speed(std::string_view name) const { return m_player.speed(name); }
    void setSpeed(std::string_view name, float speed) { m_player.setSpeed(name, speed); }
    float time(std::string_view name) const { return m_player.time(name); }
    void setTime(std::string_view name, float seconds) { m_player.setTime(name, seconds); }

    // The default clip; false when there is none.
    bool play();
    // False (logged once) for an unknown clip.
    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    void rewind(std::string_view name) { m_player.rewind(name); }
    void stop();
    void stop(std::string_view name);
    bool isPlaying() const { return m_player.isPlaying(); }
    bool isPlaying(std::string_view name) const { return m_player.isPlaying(name); }
    const std::string& currentClip() const { return m_player.currentClip(); }

    // A vector track's current value (camera and weapon offsets driven by a clip).
    Vec3 animatedVector(std::string_view name, Vec3 def = Vec3(0.0f)) const { return m_applied.vector(name, def); }

    // Advances by `dt` seconds and poses at once; the late update calls it with the game delta.
    void evaluate(float dt);

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;
    void describe(Describer& d) const override;

private:
    bool known(std::string_view name) const;

    ClipPlayer m_player;
    OffsetApplier m_applied;
    OffsetBlend m_blend;
};

} // namespace rm
