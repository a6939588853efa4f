/*
 * Builds a small gun shop in code and drives WeaponSelection through its click handlers, comparing
 * what is on screen with what PrefsManager has stored. The stored choices are set first, then the
 * scene is loaded, then open() sets the cash, activates the panel and steps once so the shop can
 * fill itself in. Clicks then follow a player's path: show a gun, ask to buy it, answer the
 * dialog. While a dialog or notice is up the canvas group is not interactable, and answering it
 * makes the group interactable again.
 */
#include "game/frontend/WeaponSelection.h"
#include "game/frontend/WeaponStatus.h"
#include "game/progress/PrefsManager.h"
#include "harness/TestEngine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rm;

namespace {

// A shop of three primary guns (free, 500, 2000) and two secondary (free,
// 300), each display object with its buy and play buttons and price panel.
struct Shop {
    // These pointers are null or empty until build() has run, so a test may use them only after
    // the scene is loaded.
    WeaponSelection* ws = nullptr;
    CanvasGroup* group = nullptr;
    std::vector<WeaponStatus*> primary, secondary;

    WeaponStatus* gun(SceneBuild& b, GameObject* page, int id, int price, bool isPrimary) {
        GameObject* o = b.scene().createObject(std::to_string(id), page);
        auto* s = o->addComponent<WeaponStatus>();
        s->isPrimary = isPrimary;
        s->gunID = id;
        s->gunPrice = price;
        s->buyBtn = b.scene().createObject("Buy", o);
        s->playBtn = b.scene().createObject("Play", o);
        GameObject* price_ = b.scene().createObject("Price", o);
        // Frame has to be created before Label, because price() reads the Text from child 1 of the
        // panel.
        b.scene().createObject("Frame", price_);
        b.scene().createObject("Label", price_)->addComponent<Text>();
        s->pricePanel = price_;
        // The owned sprite comes first and the locked one second; the tests look for these two
        // names on the gun's button image.
        s->POnOff = {"owned", "locked"};
        s->SOnOff = {"owned", "locked"};
        // Each gun starts hidden, so one found active later was shown by the shop and not by this
        // setup.
        o->setActive(false);
        return s;
    }

    void build(SceneBuild& b) {
        GameObject* canvas = b.scene().createObject("Canvas");
        group = canvas->addComponent<CanvasGroup>();
        GameObject* panel = b.scene().createObject("GunSelection", canvas);
        // The panel is switched off before the component is added, which keeps the shop closed
        // until open() activates it with the test's cash and selection already stored.
        panel->setActive(false);
        ws = panel->addComponent<WeaponSelection>();
        ws->mainCanvas = group;
        ws->totalCash = b.scene().createObject("Cash", panel)->addComponent<Text>();
        GameObject* pp = b.scene().createObject("PrimaryGuns", panel);
        GameObject* sp = b.scene().createObject("SecondaryGuns", panel);
        ws->primaryGunsPanel = pp;
        ws->secondaryGunsPanel = sp;
        ws->P = b.scene().createObject("P", panel);
        ws->S = b.scene().createObject("S", panel);
        ws->SwitchBtn = b.scene().createObject("Switch", panel);
        ws->primaryBuyPopUp = b.scene().createObject("BuyPrimary", panel);
        ws->secondaryBuyPopUp = b.scene().createObject("BuySecondary", panel);
        ws->notEnoughCash = b.scene().createObject("NotEnoughCash", panel);
        ws->primaryBuyPopUp->setActive(false);
        ws->secondaryBuyPopUp->setActive(false);
        ws->notEnoughCash->setActive(false);
        int pPrices[] = {0, 500, 2000}, sPrices[] = {0, 300};
        // The index i serves as gun ID, as place in the gun list and as place in the image list.
        // The three must stay in step, since a test clicks gun 1 and then looks at image 1.
        for (int i = 0; i < 3; ++i) {
            primary.push_back(gun(b, pp, i, pPrices[i], true));
            ws->primaryGuns.push_back(&primary.back()->gameObject());
            ws->primaryBtnImage.push_back(b.scene().createObject("Hi" + std::to_string(i), pp)->addComponent<Image>());
        }
        for (int i = 0; i < 2; ++i) {
            secondary.push_back(gun(b, sp, i, sPrices[i], false));
            ws->secondaryGuns.push_back(&secondary.back()->gameObject());
            ws->secondaryBtnImage.push_back(b.scene().createObject("Hi" + std::to_string(i), sp)->addComponent<Image>());
        }
    }
};

class WeaponShopTest : public ::testing::Test {
protected:
    WeaponShopTest() {
        // A player past the first run: gun 0 of each kind selected.
        PrefsManager::setSelectedGun(0);
        PrefsManager::setSelectedSecondary(0);
        t.loadScene("shop", [this](SceneBuild& b) { shop.build(b); });
    }
    // This body runs before the members are destroyed, so t is still alive to write out whatever a
    // test left unsaved.
    ~WeaponShopTest() override { t.prefs().save(); }
    void open(int cash) {
        // Passes the difference from the stored total, relying on setTotalCash() to add its
        // argument: with 200 stored, open(500) passes 300 and ends at 500.
        PrefsManager::setTotalCash(cash - PrefsManager::getTotalCash());
        shop.ws->gameObject().setActive(true);
        t.step();
    }
    // An empty reference counts as off. Only the object's own flag is read, so a hidden parent
    // does not change the answer.
    static bool on(const Ref<GameObject>& o) { return o && o->activeSelf(); }
    static std::string price(WeaponStatus* s) { return s->pricePanel->children()[1]->getComponent<Text>()->text; }

