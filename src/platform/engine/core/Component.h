#pragma once
// Behaviour attached to a GameObject. The engine calls, in order:
//   awake       once, when the object is first active in the hierarchy
//   onEnable    each time the component becomes enabled and active
//   start       once, before the first update, while enabled and active
//   fixedUpdate every fixed step; update and lateUpdate every frame
//   onDisable   each time it stops being enabled and active
//   onDestroy   once, at the end of the frame it was destroyed in
// A component that does not override update, fixedUpdate or lateUpdate
// costs nothing for them: the first default call takes it off the list.
//
// Delayed calls (invoke) run on game time, keep running while the object is
// inactive and die with the component. Timed sequences stop when the object
// is deactivated. By-name methods registered with onMessage serve both
// sendMessage and invoke-by-name.

#include "platform/engine/core/Contact.h"
#include "platform/engine/core/MessageArg.h"
#include "platform/engine/time/Sequence.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rm {

class Describer;
class Engine;
class GameObject;
class Transform;
// A render type (render/ImagePass.h); components that take part include it.
struct ImagePass;

class Component {
public:
    using Handler = std::function<void(const MessageArg&)>;

    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *m_owner; }
    Transform& transform() const;
    Engine& engine() const;
    bool attached() const { return m_owner != nullptr; }

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return m_enabled && m_ownerActive; }
    bool isDestroyed() const { return m_destroyed; }
    bool hasStarted() const { return m_started; }

    // Lifecycle, called by the engine.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() { m_skip |= kSkipUpdate; }
    virtual void fixedUpdate() { m_skip |= kSkipFixed; }
    virtual void lateUpdate() { m_skip |= kSkipLate; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Raised by later subsystems.
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onCollisionEnter(const Contact&) {}
    virtual void onAnimatorIK(int /*layer*/) {}
    virtual void onRenderImage(ImagePass&) {}
    // Fields shown by the scripted `dump`.
    virtual void describe(Describer&) const {}

    // By-name methods.
    void onMessage(std::string name, Handler handler);
    void onMessage(std::string name, std::function<void()> handler);
    bool receive(std::string_view name, const MessageArg& arg);
    bool handles(std::string_view name) const;

    // Delayed calls in game time. The name is for cancelling; without a
    // function the by-name method of that name is called.
    void invoke(const std::string& name, float delay);
    void invoke(const std::string& name, float delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, float delay, float rate);
    void invokeRepeating(const std::string& name, float delay, float rate, std::function<void()> fn);
    void cancelInvoke();
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;
    bool isInvoking() const;

    // Timed sequences. Starting one on an inactive object does nothing (0).
    uint64_t startSequence(Sequence seq);
    void stopSequence(uint64_t id);
    void stopAllSequences();

    std::weak_ptr<void> aliveToken() const { return m_alive; }

private:
    friend class GameObject;
    friend class Engine;
    static constexpr uint8_t kSkipUpdate = 1, kSkipFixed = 2, kSkipLate = 4;

    GameObject* m_owner = nullptr;
    bool m_enabled = true;
    bool m_awake = false;
    bool m_started = false;
    bool m_enableCalled = false;  // onEnable ran without a matching onDisable
    bool m_destroyed = false;
    bool m_ownerActive = false;   // mirror of the object's activeInHierarchy, so dispatch stays on this cache line
    uint8_t m_skip = 0;
    std::vector<std::pair<std::string, Handler>> m_handlers;
    std::shared_ptr<int> m_alive;

    Handler* findHandler(std::string_view name);
    std::function<void()> byName(const std::string& name);
    // Enable bookkeeping: runs onEnable/onDisable when the effective state changes.
    void syncEnabled();
};

} // namespace rm
