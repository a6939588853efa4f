/*
 * Keeps a component's enable state, its table of by-name handlers and its access to the engine's
 * timers. Delayed calls and sequences are filed with the engine under the component's pointer, so
 * that they can be withdrawn by owner, as the destructor does. Without an owner, or once
 * destroyed, the scheduling calls do nothing, but transform() and engine() dereference the owner
 * and need an attached component.
 */
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"

namespace rm {

Component::Component() : m_alive(std::make_shared<int>(0)) {}

Component::~Component() {
    // Withdraws callbacks that captured this pointer; the owner must still be able to reach its
    // engine here.
    if (m_owner) {
        Engine& e = m_owner->engine();
        e.invoker().cancelAll(this);
        e.sequences().stopAll(this);
    }
}

Transform& Component::transform() const { return m_owner->transform(); }
Engine& Component::engine() const { return m_owner->engine(); }

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    syncEnabled();
}

void Component::syncEnabled() {
    if (!m_owner || m_destroyed) return;
    // Compares the wanted state with the one last reported, so the two callbacks alternate.
    // Disabling before awake gives false against false and calls nothing; disabling an awake,
    // active component gives false against true and runs onDisable.
    bool shouldBeOn = m_awake && isActiveAndEnabled();
    if (shouldBeOn == m_enableCalled) return;
    // Set before the callback, so a setEnabled inside it compares against the new state instead of
    // running the same callback again.
    m_enableCalled = shouldBeOn;
    if (shouldBeOn)
        onEnable();
    else
        onDisable();
}

void Component::onMessage(std::string name, Handler handler) {
    // Registering a name again replaces its handler, so a name has one entry.
    if (Handler* h = findHandler(name)) {
        *h = std::move(handler);
        return;
    }
    m_handlers.emplace_back(std::move(name), std::move(handler));
}

void Component::onMessage(std::string name, std::function<void()> handler) {
    onMessage(std::move(name), Handler([h = std::move(handler)](const MessageArg&) { h(); }));
}

Component::Handler* Component::findHandler(std::string_view name) {
    for (auto& [n, h] : m_handlers)
        if (n == name) return &h;
    return nullptr;
}

bool Component::handles(std::string_view name) const {
    for (auto& [n, h] : m_handlers)
        if (n == name) return true;
    return false;
}

bool Component::receive(std::string_view name, const MessageArg& arg) {
    Handler* h = findHandler(name);
    if (!h) return false;
    Handler copy = *h;  // the handler may replace itself
    copy(arg);
    return true;
}

std::function<void()> Component::byName(const std::string& name) {
    // The name is looked up when the call fires, so a handler registered or replaced after
    // scheduling is the one that runs.
    return [this, name] {
        if (!receive(name, {})) Log::once(LogLevel::Warning, "invoke:" + name, "delayed call to unknown method " + name);
    };
}

void Component::invoke(const std::string& name, float delay) { invoke(name, delay, byName(name)); }

void Component::invoke(const std::string& name, float delay, std::function<void()> fn) {
    if (!m_owner || m_destroyed) return;
    Engine& e = engine();
    e.invoker().schedule(this, name, e.time().time() + std::max(0.0f, delay), 0.0, std::move(fn));
}

void Component::invokeRepeating(const std::string& name, float delay, float rate) {
    invokeRepeating(name, delay, rate, byName(name));
}

void Component::invokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn) {
    if (!m_owner || m_destroyed) return;
    Engine& e = engine();
    // A rate of 0 would fire every frame at best; treat it as one fixed step.
    double interval = rate > 0.0f ? rate : e.time().fixedDeltaTime();
    e.invoker().schedule(this, name, e.time().time() + std::max(0.0f, delay), interval, std::move(fn));
}

void Component::cancelInvoke() {
    if (m_owner) engine().invoker().cancelAll(this);
}

void Component::cancelInvoke(const std::string& name) {
    if (m_owner) engine().invoker().cancel(this, name);
}

bool Component::isInvoking(const std::string& name) const { return m_owner && engine().invoker().isScheduled(this, name); }
bool Component::isInvoking() const { return m_owner && engine().invoker().hasAny(this); }

uint64_t Component::startSequence(Sequence seq) {
    if (!m_owner || m_destroyed || !m_owner->activeInHierarchy()) {
        Log::once(LogLevel::Warning, "seq-inactive:" + (m_owner ? m_owner->name() : std::string("?")),
                  "a timed sequence cannot start on an inactive object");
        return 0;
    }
    return engine().sequences().start(this, std::move(seq));
}

void Component::stopSequence(uint64_t id) {
    // Id 0 is what startSequence returns when it refuses, so it is ignored.
    if (m_owner && id) engine().sequences().stop(id);
}

void Component::stopAllSequences() {
    if (m_owner) engine().sequences().stopAll(this);
}

} // namespace rm
