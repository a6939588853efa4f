/*
 * Runs a controller's states for one animator: it holds the parameter values and, per layer, the
 * current state, an optional next state and the fade between them. A call to advance moves the
 * times, collects the clip events passed on the way and looks for a transition to take; sample
 * then turns times and fades into blended offsets. Layers share one parameter list, so a trigger
 * used up by a lower layer is already clear when a higher one is tested in the same step. Times
 * are normalised, with 1 as one full pass, and loops keep counting beyond it.
 */
#include "platform/engine/anim/AnimatorMachine.h"

#include "platform/engine/anim/CriticalDamper.h"
#include "platform/engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace rm {

namespace {

// The name and tag getters return references, so their empty result needs a string that outlives
// the call.
const std::string kEmpty;

const char* typeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

bool isFlag(AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
}

// Normalised time as shown: wrapped for loops, clamped for one-shots.
float shown(const AnimatorStateDef* s, double t) {
    if (!s)
        return 0.0f;
    if (s->loop) {
        // 2.25 shows as 0.25 and, when playing backwards, -0.25 as 0.75. A tiny negative time can
        // round up to exactly 1, which is mapped to 0.
        const double f = t - std::floor(t);
        return float(f >= 1.0 ? 0.0 : f);
    }
    return float(std::clamp(t, 0.0, 1.0));
}

// Seconds into the clip for sampling.
float clipSeconds(const AnimatorStateDef& s, double t) {
    const float len = s.effectiveLength();
    // Scaled by the state's length, not the clip's: a 2 second clip in a state of 1 second shows
    // its first half and is not sped up.
    return shown(&s, t) * len;
}

// Bounds the firings of one event in one step; a huge step over a very short loop drops the ones
// beyond it.
constexpr int kMaxEventLoops = 8;
// Frame deltas add up a hair short of a fade's length; that close is done.
constexpr float kFadeSlack = 1e-5f;

} // namespace

AnimatorMachine::AnimatorMachine() {
    setController(nullptr);
}

void AnimatorMachine::setController(std::shared_ptr<const AnimatorController> controller) {
    m_controller = std::move(controller);
    // Values written before this point are lost, including parameters that writes had created on
    // the fly.
    m_parameters.clear();
    m_layers.clear();
    m_fired.clear();
    if (!m_controller) {
        m_layers.push_back(Layer{});
        return;
    }
    for (const auto& p : m_controller->parameters()) {
        Parameter v;
        v.name = p.name;
        v.type = p.type;
        v.floatValue = p.defaultFloat;
        v.intValue = p.defaultInt;
        v.boolValue = p.type == AnimatorParameterType::Bool && p.defaultBool;
        m_parameters.push_back(std::move(v));
    }
    for (const auto& def : m_controller->layers()) {
        Layer l;
        l.weight = def.weight;
        if (!def.states.empty()) {
            // An unknown default state falls back to the first one; validate reports it below.
            const int i = def.defaultState.empty() ? 0 : def.indexOf(def.defaultState);
            l.current = i < 0 ? 0 : i;
        }
        m_layers.push_back(l);
    }
    for (const auto& fault : m_controller->validate())
        Log::once(LogLevel::Warning, "animator-controller:" + m_controller->name() + ":" + fault,
                  "animator controller '" + m_controller->name() + "': " + fault);
}

int AnimatorMachine::indexOf(std::string_view name) const {
    for (size_t i = 0; i < m_parameters.size(); ++i)
        if (m_parameters[i].name == name)
            return int(i);
    return -1;
}

AnimatorMachine::Parameter* AnimatorMachine::writable(std::string_view name, AnimatorParameterType type) {
    const int i = indexOf(name);
    // Writing an unknown name creates the parameter, so values can be set without a controller.
    // Reads don't do this; they return zero or false. The returned pointer is good until the next
    // parameter is added.
    if (i < 0) {
        Parameter p;
        p.name = std::string(name);
        p.type = type;
        m_parameters.push_back(std::move(p));
        return &m_parameters.back();
    }
    Parameter& p = m_parameters[size_t(i)];
    // Bool and trigger share boolValue, so either setter works on either kind. Other mismatches
    // are refused, not converted: setInteger on a float leaves it alone, although getInteger on a
    // float of 2.9 reads 2.
    const bool compatible = p.type == type || (isFlag(p.type) && isFlag(type));
    if (!compatible) {
        Log::once(LogLevel::Warning, "animator-type:" + m_owner + ":" + p.name,
                  "animator '" + m_owner + "': parameter '" + p.name + "' is a " + typeName(p.type) + ", not a " +
                      typeName(type) + "; write ignored");
        return nullptr;
    }
    return &p;
}

