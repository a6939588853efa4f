#pragma once
// Tells the player, once a run, that progress could not be saved: a banner
// across the top of the screen, above every menu and the HUD, for a few
// seconds of real time. It watches the store and the settings file; the
// game plays on with what it holds in memory, and the store keeps trying.
//
//   SaveNotice/Banner/Label   (a root of its own, kept across scene loads)

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Engine;
class GameObject;
} // namespace rm

class SaveNotice : public rm::Component {
public:
    static constexpr const char* kText = "Progress could not be saved";
    static constexpr float kShowSeconds = 6.0f;
    static constexpr int kSortOrder = 90;

    rm::Ref<rm::GameObject> banner;

    // Builds the notice in the engine's kept-across-loads scene.
    static SaveNotice* install(rm::Engine& engine);

    void update() override;
    bool shown() const { return m_shown; }
    void describe(rm::Describer& d) const override;

private:
    bool m_shown = false;
    float m_left = 0.0f;
    int failures() const;
};
