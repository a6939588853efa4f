/*
 * Turns load requests into one active scene. A request either notes a build index for
 * processPending or stages a scene whose builder queues steps; both ways end in activate, which
 * unloads the old scene before the new one goes live. At most one index and one staged build are
 * held, so a later request replaces an earlier one of its kind, and an immediate load drops both.
 */
#include "platform/engine/core/SceneManager.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/EngineSystem.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"

namespace rm {

void SceneBuild::step(std::function<void()> fn) {
    // Wrapped to report true, so runSteps moves on after one call.
    m_steps.push_back([f = std::move(fn)] {
        f();
        return true;
    });
}

void SceneBuild::pollingStep(std::function<bool()> fn) { m_steps.push_back(std::move(fn)); }

SceneManager::SceneManager(Engine& engine)
    : m_engine(engine), m_persistent(std::make_unique<Scene>(engine, "DontDestroyOnLoad", -1)) {
    // Live from the start, since activate deals only with loaded scenes and would not wake this
    // one.
    m_persistent->setLive(true);
}

SceneManager::~SceneManager() = default;

void SceneManager::registerScene(int buildIndex, std::string name, SceneBuilder builder) {
    for (auto& d : m_definitions)
        if (d.index == buildIndex) {
            d.name = std::move(name);
            d.builder = std::move(builder);
            return;
        }
    m_definitions.push_back({buildIndex, std::move(name), std::move(builder)});
}

const SceneManager::Definition* SceneManager::find(std::string_view name) const {
    for (auto& d : m_definitions)
        if (d.name == name) return &d;
    return nullptr;
}

const SceneManager::Definition* SceneManager::find(int index) const {
    for (auto& d : m_definitions)
        if (d.index == index) return &d;
    return nullptr;
}

bool SceneManager::hasScene(std::string_view name) const { return find(name) != nullptr; }
bool SceneManager::hasScene(int buildIndex) const { return find(buildIndex) != nullptr; }

void SceneManager::dontDestroyOnLoad(GameObject* root) {
    if (!root) return;
    if (root->parent()) {
        Log::warning("only a root object can be kept across scene loads: " + root->name());
        return;
    }
    root->moveToScene(m_persistent.get());
    // The object may come from a scene still being built; this one is live, so its active state is
    // worked out again.
    root->refreshActive();
}

bool SceneManager::loadScene(std::string_view name) {
    const Definition* d = find(name);
    if (!d) {
        Log::error(fmt::format("no scene named '{}'", name));
        return false;
    }
    m_pendingIndex = d->index;
    return true;
}

bool SceneManager::loadScene(int buildIndex) {
    if (!find(buildIndex)) {
        Log::error(fmt::format("no scene with build index {}", buildIndex));
        return false;
    }
    m_pendingIndex = buildIndex;
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const Definition* d = find(name);
    if (!d) {
        Log::error(fmt::format("no scene named '{}'", name));
        return nullptr;
    }
    return loadSceneAsync(d->index);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    const Definition* d = find(buildIndex);
    if (!d) {
        Log::error(fmt::format("no scene with build index {}", buildIndex));
        return nullptr;
    }
    // Done only once the new index is known, so a bad request leaves the running build alone. A
    // handle from the cancelled build keeps its last progress and never reads as done.
    cancelAsync();
    m_async = stage(*d);
    return m_async->op;
}

bool SceneManager::loadSceneNow(std::string_view name) {
    const Definition* d = find(name);
    return d && loadSceneNow(d->index);
}

bool SceneManager::loadSceneNow(int buildIndex) {
    const Definition* d = find(buildIndex);
    if (!d) return false;
    cancelAsync();
    // Cleared before the build, so a loadScene call made by a step or by a waking object stands
    // for the next processPending.
    m_pendingIndex = -1;
    auto staged = stage(*d);
    runSteps(*staged->build, true);
    activate(std::move(staged->scene));
    return true;
}

std::unique_ptr<SceneManager::Staged> SceneManager::stage(const Definition& def) {
    auto s = std::make_unique<Staged>();
    s->scene = std::make_unique<Scene>(m_engine, def.name, def.index);
    s->build = std::make_unique<SceneBuild>(*s->scene, m_engine);
    s->op = std::make_shared<AsyncLoad>();
    s->op->m_sceneName = def.name;
    if (def.builder) def.builder(*s->build);
    return s;
}

// With `all` false, one step is tried per call. With `all` true, a polling step is called again at
// once with no frame between, so it must be able to finish without one.
bool SceneManager::runSteps(SceneBuild& build, bool all) {
    while (build.m_done < build.m_steps.size()) {
        if (build.m_steps[build.m_done]())
            ++build.m_done;
        else if (!all)
            return false;
        if (!all) break;
    }
    return build.m_done >= build.m_steps.size();
}

void SceneManager::processPending() {
    if (m_pendingIndex >= 0) {
        int index = m_pendingIndex;
        m_pendingIndex = -1;
        loadSceneNow(index);
        return;
    }
    if (!m_async) return;
    SceneBuild& build = *m_async->build;
    bool done = runSteps(build, false);
    // With 4 steps, the first one done reads 1/5 = 0.2 and the last 0.8; activation then makes it
    // 1.
    size_t total = build.m_steps.size() + 1;  // activation is the last step
    m_async->op->m_progress = float(build.m_done) / float(total);
    if (!done) return;
    // Moved out first, so a loadSceneAsync call made while the scene goes live starts its own
    // build and is not overwritten here.
    std::unique_ptr<Staged> staged = std::move(m_async);
    activate(std::move(staged->scene));
    staged->op->m_progress = 1.0f;
    staged->op->m_done = true;
}

void SceneManager::activate(std::unique_ptr<Scene> scene) {
    if (m_active) unload(std::move(m_active));
    m_active = std::move(scene);
    m_engine.time().markLevelLoaded();
    m_active->setLive(true);
    ++m_loads;
    for (EngineSystem* s : m_engine.systems()) s->onSceneLoaded(m_engine, *m_active);
    Log::debugf("scene '{}' loaded", m_active->name());
}

void SceneManager::unload(std::unique_ptr<Scene> scene) {
    // Systems are told while the scene's objects still exist.
    for (EngineSystem* s : m_engine.systems()) s->onSceneUnloading(m_engine, *scene);
    m_engine.destroyScene(*scene);
}

void SceneManager::cancelAsync() {
    if (!m_async) return;
    // No unloading notice: systems never heard of this scene, as it was not activated.
    m_engine.destroyScene(*m_async->scene);
    m_async.reset();
}

void SceneManager::unloadAll() {
    cancelAsync();
    if (m_active) unload(std::move(m_active));
    // Only the contents go; the Scene itself stays, so persistentScene() remains valid.
    m_engine.destroyScene(*m_persistent);
}

} // namespace rm