void AnimatorMachine::setFloat(std::string_view name, float value) {
    if (auto* p = writable(name, AnimatorParameterType::Float)) {
        p->floatValue = value;
        // A direct write ends any damping under way, so the next damped write starts from rest.
        p->dampVelocity = 0.0f;
    }
}

void AnimatorMachine::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (auto* p = writable(name, AnimatorParameterType::Float))
        p->floatValue = CriticalDamper::step(p->floatValue, value, p->dampVelocity, dampTime, deltaTime);
}

float AnimatorMachine::getFloat(std::string_view name) const {
    const int i = indexOf(name);
    if (i < 0)
        return 0.0f;
    const Parameter& p = m_parameters[size_t(i)];
    switch (p.type) {
        case AnimatorParameterType::Float:
            return p.floatValue;
        case AnimatorParameterType::Int:
            return float(p.intValue);
        default:
            return p.boolValue ? 1.0f : 0.0f;
    }
}

void AnimatorMachine::setInteger(std::string_view name, int value) {
    if (auto* p = writable(name, AnimatorParameterType::Int))
        p->intValue = value;
}

int AnimatorMachine::getInteger(std::string_view name) const {
    const int i = indexOf(name);
    if (i < 0)
        return 0;
    const Parameter& p = m_parameters[size_t(i)];
    switch (p.type) {
        case AnimatorParameterType::Int:
            return p.intValue;
        case AnimatorParameterType::Float:
            return int(p.floatValue);
        default:
            return p.boolValue ? 1 : 0;
    }
}

void AnimatorMachine::setBool(std::string_view name, bool value) {
    if (auto* p = writable(name, AnimatorParameterType::Bool))
        p->boolValue = value;
}

bool AnimatorMachine::getBool(std::string_view name) const {
    const int i = indexOf(name);
    if (i < 0)
        return false;
    const Parameter& p = m_parameters[size_t(i)];
    switch (p.type) {
        case AnimatorParameterType::Int:
            return p.intValue != 0;
        case AnimatorParameterType::Float:
            return p.floatValue != 0.0f;
        default:
            return p.boolValue;
    }
}

void AnimatorMachine::setTrigger(std::string_view name) {
    if (auto* p = writable(name, AnimatorParameterType::Trigger))
        p->boolValue = true;
}

void AnimatorMachine::resetTrigger(std::string_view name) {
    if (auto* p = writable(name, AnimatorParameterType::Trigger))
        p->boolValue = false;
}

const AnimatorLayerDef* AnimatorMachine::layerDef(int layer) const {
    if (!m_controller || layer < 0 || size_t(layer) >= m_controller->layers().size())
        return nullptr;
    return &m_controller->layers()[size_t(layer)];
}

const AnimatorStateDef* AnimatorMachine::stateDef(int layer, int state) const {
    const auto* l = layerDef(layer);
    if (!l || state < 0 || size_t(state) >= l->states.size())
        return nullptr;
    return &l->states[size_t(state)];
}

float AnimatorMachine::layerWeight(int layer) const {
    return validLayer(layer) ? m_layers[size_t(layer)].weight : 0.0f;
}

