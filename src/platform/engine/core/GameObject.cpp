/*
 * Keeps a tree of objects and drives their components' wake, enable and disable calls. An object's
 * own flag, its parent's state and its scene's liveness meet in refreshActive, which settles the
 * object and then works down through its children. Structural and activity changes also bump
 * version counters up the parent chain. Component callbacks run in the middle of these walks, so
 * flags and links are set before the callbacks they affect.
 */
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Scene.h"

#include <algorithm>

namespace rm {

GameObject::GameObject(Scene& scene, std::string name)
    : m_scene(&scene), m_name(std::move(name)), m_id(scene.engine().nextObjectId()), m_transform(*this),
      m_alive(std::make_shared<int>(0)) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const { return m_scene->engine(); }

void GameObject::subtreeChanged() {
    for (GameObject* o = this; o; o = o->m_parent) ++o->m_subtreeVersion;
}

void GameObject::attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->m_owner = this;
    raw->m_ownerActive = m_activeInHierarchy;
    m_components.push_back(std::move(c));
    subtreeChanged();
    engine().registerComponent(raw);
    // On an inactive object, awake waits until setActiveInHierarchy first turns it on.
    if (m_activeInHierarchy) {
        // Set before the call, so an awake() that switches the object off and on again is not run
        // twice.
        raw->m_awake = true;
        raw->awake();
        raw->syncEnabled();
    }
}

void GameObject::setActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    refreshActive();
}

void GameObject::refreshActive() {
    bool parentActive = m_parent ? m_parent->m_activeInHierarchy : m_scene->isLive();
    setActiveInHierarchy(m_activeSelf && parentActive);
}

void GameObject::setActiveInHierarchy(bool value) {
    if (value != m_activeInHierarchy) {
        m_activeInHierarchy = value;
        subtreeChanged();
        // Every component learns the new state before the first callback runs, so no callback
        // meets a sibling with the old value.
        for (auto& c : m_components) c->m_ownerActive = value;
        // Index loops: a callback may add components or children.
        for (size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_destroyed) continue;
            if (value) {
                if (!c->m_awake) {
                    c->m_awake = true;
                    c->awake();
                }
                c->syncEnabled();
            } else {
                c->syncEnabled();
                c->stopAllSequences();
            }
            // A callback may have switched us again; the later call has already done the work.
            if (m_activeInHierarchy != value) return;
        }
    }
    // Runs even when this object's state did not change. Each child combines its own flag with
    // ours: one switched off itself stays off under a parent that turns on.
    for (size_t i = 0; i < m_children.size(); ++i) m_children[i]->refreshActive();
}

void GameObject::setParent(GameObject* parent, bool worldPositionStays) {
    if (parent == m_parent || parent == this) return;
    for (GameObject* p = parent; p; p = p->m_parent)
        if (p == this) return;  // would make a cycle

    // Read before the links change, since the world pose depends on the parent.
    Vec3 pos = m_transform.position();
    Quat rot = m_transform.rotation();
    Vec3 scale = m_transform.lossyScale();

    if (m_parent) {
        // Bumps the old ancestors while m_parent still leads to them; the call after the relink
        // bumps the new ones.
        m_parent->subtreeChanged();
        auto& sib = m_parent->m_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        m_scene->removeRoot(this);
    }
    m_parent = parent;
    m_transform.invalidateWorld();
    subtreeChanged();
    if (parent) {
        if (parent->m_scene != m_scene) moveToScene(parent->m_scene);
        parent->m_children.push_back(this);
    } else {
        m_scene->addRoot(this);
    }

    if (worldPositionStays) {
        m_transform.setPosition(pos);
        m_transform.setRotation(rot);
        // Local scale is world scale over the parent's: 6 under a parent of 2 becomes 3. A zero
        // parent axis keeps the world value instead of dividing by zero.
        Vec3 ps = parent ? parent->transform().lossyScale() : Vec3(1.0f);
        auto safe = [](float a, float b) { return b != 0.0f ? a / b : a; };
        m_transform.setLocalScale({safe(scale.x, ps.x), safe(scale.y, ps.y), safe(scale.z, ps.z)});
    }
    // Comes last, so enable and disable callbacks see the final parent, scene and pose.
    refreshActive();
}

void GameObject::moveToScene(Scene* scene) {
    if (scene == m_scene) return;
    // Ownership passes from the old scene to the new one, so m_scene may change only afterwards.
    // Children are plain pointers here and have to be handed over one by one.
    scene->adopt(m_scene->release(this));
    m_scene = scene;
    for (GameObject* c : m_children) c->moveToScene(scene);
}

void GameObject::setSiblingIndex(int index) {
    auto& sib = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(sib.begin(), sib.end(), this);
    if (it == sib.end()) return;
    sib.erase(it);
    // Clamped after the removal, so the index counts places in the final list. In A B C D, moving
    // A to 2 gives B C A D, and moving it to 10 puts it last, at 3.
    index = std::clamp(index, 0, int(sib.size()));
    sib.insert(sib.begin() + index, this);
}

int GameObject::siblingIndex() const {
    const auto& sib = m_parent ? m_parent->m_children : m_scene->m_roots;
    auto it = std::find(sib.begin(), sib.end(), this);
    return it == sib.end() ? 0 : int(it - sib.begin());
}

// Takes one name per turn: "A/B" finds child A, then looks for B below it. The first sibling that
// matches is final; if it lacks the rest of the path, a later one of the same name is not tried.
// An empty path gives null.
GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* c : cur->m_children)
            if (!c->m_destroyPending && c->m_name == part) {
                next = c;
                break;
            }
        cur = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur == this ? nullptr : cur);
}

std::string GameObject::path() const { return m_parent ? m_parent->path() + "/" + m_name : m_name; }

int GameObject::sendMessage(std::string_view name, const MessageArg& arg) {
    if (!m_activeInHierarchy) return 0;
    int n = 0;
    // The size is read anew each turn, so a component added by a handler also gets this message.
    for (size_t i = 0; i < m_components.size(); ++i) {
        Component* c = m_components[i].get();
        if (!c->m_destroyed && c->receive(name, arg)) ++n;
    }
    return n;
}

int GameObject::sendMessageUpwards(std::string_view name, const MessageArg& arg) {
    int n = 0;
    // An inactive object adds 0 but does not stop the climb to its parents.
    for (GameObject* o = this; o; o = o->m_parent) n += o->sendMessage(name, arg);
    return n;
}

int GameObject::broadcastMessage(std::string_view name, const MessageArg& arg) {
    if (!m_activeInHierarchy) return 0;
    int n = sendMessage(name, arg);
    // Copied because a handler may add, move or reorder children during the loop.
    std::vector<GameObject*> kids = m_children;
    for (GameObject* c : kids) n += c->broadcastMessage(name, arg);
    return n;
}

} // namespace rm
