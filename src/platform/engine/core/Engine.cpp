/*
 * Runs the component lifecycle from registration to freeing. A registered component joins every
 * phase list at once, and its flags decide whether a phase calls it; the lists hold raw pointers,
 * so they are pruned before the memory behind them goes. destroy() only queues: runDestroys later
 * runs the callbacks, marks components destroyed, unlinks subtrees and then frees them, while
 * destroyScene goes through the same tearDown and freeObjects directly.
 */
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/Scene.h"

#include <algorithm>
#include <unordered_set>

namespace rm {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine(uint64_t seed) : m_random(seed), m_sequences(m_time), m_scenes(std::make_unique<SceneManager>(*this)) {
    // The first engine becomes current by itself; a later one needs makeCurrent() while the first
    // is still current.
    if (!g_current) g_current = this;
}

Engine::~Engine() {
    Engine* previous = g_current;
    g_current = this;  // onDestroy callbacks may reach for the current engine
    // Unloaded here rather than left to the member destructors: the lists and destroy queues are
    // declared after m_scenes, so they would be gone before it, and teardown still uses them.
    m_scenes->unloadAll();
    m_invoker.clear();
    m_sequences.clear();
    g_current = previous == this ? nullptr : previous;
}

Engine* Engine::current() { return g_current; }
void Engine::makeCurrent() { g_current = this; }

void Engine::addSystem(EngineSystem* system) {
    if (system && std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end()) m_systems.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

GameObject* Engine::createObject(std::string name, GameObject* parent) {
    if (parent) return parent->scene()->createObject(std::move(name), parent);
    Scene* s = m_scenes->activeScene();
    return (s ? *s : m_scenes->persistentScene()).createObject(std::move(name));
}

void Engine::destroy(GameObject* object, float delay) {
    if (!object || object->m_destroyPending) return;
    if (delay > 0.0f) {
        Ref<GameObject> ref(object);
        // At game time 10 with a delay of 2 this is due at 12 and queues the object then. The Ref
        // is checked when the call fires, as the object may have gone by that time. Until then it
        // is not pending, so an immediate destroy can still come first.
        m_invoker.schedule(this, "destroy", m_time.time() + delay, 0.0, [this, ref] {
            if (GameObject* o = ref.get()) destroy(o);
        });
        return;
    }
    object->m_destroyPending = true;
    m_destroyObjects.push_back(object);
}

void Engine::destroy(Component* component) {
    if (!component || component->m_destroyed) return;
    // m_destroyed is set only at teardown, so a second request has to be found in the queue
    // itself.
    if (std::find(m_destroyComponents.begin(), m_destroyComponents.end(), component) == m_destroyComponents.end())
        m_destroyComponents.push_back(component);
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out{&m_scenes->persistentScene()};
    if (Scene* s = m_scenes->activeScene()) out.push_back(s);
    return out;
}

GameObject* Engine::find(std::string_view path) const {
    // The active scene wins when both hold the path, the reverse of the order in loadedScenes().
    if (Scene* s = m_scenes->activeScene())
        if (GameObject* o = s->find(path)) return o;
    return m_scenes->persistentScene().find(path);
}

void Engine::registerComponent(Component* c) {
    m_all.push_back(c);
    m_updateList.push_back(c);
    m_fixedList.push_back(c);
    m_lateList.push_back(c);
    m_startQueue.push_back(c);
}

void Engine::runFixedUpdate() {
    const size_t n = m_fixedList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_fixedList[i];
        // The lists hold components from registration on, so this test keeps those not yet
        // started, disabled or inactive out of the call without removing them.
        if ((c->m_skip & Component::kSkipFixed) || !c->m_started || c->m_destroyed || !c->isActiveAndEnabled()) continue;
        c->fixedUpdate();
        // The base fixedUpdate sets the skip flag, so a class without an override is called once
        // and then dropped from the list.
        if (c->m_skip & Component::kSkipFixed) m_listsDirty = true;
    }
    if (m_listsDirty) compactLists();
}

void Engine::runStarts() {
    std::vector<Component*> queue;
    // Taking the queue first lets components registered inside start() collect in an empty one.
    queue.swap(m_startQueue);
    std::vector<Component*> waiting;
    for (Component* c : queue) {
        if (c->m_destroyed || c->m_started) continue;
        if (c->m_awake && c->isActiveAndEnabled()) {
            c->m_started = true;
            c->start();
        } else {
            waiting.push_back(c);
        }
    }
    // Components added during start wait in m_startQueue for the next frame.
    waiting.insert(waiting.end(), m_startQueue.begin(), m_startQueue.end());
    m_startQueue.swap(waiting);
}

void Engine::runUpdate() {
    const size_t n = m_updateList.size();  // components added now update next frame
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_updateList[i];
        if ((c->m_skip & Component::kSkipUpdate) || !c->m_started || c->m_destroyed || !c->isActiveAndEnabled()) continue;
        c->update();
        if (c->m_skip & Component::kSkipUpdate) m_listsDirty = true;
    }
    if (m_listsDirty) compactLists();
}

void Engine::runTimers() {
    m_invoker.fire(m_time.time());
    m_sequences.tick();
}

void Engine::runLateUpdate() {
    const size_t n = m_lateList.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_lateList[i];
        if ((c->m_skip & Component::kSkipLate) || !c->m_started || c->m_destroyed || !c->isActiveAndEnabled()) continue;
        c->lateUpdate();
        if (c->m_skip & Component::kSkipLate) m_listsDirty = true;
    }
    if (m_listsDirty) compactLists();
}

