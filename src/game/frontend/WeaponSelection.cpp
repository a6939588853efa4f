/*
 * Runs the gun shop: switches between two pages, shows one gun at a time and takes a purchase
 * through its popups. Showing a gun activates its object, whose WeaponStatus then reports itself
 * back as the selected one, and the buy handlers work on that reference. Ownership, cash and the
 * loadout live in PrefsManager, so each handler reads or writes there and then refreshes what is
 * on screen. While a popup is open the main canvas is not interactable, and the handlers that
 * close a popup give it back.
 */
#include "game/frontend/WeaponSelection.h"
#include "game/frontend/MainUIController.h"
#include "game/frontend/WeaponStatus.h"
#include "game/progress/PrefsManager.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/StaticReset.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

// The shop that WeaponStatus reports to; null while no shop exists, which WeaponStatus checks for.
WeaponSelection* WeaponSelection::instance = nullptr;

namespace {
const bool g_reset = rm::registerStaticReset([] { WeaponSelection::instance = nullptr; });

void show(const rm::Ref<rm::GameObject>& o, bool on) {
    if (rm::GameObject* g = o.get()) g->setActive(on);
}
void show(const rm::Ref<rm::Image>& img, bool on) {
    if (rm::Image* i = img.get()) i->gameObject().setActive(on);
}
void setInteractable(const rm::Ref<rm::CanvasGroup>& group, bool on) {
    if (rm::CanvasGroup* g = group.get()) g->interactable = on;
}
// Plays through the main menu's audio source, so without a menu or a source the tap is silent.
void tapSound() {
    if (MainUIController* menu = MainUIController::Instance())
        if (rm::AudioSource* s = menu->source.get()) s->play();
}
} // namespace

void WeaponSelection::awake() {
    (void)g_reset;
    // Set before the panels are switched, because activating a panel can run
    // WeaponStatus::onEnable, which finds the shop through this pointer.
    instance = this;
    show(primaryGunsPanel, true);
    show(secondaryGunsPanel, false);
    for (auto& img : primaryBtnImage) show(img, false);
    for (auto& img : secondaryBtnImage) show(img, false);
    if (rm::PrefStore* prefs = rm::PrefStore::active()) {
        // Zero is written only where the key is missing, so a stored value survives each new
        // awake.
        if (!prefs->hasKey("SelectedPgun")) prefs->setInt("SelectedPgun", 0);
        if (!prefs->hasKey("SelectedSgun")) prefs->setInt("SelectedSgun", 0);
        prefs->save();
    }
}

// Cash may have changed while the panel was closed, so the total is read again on each opening.
void WeaponSelection::onEnable() { refreshCash(); }

void WeaponSelection::start() {
    refreshCash();
    showSelected(true);
    showSelected(false);
}

// Puts the stored gun of one category on show. The stored number serves both as list position and
// as gun id, so the lists must be in id order: a stored 2 activates the third gun. It does not
// hide the others.
void WeaponSelection::showSelected(bool primary) {
    auto& guns = primary ? primaryGuns : secondaryGuns;
    auto& images = primary ? primaryBtnImage : secondaryBtnImage;
    int index = primary ? PrefsManager::getSelectedGun() : PrefsManager::getSelectedSecondary();
    if (index < 0 || index >= int(guns.size()) || !guns[size_t(index)]) {
        // A stored id the shop no longer has (an older save): show nothing
        // rather than read past the list.
        rm::Log::once(rm::LogLevel::Warning, primary ? "shop-primary" : "shop-secondary",
                      "the stored gun " + std::to_string(index) + " is not in the shop");
        return;
    }
    rm::GameObject* gun = guns[size_t(index)].get();
    gun->setActive(true);
    WeaponStatus* status = gun->getComponent<WeaponStatus>();
    if (primary)
        selectedWeapon = status;
    else
        selectedSecondary = status;
    // Refreshes the buttons for the gun and, if it is owned, stores it as the selection again.
    if (status) status->updateGunStatus(index, primary);
    if (index < int(images.size()))
        if (rm::Image* img = images[size_t(index)].get()) {
            img->gameObject().setActive(true);
            // The fallback makes this expression a temporary copy, which the const reference keeps
            // alive for the rest of the block.
            const auto& looks = status ? (primary ? status->POnOff : status->SOnOff) : std::vector<std::string>{};
            if (!looks.empty()) img->sprite = looks[0];
        }
}

void WeaponSelection::onDestroy() {
    // An old shop destroyed after a new one has woken must not clear the new one's pointer.
    if (instance == this) instance = nullptr;
}

void WeaponSelection::refreshCash() {
    if (rm::Text* t = totalCash.get()) t->text = std::to_string(PrefsManager::getTotalCash());
}

