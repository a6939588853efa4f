/*
 * Joins a ClipPlayer to its game object. Each late update advances the clips, samples them into a
 * blend, lays the blend on the transforms and then sends the fired events as messages. Requests to
 * play or fade check the clip name first, so an unknown name is logged and refused before it
 * reaches the player.
 */
#include "platform/engine/anim/LegacyAnimation.h"

#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace rm {

void LegacyAnimation::addClip(AnimationClip clip) {
    m_player.addClip(std::move(clip));
}

void LegacyAnimation::addDefaultClip(AnimationClip clip) {
    // The name has to be copied before the clip is moved away below.
    defaultClipName = clip.name;
    m_player.addClip(std::move(clip));
}

bool LegacyAnimation::known(std::string_view name) const {
    if (m_player.hasClip(name))
        return true;
    const std::string owner = attached() ? gameObject().path() : std::string("?");
    // The key joins owner path and clip name, so each such pair gets its own warning.
    Log::once(LogLevel::Warning, "legacy-clip:" + owner + ":" + std::string(name),
              "animation on '" + owner + "': no clip named '" + std::string(name) + "'");
    return false;
}

bool LegacyAnimation::play() {
    if (defaultClipName.empty())
        return false;
    return play(defaultClipName);
}

bool LegacyAnimation::play(std::string_view name) {
    return known(name) && m_player.play(name);
}

bool LegacyAnimation::crossFade(std::string_view name, float fadeLength) {
    return known(name) && m_player.crossFade(name, fadeLength);
}

void LegacyAnimation::stop() {
    m_player.stop();
    // Takes the offsets off at once instead of waiting for the next evaluation.
    m_applied.clear();
}

void LegacyAnimation::stop(std::string_view name) {
    m_player.stop(name);
    // The others keep playing; the next evaluation re-poses from them.
}

void LegacyAnimation::start() {
    if (playAutomatically && !defaultClipName.empty())
        play(defaultClipName);
}

void LegacyAnimation::evaluate(float dt) {
    m_player.advance(dt);
    // Sampling follows the advance so that the pose matches the new clip times. Messages go out
    // last, so a handler finds the object already posed.
    m_player.sample(m_blend);
    m_applied.apply(gameObject(), m_blend);
    // Copy: a handler may play another clip, which clears the list.
    const std::vector<std::string> fired = m_player.firedEvents();
    for (const auto& message : fired)
        gameObject().sendMessage(message);
}

void LegacyAnimation::lateUpdate() {
    evaluate(engine().time().deltaTime());
}

void LegacyAnimation::onDestroy() {
    // Without this, targets that outlive the component would keep their last offsets.
    m_applied.clear();
}

void LegacyAnimation::describe(Describer& d) const {
    d.field("clip", std::string_view(m_player.currentClip()));
    d.field("playing", m_player.isPlaying());
    if (!m_player.currentClip().empty()) {
        d.field("time", m_player.time(m_player.currentClip()));
        d.field("length", m_player.length(m_player.currentClip()));
        d.field("speed", m_player.speed(m_player.currentClip()));
    }
}

} // namespace rm
