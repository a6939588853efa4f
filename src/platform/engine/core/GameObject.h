#pragma once
// A named thing in a scene: a transform, a place in the hierarchy, an active
// flag, and components that carry all behaviour. Kept thin on purpose.
//
// Activity: an object is active in the hierarchy when it and every parent are
// active and its scene is live. Becoming active wakes components that never
// woke and enables the enabled ones; becoming inactive disables them and
// stops their timed sequences. Objects are owned by their scene and freed at
// the end of the frame in which they were destroyed.

#include "platform/engine/core/MessageArg.h"
#include "platform/engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rm {

class Component;
class Engine;
class Scene;

class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return m_name; }
    void setName(std::string n) { m_name = std::move(n); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string t) { m_tag = std::move(t); }
    bool compareTag(std::string_view t) const { return m_tag == t; }
    int layer() const { return m_layer; }
    void setLayer(int l) { m_layer = (l >= 0 && l < 32) ? l : 0; }
    uint64_t id() const { return m_id; }

    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void setActive(bool active);

    GameObject* parent() const { return m_parent; }
    const std::vector<GameObject*>& children() const { return m_children; }
    // worldPositionStays keeps the world pose; otherwise the local values stay.
    void setParent(GameObject* parent, bool worldPositionStays = true);
    void setSiblingIndex(int index);
    int siblingIndex() const;
    // "A/B" below this object (direct children first level), inactive included.
    GameObject* findChild(std::string_view path) const;
    std::string path() const;

    Transform& transform() { return m_transform; }
    const Transform& transform() const { return m_transform; }
    Scene* scene() const { return m_scene; }
    Engine& engine() const;
    bool isDestroyed() const { return m_destroyPending; }

    template <class T, class... A>
    T* addComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // By-name messages; silently dropped where no component takes the name.
    // Inactive objects receive nothing. Returns how many handlers ran.
    int sendMessage(std::string_view name, const MessageArg& arg = {});
    int sendMessageUpwards(std::string_view name, const MessageArg& arg = {});
    int broadcastMessage(std::string_view name, const MessageArg& arg = {});

    std::weak_ptr<void> aliveToken() const { return m_alive; }

    // Bumped whenever this object or one below it gains or loses a component
    // or a child, or changes activity: what a cache of a search below the
    // object (getComponentsInChildren and the like) compares.
    uint64_t subtreeVersion() const { return m_subtreeVersion; }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class SceneManager;

    Scene* m_scene;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    uint64_t m_id;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    bool m_destroyPending = false;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    Transform m_transform;
    std::vector<std::unique_ptr<Component>> m_components;
    std::shared_ptr<int> m_alive;

    uint64_t m_subtreeVersion = 1;
    // Bumps this object's subtree version and its parents'.
    void subtreeChanged();

    void attach(std::unique_ptr<Component> c);
    // Recomputes activeInHierarchy below and runs the enable/disable calls.
    void refreshActive();
    void setActiveInHierarchy(bool value);
    void moveToScene(Scene* scene);
};

} // namespace rm

#include "platform/engine/core/Component.h"

namespace rm {

template <class T> T* GameObject::getComponent() const {
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (auto& c : m_components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isDestroyed()) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy) return nullptr;
    if (T* t = getComponent<T>()) return t;
    for (GameObject* child : m_children)
        if (T* t = child->getComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy) return out;
    for (T* t : getComponents<T>()) out.push_back(t);
    for (GameObject* child : m_children)
        for (T* t : child->getComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->m_parent)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

} // namespace rm
