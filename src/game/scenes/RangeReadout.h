#pragma once
// The range's board in the corner: clip and reserve of the gun in hand, the
// distance and hits of the last shot, the dynamite left, the gun's name.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class KitRayFirer;
class KitWeaponSelector;
class Text;
} // namespace rm

class RangeReadout : public rm::Component {
public:
    rm::Ref<rm::KitWeaponSelector> selector;
    rm::Ref<rm::KitRayFirer> firer;
    rm::Ref<rm::Text> ammoText, shotText, dynamiteText, gunText;
    std::vector<std::string> gunNames;

    void update() override;
    void describe(rm::Describer& d) const override;

    int totalHits() const { return m_hits; }

private:
    int m_seenShots = 0;
    int m_hits = 0;
    std::string m_shot = "No shot yet";
};
