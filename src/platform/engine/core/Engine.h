#pragma once
// One engine context: the clock, the random generator, the scheduler of
// delayed calls and sequences, the scenes, the subsystems and services.
// It is passed down (component->engine()); tests may create several.
//
// The frame loop (app/FrameLoop) calls the run* phases in its fixed order.
// `current()` is the engine whose frame is running, for the game's static
// operations that have no component at hand.

#include "platform/engine/core/Random.h"
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/time/GameTime.h"
#include "platform/engine/time/Invoker.h"
#include "platform/engine/time/SequenceRunner.h"

#include <memory>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rm {

class Component;
class EngineSystem;
class GameObject;
class Scene;

class Engine {
public:
    explicit Engine(uint64_t seed = 1);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* current();
    void makeCurrent();

    GameTime& time() { return m_time; }
    Random& random() { return m_random; }
    Invoker& invoker() { return m_invoker; }
    SequenceRunner& sequences() { return m_sequences; }
    SceneManager& scenes() { return *m_scenes; }

    // Subsystems run in the order added.
    void addSystem(EngineSystem* system);
    void removeSystem(EngineSystem* system);
    const std::vector<EngineSystem*>& systems() const { return m_systems; }

    // A service the engine owns, made on first use: the game's rules and the
    // kits' settings start as their null versions in every fresh engine.
    template <class T> T& owned() {
        std::shared_ptr<void>& slot = m_owned[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    template <class T> void setService(T* s) { m_services[std::type_index(typeid(T))] = s; }
    template <class T> T* service() const {
        auto it = m_services.find(std::type_index(typeid(T)));
        return it == m_services.end() ? nullptr : static_cast<T*>(it->second);
    }

    // In the active scene (or the persistent one when none is loaded), or under `parent`.
    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame (or `delay` seconds of game time later).
    void destroy(GameObject* object, float delay = 0.0f);
    void destroy(Component* component);
    // "Root/Child" in the active and persistent scenes, inactive included.
    GameObject* find(std::string_view path) const;
    // Loaded scenes: the persistent one, then the active one.
    std::vector<Scene*> loadedScenes() const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;

    // Frame phases.
    void runFixedUpdate();
    void runStarts();
    void runUpdate();
    void runTimers();
    void runLateUpdate();
    void runDestroys();

    size_t componentCount() const { return m_all.size(); }

    // Internal: used by GameObject and SceneManager.
    uint64_t nextObjectId() { return m_nextObjectId++; }
    void registerComponent(Component* c);
    void destroyScene(Scene& scene);

private:
    // First, so the owned services outlive every scene torn down below.
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_owned;
    GameTime m_time;
    Random m_random;
    Invoker m_invoker;
    SequenceRunner m_sequences;
    std::unique_ptr<SceneManager> m_scenes;
    std::vector<EngineSystem*> m_systems;
    std::unordered_map<std::type_index, void*> m_services;

    std::vector<Component*> m_all;
    std::vector<Component*> m_updateList, m_fixedList, m_lateList, m_startQueue;
    std::vector<GameObject*> m_destroyObjects;
    std::vector<Component*> m_destroyComponents;
    bool m_listsDirty = false;
    uint64_t m_nextObjectId = 1;

    void tearDown(GameObject* root, std::vector<GameObject*>& freed);
    void compactLists();
    void freeObjects(const std::vector<GameObject*>& objects);
};

} // namespace rm

#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"

namespace rm {

template <class T> T* Engine::findObjectOfType(bool includeInactive) const {
    for (Scene* s : loadedScenes())
        for (auto& o : s->objects())
            if (o && !o->isDestroyed() && (includeInactive || o->activeInHierarchy()))
                if (T* t = o->template getComponent<T>(); t && (includeInactive || t->enabled())) return t;
    return nullptr;
}

template <class T> std::vector<T*> Engine::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Scene* s : loadedScenes())
        for (auto& o : s->objects())
            if (o && !o->isDestroyed() && (includeInactive || o->activeInHierarchy()))
                for (T* t : o->template getComponents<T>())
                    if (includeInactive || t->enabled()) out.push_back(t);
    return out;
}

} // namespace rm
