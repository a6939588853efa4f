#pragma once
// The main menu's hub: it owns the menu's panels (the menu, both campaigns'
// level lists, the gun shop, the loading panel) and its small dialogs
// (free cash, no video, quit, more games, privacy), records the chosen
// campaign, shows the cash, and writes a new player's first record.
//
// Adverts go through AdsManager::Instance(); without one the free cash
// pays nothing and no interstitial shows.

#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <functional>

namespace rm {
class AudioSource;
class CanvasGroup;
class Text;
} // namespace rm

class MainUIController : public rm::Component {
public:
    rm::Ref<rm::GameObject> mainMenu;
    rm::Ref<rm::GameObject> levelsSelectionSherif;
    rm::Ref<rm::GameObject> levelsSelectionGanster;
    rm::Ref<rm::GameObject> gunSelection;
    rm::Ref<rm::GameObject> loading;  // carries the Loading component
    rm::Ref<rm::GameObject> FreeCashDialoge;
    rm::Ref<rm::GameObject> videoNotAvailble;
    rm::Ref<rm::GameObject> quitDialog;
    rm::Ref<rm::GameObject> moreGamesDialog;
    rm::Ref<rm::GameObject> privacyPolicyDialog;
    rm::Ref<rm::CanvasGroup> mainCanvas;
    rm::Ref<rm::Text> totalCash;
    rm::AudioClipPtr tapSound;
    rm::Ref<rm::AudioSource> source;
    // Quits the game; the application's quit unless a test sets its own.
    std::function<void()> quitApplication;

    static MainUIController* instance;
    // The live controller, looked up in the loaded scenes when not yet known.
    static MainUIController* Instance();

    void awake() override;
    void onEnable() override;
    void start() override;
    void onDestroy() override;

    void OnClickPlaySherif();
    void OnClickPlayGangster();
    void OnClickBack();
    void OnClickGunSelectionPlay();
    void OnClickGunSelectionBack();
    void loadingOn();

    void FreeCash();
    void FreeCashYes();
    void FreeCashNo();
    void OnGetReward();
    void VideoNotAvailable();
    void Ok();

    void OnClickExit();
    void OnClickYes();
    void OnClickNo();
    void OnClickRateUs();
    void OnClickMoreGames();
    void OnClickPrivacyPolicyDialog();
    void objectDeactive(rm::GameObject* dialog);
    void OnRateUs();
    void OnMoreGames();
    void OnClickPrivacyPolicy();

    void refreshCash();
    void describe(rm::Describer& d) const override;

private:
    void playTap();
};
