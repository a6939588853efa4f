#pragma once
// The rack by the range's gate: standing at it the player takes any gun of
// the kit ("Use" hands over the next one, or a button on the rack's panel a
// chosen one), the dynamite pouch is filled again and the gun in hand gets
// its reserve back from the ammunition box (a pickup, as the kit has it).

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class KitWeaponSelector;
class Text;
} // namespace rm

class GunRack : public rm::Component {
public:
    rm::Ref<rm::KitWeaponSelector> selector;
    rm::Ref<rm::GameObject> panel;  // shown while the player stands at the rack
    rm::Ref<rm::Text> prompt;
    std::vector<std::string> gunNames;
    int grenadeStock = 3;
    // The reserve each slot is topped up to.
    std::vector<int> fullReserve;

    void onTriggerEnter(const rm::Contact& c) override;
    void onTriggerExit(const rm::Contact& c) override;
    void update() override;
    void describe(rm::Describer& d) const override;

    // Hands over the gun in `slot` and restocks; false when the change is refused.
    bool take(int slot);
    void restock();
    bool playerAtRack() const { return m_present > 0; }

private:
    int m_present = 0;
    int m_taken = 0;
};
