/*
 * Keeps one shop gun's buttons, price and sprite in step with whether it is owned. Activating the
 * gun runs updateGunStatus and then makes it the shop's current gun, which is what the buy buttons
 * act on. The shop calls updateGunStatus again after a purchase, so the same path turns a gun on
 * sale into a selected one.
 */
#include "game/frontend/WeaponStatus.h"
#include "game/frontend/WeaponSelection.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace {
void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get()) g->setActive(on);
}
// Does nothing when the id has no image or the look is missing, so short lists are allowed: with
// one look, asking for look 1 keeps the old sprite.
void setSprite(std::vector<rm::Ref<rm::Image>>& images, int id, const std::vector<std::string>& looks, size_t look) {
    if (id < 0 || id >= int(images.size()) || look >= looks.size()) return;
    if (rm::Image* img = images[size_t(id)].get()) img->sprite = looks[look];
}
} // namespace

// A price of 0 counts as owned whatever status is stored.
bool WeaponStatus::isOwned(bool primary, int id, int price) {
    std::string status = primary ? PrefsManager::getGunStatus(id) : PrefsManager::getSecondaryStatus(id);
    return status == PrefsManager::unLocked || price == 0;
}

// Stores free guns as unlocked too, so code that reads only the status agrees with isOwned.
void WeaponStatus::awake() {
    if (gunPrice != 0) return;
    if (isPrimary)
        PrefsManager::setGunStatus(gunID, PrefsManager::unLocked);
    else
        PrefsManager::setSecondaryStatus(gunID, PrefsManager::unLocked);
}

void WeaponStatus::onEnable() {
    updateGunStatus(gunID, isPrimary);
    if (WeaponSelection* shop = WeaponSelection::instance) {
        if (isPrimary)
            shop->selectedWeapon = this;
        else
            shop->selectedSecondary = this;
    }
}

void WeaponStatus::updateGunStatus(int id, bool primary) {
    WeaponSelection* shop = WeaponSelection::instance;
    std::vector<rm::Ref<rm::Image>> none;
    // Without a shop this refers to the empty local list, and setSprite then returns at its range
    // check.
    std::vector<rm::Ref<rm::Image>>& images = shop ? (primary ? shop->primaryBtnImage : shop->secondaryBtnImage) : none;
    const std::vector<std::string>& looks = primary ? POnOff : SOnOff;
    if (isOwned(primary, id, gunPrice)) {
        show(buyBtn, false);
        setSprite(images, id, looks, 0);
        show(pricePanel, false);
        show(playBtn, true);
        // Merely viewing an owned gun changes the stored loadout; the branch below leaves the
        // earlier selection in place.
        if (primary)
            PrefsManager::setSelectedGun(id);
        else
            PrefsManager::setSelectedSecondary(id);
        if (shop) show(shop->SwitchBtn, true);
        return;
    }
    if (shop) show(shop->SwitchBtn, false);
    show(buyBtn, true);
    setSprite(images, id, looks, 1);
    show(pricePanel, true);
    // The label is the second child, so at least two are needed; a gunPrice of 500 reads "Price:
    // 500".
    if (rm::GameObject* panel = pricePanel.get(); panel && panel->children().size() > 1)
        if (rm::Text* label = panel->children()[1]->getComponent<rm::Text>())
            label->text = "Price: " + std::to_string(gunPrice);
    show(playBtn, false);
}

void WeaponStatus::describe(rm::Describer& d) const {
    d.field("isPrimary", isPrimary);
    d.field("gunID", gunID);
    d.field("gunPrice", gunPrice);
    d.field("owned", isOwned(isPrimary, gunID, gunPrice));
}
