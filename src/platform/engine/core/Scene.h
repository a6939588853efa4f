#pragma once
// A set of GameObjects loaded together. A scene under construction is not
// live: its objects are built and configured without waking, and all wake
// together when the scene goes live, as a loaded level would.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rm {

class Engine;
class GameObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    int buildIndex() const { return m_buildIndex; }
    bool isLive() const { return m_live; }
    Engine& engine() const { return *m_engine; }

    GameObject* createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<GameObject*>& rootObjects() const { return m_roots; }
    // "Root/Child/Leaf", inactive objects included; destroyed ones are skipped.
    GameObject* find(std::string_view path) const;
    size_t objectCount() const { return m_objects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return m_objects; }

private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;

    Engine* m_engine;
    std::string m_name;
    int m_buildIndex;
    bool m_live = false;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;

    void setLive(bool live);
    void addRoot(GameObject* o) { m_roots.push_back(o); }
    void removeRoot(GameObject* o);
    std::unique_ptr<GameObject> release(GameObject* o);
    void adopt(std::unique_ptr<GameObject> o);
    void eraseFreed();
};

} // namespace rm
