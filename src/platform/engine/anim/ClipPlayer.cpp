/*
 * Keeps a list of named clip states and moves them through time. Calls such as play, crossFade and
 * stop set times, flags and weights; advance then moves the playing clips, gathers the events they
 * pass and steps the fades, and sample adds the visible clips to a blend. A frame therefore calls
 * advance before sample, and the fired list holds only what the last advance passed. Clips are
 * found by a linear search on their name, and m_current is an index into the same list, so removal
 * has to keep it in step.
 */
#include "platform/engine/anim/ClipPlayer.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

// A static empty string lets currentClip return a reference even when there is no clip.
const std::string kEmpty;
// Float time adds up short of a clip's end by a hair; close enough is the end.
constexpr float kEndSlack = 1e-5f;
constexpr int kMaxEventLoops = 8;

} // namespace

int ClipPlayer::indexOf(std::string_view name) const {
    for (size_t i = 0; i < m_states.size(); ++i)
        if (m_states[i].clip.name == name)
            return int(i);
    return -1;
}

void ClipPlayer::addClip(AnimationClip clip) {
    clip.sortKeys();
    const int i = indexOf(clip.name);
    if (i >= 0) {
        State& s = m_states[size_t(i)];
        s.clip = std::move(clip);
        // The state keeps its weight and play flags too, so its time must fit the new clip: 0.8 s
        // into a clip replaced by one of 0.5 s becomes 0.5.
        s.time = std::clamp(s.time, 0.0f, std::max(0.0f, s.clip.length));
        return;
    }
    State s;
    s.clip = std::move(clip);
    m_states.push_back(std::move(s));
}

bool ClipPlayer::removeClip(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0)
        return false;
    m_states.erase(m_states.begin() + i);
    // Erasing shifts later states down by one. With current clip 3, removing 1 makes it 2, while
    // removing 3 itself leaves no current clip.
    if (m_current == i)
        m_current = -1;
    else if (m_current > i)
        --m_current;
    return true;
}

const AnimationClip* ClipPlayer::clip(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? nullptr : &m_states[size_t(i)].clip;
}

float ClipPlayer::length(std::string_view name) const {
    const auto* c = clip(name);
    return c ? std::max(0.0f, c->length) : 0.0f;
}

float ClipPlayer::speed(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? 0.0f : m_states[size_t(i)].speed;
}

void ClipPlayer::setSpeed(std::string_view name, float speed) {
    const int i = indexOf(name);
    if (i >= 0)
        m_states[size_t(i)].speed = speed;
}

float ClipPlayer::time(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? 0.0f : m_states[size_t(i)].time;
}

void ClipPlayer::setTime(std::string_view name, float seconds) {
    const int i = indexOf(name);
    if (i >= 0)
        m_states[size_t(i)].time = std::clamp(seconds, 0.0f, std::max(0.0f, m_states[size_t(i)].clip.length));
}

float ClipPlayer::weight(std::string_view name) const {
    const int i = indexOf(name);
    return i < 0 ? 0.0f : m_states[size_t(i)].weight;
}

// A clip with negative speed starts at its end so that it has its length to run back over. The
// weight is left to the caller, since play wants 1 and crossFade wants 0.
void ClipPlayer::start(State& s) {
    s.time = s.speed < 0.0f ? std::max(0.0f, s.clip.length) : 0.0f;
    s.playing = true;
    s.holding = false;
    s.justStarted = true;
}

bool ClipPlayer::play(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0)
        return false;
    for (size_t k = 0; k < m_states.size(); ++k) {
        State& s = m_states[k];
        if (int(k) == i)
            continue;
        s.playing = s.holding = false;
        s.weight = s.targetWeight = s.fadeRate = 0.0f;
        s.time = 0.0f;
    }
    State& s = m_states[size_t(i)];
    // A clip holding its end pose is not playing, so it starts over here.
    if (!s.playing)
        start(s);
    s.weight = s.targetWeight = 1.0f;
    s.fadeRate = 0.0f;
    m_current = i;
    return true;
}

bool ClipPlayer::crossFade(std::string_view name, float fadeLength) {
    // The negated test also sends NaN to play, and it keeps zero out of the division below.
    if (!(fadeLength > 0.0f))
        return play(name);
    const int i = indexOf(name);
    if (i < 0)
        return false;
    const float rate = 1.0f / fadeLength;
    for (size_t k = 0; k < m_states.size(); ++k) {
        State& s = m_states[k];
        // A held end pose still shows, so it fades out like a playing clip; idle clips have
        // nothing to fade.
        if (int(k) == i || !(s.playing || s.holding))
            continue;
        s.targetWeight = 0.0f;
        s.fadeRate = rate;
    }
    State& s = m_states[size_t(i)];
    // A clip that still plays, even while fading out, keeps its time and weight and rises from
    // there. Resetting the weight would make the pose jump.
    if (!s.playing) {
        start(s);
        s.weight = 0.0f;
    }
    s.targetWeight = 1.0f;
    // A fade length of 0.25 s gives a rate of 4 per second, so a clip already at weight 0.5
    // reaches 1 in 0.125 s.
    s.fadeRate = rate;
    m_current = i;
    return true;
}

