#pragma once
// The running side of a legacy animation player, apart from any scene object.
//
// Holds named clips, each with its own time, speed and weight. `play` stops
// every other clip; playing a clip that already plays keeps its time (use
// `rewind` to restart). `crossFade` fades the named clip in and the others
// out over the fade length. A one-shot clip stops when its time passes its
// length (a 0.5 s clip at speed 2 stops after 0.25 s) and holds its end pose
// until another clip plays or `stop` is called; `stop` drops every offset,
// so the transforms return to where they would be without the clip.

#include "platform/engine/anim/AnimationClip.h"
#include "platform/engine/anim/OffsetBlend.h"

#include <string>
#include <string_view>
#include <vector>

namespace rm {

class ClipPlayer {
public:
    // Replaces a clip of the same name (keeping its speed).
    void addClip(AnimationClip clip);
    bool removeClip(std::string_view name);
    bool hasClip(std::string_view name) const { return indexOf(name) >= 0; }
    const AnimationClip* clip(std::string_view name) const;
    size_t clipCount() const { return m_states.size(); }
    const AnimationClip& clipAt(size_t i) const { return m_states[i].clip; }

    // Length in seconds at speed 1; 0 for an unknown clip.
    float length(std::string_view name) const;
    float speed(std::string_view name) const;
    void setSpeed(std::string_view name, float speed);
    float time(std::string_view name) const;
    void setTime(std::string_view name, float seconds);
    float weight(std::string_view name) const;

    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeLength);
    void rewind(std::string_view name);
    void stop();
    void stop(std::string_view name);

    bool isPlaying() const;
    bool isPlaying(std::string_view name) const;
    // The clip last started by play or crossFade; empty when none.
    const std::string& currentClip() const;

    void advance(float dt);
    const std::vector<std::string>& firedEvents() const { return m_fired; }
    void sample(OffsetBlend& out) const;

private:
    struct State {
        AnimationClip clip;
        float time = 0.0f;
        float speed = 1.0f;
        float weight = 0.0f;
        float targetWeight = 0.0f;
        float fadeRate = 0.0f; // weight per second; 0 means no fade under way
        bool playing = false;
        bool holding = false; // ended one-shot still showing its last pose
        bool justStarted = false;
    };

    int indexOf(std::string_view name) const;
    void start(State& s);
    void collectEvents(const State& s, float from, float to, bool inclusive);

    std::vector<State> m_states;
    std::vector<std::string> m_fired;
    int m_current = -1;
};

} // namespace rm
