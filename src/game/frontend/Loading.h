#pragma once
// The loading panel: waits a moment, starts loading a scene in the
// background, and shows the load's progress on a bar and a percentage label
// until the new scene takes over.
//
// Callers coming from a paused game set the time scale back to 1 first: the
// delay runs on game time.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"
#include "platform/engine/core/SceneManager.h"

#include <memory>
#include <string>

namespace rm {
class Image;
class Text;
} // namespace rm

class Loading : public rm::Component {
public:
    rm::Ref<rm::Image> loadingBar;     // filled image; may be absent
    rm::Ref<rm::Text> LoadingCounter;  // may be absent
    std::shared_ptr<rm::AsyncLoad> a;  // the running load, empty until it starts

    // Shows the panel, then loads the scene after `delay` seconds.
    void LoadLevel(const std::string& sceneName, float delay);
    void LoadLevel(int sceneIndex, float delay);

    void onEnable() override;
    void update() override;

    // "0 %", "90 %", "12.3 %": the percentage as the label shows it.
    static std::string percentText(float progress);

    void describe(rm::Describer& d) const override;

private:
    rm::Sequence loadNamed(std::string sceneName, float delay);
    rm::Sequence loadIndexed(int sceneIndex, float delay);
};