void ClipPlayer::rewind(std::string_view name) {
    const int i = indexOf(name);
    if (i >= 0) {
        State& s = m_states[size_t(i)];
        s.time = s.speed < 0.0f ? std::max(0.0f, s.clip.length) : 0.0f;
        s.justStarted = s.playing;
    }
}

void ClipPlayer::stop() {
    for (auto& s : m_states) {
        s.playing = s.holding = false;
        s.weight = s.targetWeight = s.fadeRate = 0.0f;
        s.time = 0.0f;
    }
}

void ClipPlayer::stop(std::string_view name) {
    const int i = indexOf(name);
    if (i < 0)
        return;
    State& s = m_states[size_t(i)];
    s.playing = s.holding = false;
    s.weight = s.targetWeight = s.fadeRate = 0.0f;
    s.time = 0.0f;
}

bool ClipPlayer::isPlaying() const {
    return std::any_of(m_states.begin(), m_states.end(), [](const State& s) { return s.playing; });
}

bool ClipPlayer::isPlaying(std::string_view name) const {
    const int i = indexOf(name);
    return i >= 0 && m_states[size_t(i)].playing;
}

const std::string& ClipPlayer::currentClip() const {
    // Stopping leaves m_current alone, so a stopped clip is still named here. The reference points
    // into m_states and may dangle once clips are added or removed.
    return m_current >= 0 ? m_states[size_t(m_current)].clip.name : kEmpty;
}

// The range leaves out its low end unless inclusive is set. Playing forward, an event at 0.2 fires
// in the step from 0.1 to 0.2 and not again from 0.2 to 0.3; a fresh start sets inclusive so that
// an event at time 0 is not lost.
void ClipPlayer::collectEvents(const State& s, float from, float to, bool inclusive) {
    const float len = s.clip.length;
    if (s.clip.events.empty() || from == to)
        return;
    const float lo = std::min(from, to);
    const float hi = std::max(from, to);
    for (const auto& e : s.clip.events) {
        if (s.clip.wrap == ClipWrap::Once || !(len > 0.0f)) {
            if ((inclusive ? e.time >= lo : e.time > lo) && e.time <= hi)
                m_fired.push_back(e.message);
            continue;
        }
        // Finds the first repeat of the event at or after lo. With length 1, an event at 0.2 and a
        // step from 0.9 to 2.3, first is 1, so the repeats at 1.2 and 2.2 fire and 3.2 ends the
        // loop.
        const float first = std::ceil((lo - e.time) / len);
        for (int k = 0; k < kMaxEventLoops; ++k) {
            const float when = e.time + (first + float(k)) * len;
            if (when > hi)
                break;
            if (when > lo || (inclusive && when >= lo))
                m_fired.push_back(e.message);
        }
    }
}

void ClipPlayer::advance(float dt) {
    m_fired.clear();
    // Refuses negative and NaN steps. The list is cleared before this, so old messages are not
    // seen twice.
    if (!(dt >= 0.0f))
        return;
    for (auto& s : m_states) {
        if (s.playing) {
            const float len = std::max(0.0f, s.clip.length);
            const float before = s.time;
            float after = before + dt * s.speed;
            if (s.clip.wrap == ClipWrap::Loop && len > 0.0f) {
                // Events need the time before it wraps, or the step over the seam would be lost:
                // from 0.9 by 0.3 in a 1 s clip, the range is 0.9 to 1.2 and the time then becomes
                // 0.2.
                collectEvents(s, before, after, s.justStarted);
                after = std::fmod(after, len);
                // fmod keeps the sign of its input, so a clip running backwards to -0.2 in a 1 s
                // loop lands on 0.8.
                if (after < 0.0f)
                    after += len;
                s.time = after;
            } else if (s.speed >= 0.0f && after >= len - kEndSlack) {
                // The range runs to the exact end, so an event placed there fires even when the
                // step stops within the slack or far beyond.
                collectEvents(s, before, len, s.justStarted);
                s.time = len;
                s.playing = false;
                s.holding = true;
            } else if (s.speed < 0.0f && after <= kEndSlack) {
                collectEvents(s, before, 0.0f, s.justStarted);
                s.time = 0.0f;
                s.playing = false;
                s.holding = true;
            } else {
                collectEvents(s, before, after, s.justStarted);
                s.time = after;
            }
            s.justStarted = false;
        }
        // This stands outside the playing block so that a held pose can fade as well. The min and
        // max below land exactly on the target, which lets the equality test end the fade.
        if (s.fadeRate > 0.0f) {
            const float stepW = s.fadeRate * dt;
            if (s.weight < s.targetWeight)
                s.weight = std::min(s.targetWeight, s.weight + stepW);
            else
                s.weight = std::max(s.targetWeight, s.weight - stepW);
            if (s.weight == s.targetWeight) {
                s.fadeRate = 0.0f;
                // Only a fade that ends at zero stops the clip; one that ends at full weight
                // leaves it running.
                if (s.weight <= 0.0f) {
                    s.playing = s.holding = false;
                    s.time = 0.0f;
                }
            }
        }
    }
}

void ClipPlayer::sample(OffsetBlend& out) const {
    out.clear();
    for (const auto& s : m_states)
        if ((s.playing || s.holding) && s.weight > 0.0f)
            out.addClip(s.clip, s.time, s.weight);
}

} // namespace rm