// Both pages are hidden first, so a category that is neither "Primary" nor "Secondary" leaves none
// open and the stored gun type unchanged.
void WeaponSelection::onClickGunsCatoguryButton(const std::string& category) {
    tapSound();
    show(primaryGunsPanel, false);
    show(secondaryGunsPanel, false);
    if (category == "Primary") {
        show(primaryGunsPanel, true);
        show(P, false);
        show(S, true);
        PrefsManager::setGunType(1);
    } else if (category == "Secondary") {
        show(secondaryGunsPanel, true);
        show(P, true);
        show(S, false);
        PrefsManager::setGunType(2);
    }
}

void WeaponSelection::showGun(std::vector<rm::Ref<rm::GameObject>>& guns, std::vector<rm::Ref<rm::Image>>& images,
                              int index) {
    tapSound();
    // Checked before anything is hidden, so a bad index leaves the current gun on show. With five
    // guns, 0 to 4 pass and 5 is refused.
    if (index < 0 || index >= int(guns.size())) {
        rm::Log::once(rm::LogLevel::Warning, "shop-button", "no gun " + std::to_string(index) + " on this page");
        return;
    }
    // The wanted gun is switched off along with the rest, so showing it again runs its onEnable
    // even when it was already on show.
    for (auto& g : guns) show(g, false);
    for (auto& img : images) show(img, false);
    show(guns[size_t(index)], true);
    if (index < int(images.size())) show(images[size_t(index)], true);
}

void WeaponSelection::OnClickGunButton(int gunIndex) { showGun(primaryGuns, primaryBtnImage, gunIndex); }

void WeaponSelection::OnClickSecondaryGunButton(int gunIndex) { showGun(secondaryGuns, secondaryBtnImage, gunIndex); }

void WeaponSelection::OnClickBuy(bool isPrimary) {
    tapSound();
    WeaponStatus* gun = isPrimary ? selectedWeapon.get() : selectedSecondary.get();
    // Leaves before the canvas is locked; otherwise no popup would be open to unlock it.
    if (!gun) return;
    // A price equal to the cash is enough: with 500 in hand, a gun at 500 opens the confirmation
    // and one at 501 opens the notice.
    if (PrefsManager::getTotalCash() < gun->gunPrice)
        show(notEnoughCash, true);
    else
        show(isPrimary ? primaryBuyPopUp : secondaryBuyPopUp, true);
    setInteractable(mainCanvas, false);
}

// Completes the purchase that OnClickBuy offered after comparing cash and price. If the gun
// reference is gone nothing is charged, but the popup still closes and the canvas is released.
void WeaponSelection::OnClickYes(bool isPrimary) {
    tapSound();
    WeaponStatus* gun = isPrimary ? selectedWeapon.get() : selectedSecondary.get();
    if (gun) {
        PrefsManager::setTotalCash(-gun->gunPrice);
        if (isPrimary)
            PrefsManager::setGunStatus(gun->gunID, PrefsManager::unLocked);
        else
            PrefsManager::setSecondaryStatus(gun->gunID, PrefsManager::unLocked);
        // Must follow the unlock, since it reads the stored status to decide ownership. The gun
        // then counts as owned, so this also makes it the selected one.
        gun->updateGunStatus(gun->gunID, isPrimary);
    }
    show(isPrimary ? primaryBuyPopUp : secondaryBuyPopUp, false);
    setInteractable(mainCanvas, true);
    refreshCash();
}

void WeaponSelection::OnClickNo(bool isPrimary) {
    tapSound();
    show(isPrimary ? primaryBuyPopUp : secondaryBuyPopUp, false);
    setInteractable(mainCanvas, true);
}

void WeaponSelection::OnClickNotEnoughCashOK() {
    tapSound();
    show(notEnoughCash, false);
    setInteractable(mainCanvas, true);
}

void WeaponSelection::sounds() {
    rm::PrefStore* prefs = rm::PrefStore::active();
    // Only the exact stored text "True" lets the sound play.
    if (!prefs || prefs->getString("Sounds", "") != "True" || !clicksound) return;
    if (rm::AudioSource* s = gameObject().getComponent<rm::AudioSource>()) s->playOneShot(clicksound);
}

void WeaponSelection::describe(rm::Describer& d) const {
    d.field("selectedGun", PrefsManager::getSelectedGun());
    d.field("selectedSecondary", PrefsManager::getSelectedSecondary());
    d.field("gunType", PrefsManager::getGunType());
    // Can differ from the stored selection, because a gun that is not owned can be on show without
    // being selected.
    if (WeaponStatus* w = selectedWeapon.get()) d.field("shownPrimary", w->gunID);
    if (WeaponStatus* w = selectedSecondary.get()) d.field("shownSecondary", w->gunID);
}
