#pragma once
// One gun on show in the gun shop: its id, category and price, and the
// buttons that follow whether it is owned. Showing an owned gun selects it;
// there is no separate equip step.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

class WeaponStatus : public rm::Component {
public:
    bool isPrimary = true;
    int gunID = 0;
    int gunPrice = 0;  // 0: free, owned from the start
    rm::Ref<rm::GameObject> buyBtn;
    rm::Ref<rm::GameObject> playBtn;
    std::vector<std::string> POnOff;  // sprites: 0 owned look, 1 not-owned look
    std::vector<std::string> SOnOff;
    rm::Ref<rm::GameObject> pricePanel;  // child 1 carries the price label

    static bool isOwned(bool primary, int id, int price);

    void awake() override;
    void onEnable() override;

    void updateGunStatus(int id, bool primary);

    void describe(rm::Describer& d) const override;
};
