#pragma once
// The gun shop and loadout panel: two pages of guns (primary, secondary),
// one gun shown at a time, buying after a confirmation or a notice when the
// cash is short. What it stores ("SelectedGun", "SelectedSecondaryGun",
// "gunType") arms the player in the gameplay scene.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class CanvasGroup;
class Image;
class Text;
} // namespace rm

class WeaponStatus;

class WeaponSelection : public rm::Component {
public:
    static WeaponSelection* instance;

    rm::Ref<rm::GameObject> primaryGunsPanel, secondaryGunsPanel;
    std::vector<rm::Ref<rm::GameObject>> primaryGuns, secondaryGuns;
    std::vector<rm::Ref<rm::Image>> primaryBtnImage, secondaryBtnImage;
    rm::Ref<rm::GameObject> P, S;
    rm::Ref<rm::GameObject> SwitchBtn;
    rm::Ref<rm::Text> totalCash;
    rm::Ref<rm::CanvasGroup> mainCanvas;
    rm::Ref<rm::GameObject> primaryBuyPopUp, secondaryBuyPopUp;
    rm::Ref<rm::GameObject> notEnoughCash;
    rm::AudioClipPtr clicksound;
    rm::Ref<WeaponStatus> selectedWeapon;     // the primary gun on show
    rm::Ref<WeaponStatus> selectedSecondary;  // the secondary gun on show

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    void onClickGunsCatoguryButton(const std::string& category);
    void OnClickGunButton(int gunIndex);
    void OnClickSecondaryGunButton(int gunIndex);
    void OnClickBuy(bool isPrimary);
    void OnClickYes(bool isPrimary);
    void OnClickNo(bool isPrimary);
    void OnClickNotEnoughCashOK();
    void OnClickFreeCash() {}
    void ShowRewardedAd() {}
    void sounds();

    void describe(rm::Describer& d) const override;

private:
    void refreshCash();
    void showGun(std::vector<rm::Ref<rm::GameObject>>& guns, std::vector<rm::Ref<rm::Image>>& images, int index);
    void showSelected(bool primary);
};