void Engine::compactLists() {
    auto prune = [](std::vector<Component*>& v, uint8_t flag) {
        // With flag 0 only destroyed components go, which is what the start queue and m_all need.
        v.erase(std::remove_if(v.begin(), v.end(), [flag](Component* c) { return c->m_destroyed || (c->m_skip & flag); }),
                v.end());
    };
    prune(m_updateList, Component::kSkipUpdate);
    prune(m_fixedList, Component::kSkipFixed);
    prune(m_lateList, Component::kSkipLate);
    prune(m_startQueue, 0);
    prune(m_all, 0);
    m_listsDirty = false;
}

// Disables, destroys and unlinks a subtree; the memory is freed by the caller.
void Engine::tearDown(GameObject* root, std::vector<GameObject*>& freed) {
    std::vector<GameObject*> subtree{root};
    // Indexed because the list grows as it is walked; parents come before their children.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (GameObject* c : subtree[i]->m_children) subtree.push_back(c);

    // The onDisable pass covers the whole subtree before the first onDestroy, so an onDisable does
    // not meet components this teardown has already destroyed.
    for (GameObject* o : subtree) {
        o->m_destroyPending = true;
        for (auto& c : o->m_components) {
            if (c->m_destroyed) continue;
            if (c->m_enableCalled) {
                c->m_enableCalled = false;
                c->onDisable();
            }
            c->stopAllSequences();
        }
    }
    for (GameObject* o : subtree) {
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_destroyed) continue;
            if (c->m_awake) c->onDestroy();
            // Marked only after onDestroy, which can therefore still schedule calls; the two
            // cancels below remove what it added.
            c->m_destroyed = true;
            m_invoker.cancelAll(c);
            m_sequences.stopAll(c);
        }
        o->m_activeInHierarchy = false;
        for (auto& c : o->m_components) c->m_ownerActive = false;
    }
    for (GameObject* o : subtree) ++o->m_subtreeVersion;
    if (root->m_parent) root->m_parent->subtreeChanged();
    if (GameObject* p = root->m_parent) {
        auto& sib = p->m_children;
        // Unlinking keeps a child torn down earlier out of its parent's own teardown in the same
        // round, so it enters freed once.
        sib.erase(std::remove(sib.begin(), sib.end(), root), sib.end());
        root->m_parent = nullptr;
        root->m_transform.invalidateWorld();
    } else {
        root->m_scene->removeRoot(root);
    }
    freed.insert(freed.end(), subtree.begin(), subtree.end());
    m_listsDirty = true;
}

void Engine::freeObjects(const std::vector<GameObject*>& objects) {
    if (objects.empty()) return;
    // Pruning and the queue clean-up below read fields of the doomed, so both must come before the
    // memory is freed.
    compactLists();
    std::unordered_set<GameObject*> doomed(objects.begin(), objects.end());
    // A scene unloaded between frames frees objects still queued for destruction: they leave the queues
    // here, or the next frame's destroys would read freed memory.
    std::erase_if(m_destroyObjects, [&doomed](GameObject* o) { return doomed.count(o) > 0; });
    std::erase_if(m_destroyComponents, [&doomed](Component* c) { return doomed.count(c->m_owner) > 0; });
    std::unordered_set<Scene*> scenes;
    for (GameObject* o : objects) scenes.insert(o->m_scene);
    for (Scene* s : scenes) {
        // Move the doomed out first: destructors must not see a half-erased vector.
        std::vector<std::unique_ptr<GameObject>> dying;
        for (auto& p : s->m_objects)
            if (p && doomed.count(p.get())) dying.push_back(std::move(p));
        // The moved entries are now null in m_objects; the objects themselves die at the clear
        // after this.
        s->eraseFreed();
        dying.clear();
    }
}

void Engine::runDestroys() {
    // Callbacks may destroy more; a few rounds settle any sane cascade.
    for (int round = 0; round < 16 && (!m_destroyObjects.empty() || !m_destroyComponents.empty()); ++round) {
        // Taken as Refs and the queue emptied before any callback, so components destroyed by
        // callbacks join the next round; after 16 rounds the rest wait for the next call.
        std::vector<Ref<Component>> comps(m_destroyComponents.begin(), m_destroyComponents.end());
        m_destroyComponents.clear();
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c || c->m_destroyed) continue;
            if (c->m_enableCalled) {
                c->m_enableCalled = false;
                c->onDisable();
            }
            if (c->m_awake) c->onDestroy();
            c->m_destroyed = true;
            c->gameObject().subtreeChanged();
            m_invoker.cancelAll(c);
            m_sequences.stopAll(c);
            m_listsDirty = true;
        }

        std::vector<Ref<GameObject>> objs(m_destroyObjects.begin(), m_destroyObjects.end());
        m_destroyObjects.clear();
        std::vector<GameObject*> freed;
        for (auto& ref : objs) {
            GameObject* o = ref.get();
            if (!o) continue;
            // Skip objects already torn down with an ancestor this round.
            if (std::find(freed.begin(), freed.end(), o) != freed.end()) continue;
            tearDown(o, freed);
        }
        // Comes before the components below are erased, since the lists still point at them.
        compactLists();
        // Free destroyed components of surviving objects.
        for (auto& ref : comps)
            if (Component* c = ref.get(); c && c->m_destroyed && c->m_owner && !c->m_owner->m_destroyPending) {
                // Reached only for owners that stay; one that is pending takes its components
                // along when it is freed.
                auto& list = c->m_owner->m_components;
                list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
            }
        freeObjects(freed);
    }
}

void Engine::destroyScene(Scene& scene) {
    std::vector<GameObject*> freed;
    // A copy, because tearDown removes each root from the scene's own list.
    std::vector<GameObject*> roots = scene.m_roots;
    for (GameObject* r : roots) tearDown(r, freed);
    freeObjects(freed);
}

} // namespace rm
