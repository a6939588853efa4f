#include "harness/TestEngine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace rm {
namespace {
std::string makeTempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "redmesa-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path().string();
    return tmpl;
}
} // namespace

TestEngine::TestEngine(uint64_t seed, float dt)
    : m_userDir(makeTempDir()), m_prefs(m_userDir + "/prefs.json"), m_engine(seed), m_loop(m_engine), m_dt(dt) {
    // The engine is fresh, and with it every service and rule; only the
    // game's own statics (instance handles, level flags) need a reset.
    m_engine.setService<PrefStore>(&m_prefs);
    resetStatics();
    Log::resetOnce();
    m_engine.makeCurrent();
}

TestEngine::~TestEngine() {
    m_engine.setService<PrefStore>(nullptr);
    m_prefs.save();  // now, or the store's own destructor would recreate the folder
    std::error_code ec;
    std::filesystem::remove_all(m_userDir, ec);
}

void TestEngine::restartPrefs() {
    m_prefs.save();
    m_prefs.open(m_userDir + "/prefs.json");
}

void TestEngine::stepFrames(int n) {
    for (int i = 0; i < n; ++i) step();
}

void TestEngine::stepSeconds(float seconds) { stepFrames(int(std::ceil(seconds / m_dt - 1e-4f))); }

Scene& TestEngine::loadScene(const std::string& name, SceneBuilder builder, int index) {
    m_engine.scenes().registerScene(index, name, std::move(builder));
    m_engine.scenes().loadSceneNow(name);
    return *m_engine.scenes().activeScene();
}

} // namespace rm