void AnimatorMachine::setLayerWeight(int layer, float weight) {
    if (validLayer(layer))
        m_layers[size_t(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

bool AnimatorMachine::layerIkPass(int layer) const {
    const auto* l = layerDef(layer);
    // Without a controller there is one layer, and its IK pass still runs.
    return l ? l->ikPass : layer == 0;
}

bool AnimatorMachine::play(std::string_view state, int layer, float normalizedTime) {
    const auto* l = layerDef(layer);
    const int i = l ? l->indexOf(state) : -1;
    if (i < 0) {
        Log::once(
            LogLevel::Warning, "animator-play:" + m_owner + ":" + std::to_string(layer) + ":" + std::string(state),
            "animator '" + m_owner + "': no state '" + std::string(state) + "' on layer " + std::to_string(layer));
        return false;
    }
    Layer& rt = m_layers[size_t(layer)];
    rt.current = i;
    rt.time = std::max(0.0, double(normalizedTime));
    // Lets the next step include an event placed exactly at the start time.
    rt.justEntered = true;
    rt.next = -1;
    rt.fadeElapsed = rt.fadeDuration = 0.0f;
    return true;
}

bool AnimatorMachine::crossFade(std::string_view state, float duration, int layer, float normalizedTime) {
    const auto* l = layerDef(layer);
    const int i = l ? l->indexOf(state) : -1;
    if (i < 0)
        return play(state, layer, normalizedTime); // logs the miss
    // The current state isn't compared here: a cross-fade to the state already playing starts it
    // again through a fade.
    startTransition(layer, i, duration, std::max(0.0, double(normalizedTime)));
    return true;
}

const std::string& AnimatorMachine::currentStateName(int layer) const {
    // During a fade this is still the state being left; the next-state getters give the incoming
    // one.
    const auto* s = validLayer(layer) ? stateDef(layer, m_layers[size_t(layer)].current) : nullptr;
    return s ? s->name : kEmpty;
}

const std::string& AnimatorMachine::currentStateTag(int layer) const {
    const auto* s = validLayer(layer) ? stateDef(layer, m_layers[size_t(layer)].current) : nullptr;
    return s ? s->tag : kEmpty;
}

float AnimatorMachine::normalizedTime(int layer) const {
    if (!validLayer(layer))
        return 0.0f;
    const Layer& l = m_layers[size_t(layer)];
    return shown(stateDef(layer, l.current), l.time);
}

double AnimatorMachine::rawNormalizedTime(int layer) const {
    return validLayer(layer) ? m_layers[size_t(layer)].time : 0.0;
}

float AnimatorMachine::stateLength(int layer) const {
    const auto* s = validLayer(layer) ? stateDef(layer, m_layers[size_t(layer)].current) : nullptr;
    return s ? s->effectiveLength() : 0.0f;
}

float AnimatorMachine::stateSpeed(int layer) const {
    const auto* s = validLayer(layer) ? stateDef(layer, m_layers[size_t(layer)].current) : nullptr;
    return s ? s->speed : 0.0f;
}

bool AnimatorMachine::isInTransition(int layer) const {
    return validLayer(layer) && m_layers[size_t(layer)].next >= 0;
}

const std::string& AnimatorMachine::nextStateName(int layer) const {
    const auto* s = validLayer(layer) ? stateDef(layer, m_layers[size_t(layer)].next) : nullptr;
    return s ? s->name : kEmpty;
}

const std::string& AnimatorMachine::nextStateTag(int layer) const {
    const auto* s = validLayer(layer) ? stateDef(layer, m_layers[size_t(layer)].next) : nullptr;
    return s ? s->tag : kEmpty;
}

float AnimatorMachine::nextNormalizedTime(int layer) const {
    if (!isInTransition(layer))
        return 0.0f;
    const Layer& l = m_layers[size_t(layer)];
    return shown(stateDef(layer, l.next), l.nextTime);
}

float AnimatorMachine::transitionProgress(int layer) const {
    if (!isInTransition(layer))
        return 0.0f;
    const Layer& l = m_layers[size_t(layer)];
    return l.fadeDuration > 0.0f ? std::clamp(l.fadeElapsed / l.fadeDuration, 0.0f, 1.0f) : 1.0f;
}

bool AnimatorMachine::conditionsHold(const AnimatorTransition& t) const {
    // All conditions have to hold, so a transition without conditions passes at once. Nothing is
    // changed here; triggers are cleared after a transition has been chosen, and a rejected one
    // leaves them set.
    for (const auto& c : t.conditions) {
        const int i = indexOf(c.parameter);
        if (i < 0)
            return false;
        const Parameter& p = m_parameters[size_t(i)];
        const float value = p.type == AnimatorParameterType::Float ? p.floatValue
                            : p.type == AnimatorParameterType::Int ? float(p.intValue)
                                                                   : (p.boolValue ? 1.0f : 0.0f);
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::If:
                ok = isFlag(p.type) && p.boolValue;
                break;
            case AnimatorConditionMode::IfNot:
                ok = isFlag(p.type) && !p.boolValue;
                break;
            case AnimatorConditionMode::Greater:
                ok = value > c.threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = value < c.threshold;
                break;
            case AnimatorConditionMode::Equals:
                // Thresholds are floats, so they are rounded to the nearest integer first: 2.6
                // compares as 3.
                ok = p.type == AnimatorParameterType::Int && p.intValue == int(std::lround(c.threshold));
                break;
            case AnimatorConditionMode::NotEqual:
                ok = p.type == AnimatorParameterType::Int && p.intValue != int(std::lround(c.threshold));
                break;
        }
        if (!ok)
            return false;
    }
    return true;
}

void AnimatorMachine::consumeTriggers(const AnimatorTransition& t) {
    for (const auto& c : t.conditions) {
        const int i = indexOf(c.parameter);
        if (i >= 0 && m_parameters[size_t(i)].type == AnimatorParameterType::Trigger)
            m_parameters[size_t(i)].boolValue = false;
    }
}

void AnimatorMachine::startTransition(int layer, int to, float duration, double offset) {
    if (!validLayer(layer))
        return;
    Layer& l = m_layers[size_t(layer)];
    if (l.next >= 0) {
        // Interrupted mid-fade: the state being faded in becomes the source.
        l.current = l.next;
        // Cutting a fade from A to B short to reach C drops what is left of A at once: the new
        // fade runs from B at full weight.
        l.time = l.nextTime;
        l.next = -1;
    }
    // A zero, negative or NaN duration is a hard cut, with no fade stored.
    if (!(duration > 0.0f) || l.current < 0) {
        l.current = to;
        l.time = offset;
        l.justEntered = true;
        l.fadeElapsed = l.fadeDuration = 0.0f;
        return;
    }
    l.next = to;
    l.nextTime = offset;
    l.nextJustEntered = true;
    l.fadeDuration = duration;
    l.fadeElapsed = 0.0f;
}

void AnimatorMachine::collectEvents(const AnimatorStateDef& s, double from, double to, bool inclusive) {
    if (!s.clip || s.clip->events.empty() || !(to > from))
        return;
    const double len = s.effectiveLength();
    if (!(len > 0.0))
        return;
    // Spans are open at the start and closed at the end, so an event on the border of two steps
    // isn't fired by both; inclusive closes the start for a state just entered.
    for (const auto& e : s.clip->events) {
        const double at = double(e.time) / len; // normalised
        if (!s.loop) {
            // The cap at 1 leaves out events that lie beyond the end of a one-shot state.
            const double hi = std::min(to, 1.0);
            if ((inclusive ? at >= from : at > from) && at <= hi)
                m_fired.push_back(e.message);
            continue;
        }
        // One firing for every loop whose copy of the event lies in the span.
        const double first = std::ceil(from - at);
        // With an event at 0.25 and a span from 0.9 to 2.3, first is 1: the loop fires for 1.25
        // and 2.25 and stops at 3.25.
        for (int k = 0; k < kMaxEventLoops; ++k) {
            const double when = at + first + k;
            if (when > to)
                break;
            if (when > from || (inclusive && when >= from))
                m_fired.push_back(e.message);
        }
    }
}

void AnimatorMachine::advanceLayer(int index, float dt) {
    Layer& l = m_layers[size_t(index)];
    const auto* def = layerDef(index);
    const auto* cur = stateDef(index, l.current);
    if (!def || !cur)
        return;

    auto step = [&](const AnimatorStateDef& s, double& t, bool& entered) {
        const double before = t;
        const float len = s.effectiveLength();
        // For 0.1 seconds at machine speed 1, state speed 2 and a length of 0.5, time moves by
        // 0.4. A one-shot without length jumps to its end, so exit times up to 1 are met at once;
        // a loop without length stands still.
        if (len > 0.0f)
            t += double(dt) * double(m_speed) * double(s.speed) / double(len);
        else if (!s.loop)
            t = 1.0;
        // A one-shot stops at 1, but one started beyond that, say at 1.5, stays there rather than
        // being pulled back.
        if (!s.loop && t > 1.0)
            t = std::max(before, 1.0);
        collectEvents(s, before, t, entered);
        entered = false;
        return before;
    };

    if (l.next >= 0) {
        const auto* nxt = stateDef(index, l.next);
        step(*cur, l.time, l.justEntered);
        if (nxt)
            step(*nxt, l.nextTime, l.nextJustEntered);
        // The absolute speed lets a fade finish during backward playback as well; at speed 0 it
        // freezes along with the states.
        l.fadeElapsed += dt * std::fabs(m_speed);
        if (l.fadeElapsed >= l.fadeDuration - kFadeSlack || !nxt) {
            l.current = l.next;
            l.time = l.nextTime;
            // The arriving state has been stepped all through the fade, so its start event must
            // not be offered again.
            l.justEntered = false;
            l.next = -1;
            l.fadeElapsed = l.fadeDuration = 0.0f;
        }
        // Only an any-state transition may cut a fade short.
        for (const auto& t : def->anyState) {
            const int to = def->indexOf(t.to);
            // Without the comparison to busy, a condition that stays true would restart the fade
            // into the same state on every step. A finished fade is settled above first, so busy
            // then names the state that has just arrived.
            const int busy = l.next >= 0 ? l.next : l.current;
            if (to < 0 || (to == busy && !t.canTransitionToSelf) || !conditionsHold(t))
                continue;
            consumeTriggers(t);
            startTransition(index, to, t.duration, t.offset);
            break;
        }
        return;
    }

    const double before = step(*cur, l.time, l.justEntered);
    const double now = l.time;
    auto exitMet = [&](const AnimatorTransition& t) {
        if (!t.hasExitTime)
            return true;
        const double e = t.exitTime;
        if (now < e)
            return false;
        if (!cur->loop)
            return true;
        // A loop leaves just in the step that crosses the exit time, once per pass. With 0.75, a
        // step from 1.7 to 1.8 counts, as the floor goes from 0 to 1; one from 0.8 to 1.7 doesn't.
        // A condition that turns true in between waits for the next crossing.
        return before < e || std::floor(now - e) > std::floor(before - e);
    };
    // Any-state transitions are tried before the state's own, and the first match in list order
    // ends the step, so at most one is taken and the order sets the priority.
    for (const auto& t : def->anyState) {
        const int to = def->indexOf(t.to);
        if (to < 0 || (to == l.current && !t.canTransitionToSelf) || !exitMet(t) || !conditionsHold(t))
            continue;
        consumeTriggers(t);
        startTransition(index, to, t.duration, t.offset);
        return;
    }
    for (const auto& t : cur->transitions) {
        const int to = def->indexOf(t.to);
        if (to < 0 || !exitMet(t) || !conditionsHold(t))
            continue;
        consumeTriggers(t);
        startTransition(index, to, t.duration, t.offset);
        return;
    }
}

void AnimatorMachine::advance(float dt) {
    m_fired.clear();
    // Events of the last step are gone by now even if dt is refused. The negated test catches NaN
    // as well as negative values; 0 goes on, so transitions can still be taken without time
    // passing.
    if (!(dt >= 0.0f))
        return;
    for (int i = 0; i < layerCount(); ++i)
        advanceLayer(i, dt);
}

void AnimatorMachine::sample(OffsetBlend& out) const {
    out.clear();
    for (int i = 0; i < layerCount(); ++i) {
        const Layer& l = m_layers[size_t(i)];
        const auto* cur = stateDef(i, l.current);
        const auto* nxt = stateDef(i, l.next);
        const float fade = transitionProgress(i);
        // Each layer is blended on its own first, so its fade is settled before the layer weight
        // applies. A quarter of the way through a fade, the weights are 0.75 and 0.25.
        OffsetBlend layer;
        if (cur && cur->clip)
            layer.addClip(*cur->clip, clipSeconds(*cur, l.time), nxt ? 1.0f - fade : 1.0f);
        if (nxt && nxt->clip)
            layer.addClip(*nxt->clip, clipSeconds(*nxt, l.nextTime), fade);
        if (layer.empty())
            continue;
        // The base layer counts in full, whatever weight was set for it.
        out.overlay(layer, i == 0 ? 1.0f : l.weight);
    }
}

} // namespace rm