    TestEngine t;
    Shop shop;
};

// Nothing is clicked here: opening the shop with gun 0 stored is enough to show it, and its price
// of 0 unlocks it for a player without cash.
TEST_F(WeaponShopTest, FreeGunIsOwnedWithoutBuyingAndShowingItSelectsIt) {
    open(0);
    WeaponStatus* free = shop.primary[0];
    EXPECT_EQ(PrefsManager::getGunStatus(0), "Unlocked");
    EXPECT_TRUE(free->gameObject().activeSelf());
    EXPECT_FALSE(on(free->buyBtn));
    EXPECT_FALSE(on(free->pricePanel));
    EXPECT_TRUE(on(free->playBtn));
    EXPECT_TRUE(on(shop.ws->SwitchBtn));
    EXPECT_EQ(shop.ws->selectedWeapon.get(), free);
    EXPECT_EQ(shop.ws->primaryBtnImage[0]->sprite, "owned");
    EXPECT_TRUE(shop.ws->primaryBtnImage[0]->gameObject().activeSelf());
    EXPECT_FALSE(shop.ws->primaryBtnImage[1]->gameObject().activeSelf());
    EXPECT_EQ(shop.ws->totalCash->text, "0");
}

TEST_F(WeaponShopTest, ShowingAnUnownedGunKeepsTheSelectionAndShowsItsPrice) {
    open(100);
    shop.ws->OnClickGunButton(2);
    WeaponStatus* dear = shop.primary[2];
    EXPECT_FALSE(shop.primary[0]->gameObject().activeSelf());
    EXPECT_TRUE(dear->gameObject().activeSelf());
    // selectedWeapon is the gun on display, while the stored selection is the one the player owns
    // and uses. The two part here, with gun 2 on display and gun 0 still stored.
    EXPECT_EQ(shop.ws->selectedWeapon.get(), dear);
    EXPECT_EQ(PrefsManager::getSelectedGun(), 0);
    EXPECT_TRUE(on(dear->buyBtn));
    EXPECT_FALSE(on(dear->playBtn));
    EXPECT_FALSE(on(shop.ws->SwitchBtn));
    EXPECT_EQ(price(dear), "Price: 2000");
    EXPECT_EQ(shop.ws->primaryBtnImage[2]->sprite, "locked");
}

// The lower edge of being able to pay: 500 in cash against a price of 500 must open the confirm
// dialog, and Yes must leave exactly 0.
TEST_F(WeaponShopTest, CashEqualToThePriceBuysTheGunAndSelectsIt) {
    open(500);
    shop.ws->OnClickGunButton(1);
    shop.ws->OnClickBuy(true);
    EXPECT_TRUE(on(shop.ws->primaryBuyPopUp));
    EXPECT_FALSE(on(shop.ws->notEnoughCash));
    EXPECT_FALSE(shop.group->interactable);
    shop.ws->OnClickYes(true);
    EXPECT_EQ(PrefsManager::getTotalCash(), 0);
    EXPECT_EQ(PrefsManager::getGunStatus(1), "Unlocked");
    EXPECT_EQ(PrefsManager::getSelectedGun(), 1);
    EXPECT_FALSE(on(shop.primary[1]->buyBtn));
    EXPECT_FALSE(on(shop.primary[1]->pricePanel));
    EXPECT_TRUE(on(shop.primary[1]->playBtn));
    EXPECT_FALSE(on(shop.ws->primaryBuyPopUp));
    EXPECT_TRUE(shop.group->interactable);
    EXPECT_EQ(shop.ws->totalCash->text, "0");
    EXPECT_FALSE(t.prefs().dirty()) << "the purchase is saved at once";
}

// One short of the price, 499 against 500. Together with the purchase at exactly 500 this pins the
// comparison to cash being at least the price.
TEST_F(WeaponShopTest, TooLittleCashShowsTheNoticeAndStoresNothing) {
    open(499);
    shop.ws->OnClickGunButton(1);
    shop.ws->OnClickBuy(true);
    EXPECT_TRUE(on(shop.ws->notEnoughCash));
    EXPECT_FALSE(on(shop.ws->primaryBuyPopUp));
    EXPECT_FALSE(shop.group->interactable);
    shop.ws->OnClickNotEnoughCashOK();
    EXPECT_FALSE(on(shop.ws->notEnoughCash));
    EXPECT_TRUE(shop.group->interactable);
    EXPECT_EQ(PrefsManager::getTotalCash(), 499);
    EXPECT_NE(PrefsManager::getGunStatus(1), "Unlocked");
    EXPECT_EQ(PrefsManager::getSelectedGun(), 0);
}

// 5000 is far above the second secondary gun's price of 300, so the confirm dialog opens and No is
// the only thing that stops the purchase.
TEST_F(WeaponShopTest, DecliningThePurchaseChangesNothing) {
    open(5000);
    shop.ws->OnClickSecondaryGunButton(1);
    shop.ws->OnClickBuy(false);
    EXPECT_TRUE(on(shop.ws->secondaryBuyPopUp));
    shop.ws->OnClickNo(false);
    EXPECT_FALSE(on(shop.ws->secondaryBuyPopUp));
    EXPECT_TRUE(shop.group->interactable);
    EXPECT_EQ(PrefsManager::getTotalCash(), 5000);
    EXPECT_EQ(PrefsManager::getSelectedSecondary(), 0);
}

TEST_F(WeaponShopTest, CategoryButtonsSwapThePagesAndStoreTheCategory) {
    open(0);
    EXPECT_TRUE(on(shop.ws->primaryGunsPanel));
    EXPECT_FALSE(on(shop.ws->secondaryGunsPanel));
    shop.ws->onClickGunsCatoguryButton("Secondary");
    EXPECT_TRUE(on(shop.ws->secondaryGunsPanel));
    EXPECT_FALSE(on(shop.ws->primaryGunsPanel));
    EXPECT_TRUE(on(shop.ws->P));
    EXPECT_FALSE(on(shop.ws->S));
    EXPECT_EQ(PrefsManager::getGunType(), 2);
    shop.ws->onClickGunsCatoguryButton("Primary");
    EXPECT_EQ(PrefsManager::getGunType(), 1);
    // An unknown name still hides both pages, but the stored category keeps the 1 written by the
    // Primary click just before.
    shop.ws->onClickGunsCatoguryButton("Melee");
    EXPECT_FALSE(on(shop.ws->primaryGunsPanel));
    EXPECT_FALSE(on(shop.ws->secondaryGunsPanel));
    EXPECT_EQ(PrefsManager::getGunType(), 1) << "an unknown category stores nothing";
}

// The shop has primary guns 0 to 2, so 9 is outside the list. It is stored before open(), because
// opening the shop is what shows the stored gun. The secondary page must still show its own gun.
TEST_F(WeaponShopTest, AStoredGunTheShopLacksShowsNothingInsteadOfReadingPastTheList) {
    PrefsManager::setSelectedGun(9);
    open(0);
    for (WeaponStatus* s : shop.primary) EXPECT_FALSE(s->gameObject().activeSelf());
    EXPECT_TRUE(shop.secondary[0]->gameObject().activeSelf());
    shop.ws->OnClickBuy(true);  // nothing shown: no crash, no dialog
    EXPECT_FALSE(on(shop.ws->primaryBuyPopUp));
    EXPECT_FALSE(on(shop.ws->notEnoughCash));
}

} // namespace
