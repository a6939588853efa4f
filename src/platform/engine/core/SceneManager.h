#pragma once
// Scenes by build index and name, built by registered builders.
//
// A load replaces every loaded object except those kept across loads (the
// persistent scene). An immediate load happens at the end of the current
// frame; a background load builds the new scene one build step per frame,
// reporting progress as the share of steps done, while the old scene plays
// on; then the old scene goes and the new one goes live.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class Engine;
class GameObject;
class Scene;

// Handed to a scene builder: the scene being built and its build steps.
class SceneBuild {
public:
    SceneBuild(Scene& scene, Engine& engine) : m_scene(scene), m_engine(engine) {}
    Scene& scene() const { return m_scene; }
    Engine& engine() const { return m_engine; }
    // A step runs once; a polling step runs each frame until it returns true.
    void step(std::function<void()> fn);
    void pollingStep(std::function<bool()> fn);

private:
    friend class SceneManager;
    Scene& m_scene;
    Engine& m_engine;
    std::vector<std::function<bool()>> m_steps;
    size_t m_done = 0;
};

using SceneBuilder = std::function<void(SceneBuild&)>;

class AsyncLoad {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    const std::string& sceneName() const { return m_sceneName; }

private:
    friend class SceneManager;
    std::string m_sceneName;
    float m_progress = 0.0f;
    bool m_done = false;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void registerScene(int buildIndex, std::string name, SceneBuilder builder);
    bool hasScene(std::string_view name) const;
    bool hasScene(int buildIndex) const;
    int sceneCount() const { return int(m_definitions.size()); }

    Scene* activeScene() const { return m_active.get(); }
    Scene& persistentScene() const { return *m_persistent; }
    void dontDestroyOnLoad(GameObject* root);

    // At the end of this frame. False when no such scene is registered.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    // Built over the next frames; null when no such scene is registered.
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Right now, outside a frame (start-up, tests).
    bool loadSceneNow(std::string_view name);
    bool loadSceneNow(int buildIndex);

    // Frame loop: applies a pending load or advances a background one.
    void processPending();
    bool loading() const { return m_pendingIndex >= 0 || m_async != nullptr; }
    int loadsCompleted() const { return m_loads; }

    // Tears every scene down (engine shutdown).
    void unloadAll();

private:
    struct Definition {
        int index;
        std::string name;
        SceneBuilder builder;
    };
    struct Staged {
        std::unique_ptr<Scene> scene;
        std::unique_ptr<SceneBuild> build;
        std::shared_ptr<AsyncLoad> op;
    };

    Engine& m_engine;
    std::vector<Definition> m_definitions;
    std::unique_ptr<Scene> m_persistent;
    std::unique_ptr<Scene> m_active;
    int m_pendingIndex = -1;
    std::unique_ptr<Staged> m_async;
    int m_loads = 0;

    const Definition* find(std::string_view name) const;
    const Definition* find(int index) const;
    std::unique_ptr<Staged> stage(const Definition& def);
    bool runSteps(SceneBuild& build, bool all);
    void activate(std::unique_ptr<Scene> scene);
    void unload(std::unique_ptr<Scene> scene);
    void cancelAsync();
};

} // namespace rm
