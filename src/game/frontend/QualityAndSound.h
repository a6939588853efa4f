#pragma once
// The settings panel's graphics preset and sound switch. The preset is
// stored ("Quailty") and applied again whenever a panel is made; the switch
// mutes or unmutes for this run only, over the master volume of the desktop
// settings (each keeps its own value: unmuting brings that volume back).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {
class Image;
} // namespace rm

class QualityAndSound : public rm::Component {
public:
    static inline const char* kQualityKey = "Quailty";

    std::vector<rm::Ref<rm::GameObject>> quality;  // one marker per preset
    std::vector<rm::Ref<rm::Image>> imgs;          // one highlight per preset
    rm::Ref<rm::Image> soundImg;                   // shown while sound is on
    bool oNoFF = true;                             // true: the next press mutes (mirrors the mute)

    // The stored preset to the renderer's hook; also done at start-up, as
    // the panel itself wakes only when first opened.
    static void applyStored();

    void awake() override;
    void onEnable() override;

    void Quality(int i);
    void Sound();

    void describe(rm::Describer& d) const override;
};
