/*
 * Keeps a scene's objects in one owning list, with a second list of raw pointers to the roots,
 * from which lookups and waking start. Objects enter through createObject or adopt and leave
 * through release, which hands ownership to the caller.
 */
#include "platform/engine/core/Scene.h"
#include "platform/engine/core/GameObject.h"

#include <algorithm>

namespace rm {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : m_engine(&engine), m_name(std::move(name)), m_buildIndex(buildIndex) {}

Scene::~Scene() = default;

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    m_objects.push_back(std::move(obj));
    m_roots.push_back(raw);
    if (parent)
        raw->setParent(parent, false);
    else
        raw->refreshActive();
    return raw;
}

GameObject* Scene::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    // Root names may repeat: a match that lacks the rest of the path does not end the search.
    // "A/B/C" looks for a root "A" and asks it for "B/C".
    for (GameObject* r : m_roots) {
        if (r->isDestroyed() || r->name() != root) continue;
        if (slash == std::string_view::npos) return r;
        if (GameObject* c = r->findChild(path.substr(slash + 1))) return c;
    }
    return nullptr;
}

void Scene::setLive(bool live) {
    if (m_live == live) return;
    m_live = live;
    // A copy, so the loop stays valid if refreshActive leads to roots being added or removed.
    std::vector<GameObject*> roots = m_roots;
    for (GameObject* r : roots) r->refreshActive();
}

void Scene::removeRoot(GameObject* o) { m_roots.erase(std::remove(m_roots.begin(), m_roots.end(), o), m_roots.end()); }

std::unique_ptr<GameObject> Scene::release(GameObject* o) {
    removeRoot(o);
    for (auto& p : m_objects)
        if (p.get() == o) {
            // The move leaves a null entry, which eraseFreed drops.
            std::unique_ptr<GameObject> out = std::move(p);
            eraseFreed();
            return out;
        }
    return nullptr;
}

void Scene::adopt(std::unique_ptr<GameObject> o) {
    if (!o) return;
    if (!o->parent()) m_roots.push_back(o.get());
    m_objects.push_back(std::move(o));
}

void Scene::eraseFreed() {
    m_objects.erase(std::remove(m_objects.begin(), m_objects.end(), nullptr), m_objects.end());
}

} // namespace rm
