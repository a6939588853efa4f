#pragma once
// The player's progress record: every key of levels, stars, best times,
// unlocks, cash, owned and selected guns, grenades and the first-run marker
// is named here and nowhere else. All operations are static and work on
// the active preference store; each setter saves at once, each getter reads
// with the key's fixed default. Without an active store reads give the
// defaults and writes are dropped (logged once).
//
// Keys with an index are prefix + decimal index + suffix ("Level10Stars"),
// so no two indices share a key.

#include "platform/engine/core/Component.h"

#include <string>
#include <string_view>

class PrefsManager : public rm::Component {
public:
    static inline const std::string locked = "Locked";
    static inline const std::string unLocked = "Unlocked";
    static inline const std::string completed = "Completed";
    static inline const std::string yes = "Yes";
    static inline const std::string no = "No";

    static void setLevelsStars(int level, int stars);
    static int getLevelsStars(int level);
    static void setLevelBestTime(int level, int second);
    static int getLevelBestTime(int level);
    static void setLevelCompleteStatus(int index, std::string_view status);
    static std::string getLevelCompleteStatus(int index);

    static void setCurrentLevel(int index);
    static int getCurrentLevel();
    static void setCurrentLevelStatus(int index, std::string_view status);
    static std::string getCurrentLevelStatus(int index);

    static void setCurrentSherifLevel(int index);
    static int getCurrentSherifLevel();
    static void setCurrentGangsterLevel(int index);
    static int getCurrentGangsterLevel();
    static void setCurrentSherifLevelStatus(int index, std::string_view status);
    static std::string getCurrentSherifLevelStatus(int index);
    static void setCurrentGangsterLevelStatus(int index, std::string_view status);
    static std::string getCurrentGangsterLevelStatus(int index);

    // Adds `amount` (negative for a purchase); no bounds.
    static void setTotalCash(int amount);
    static int getTotalCash();

    static void setSelectedGun(int index);
    static int getSelectedGun();
    static void setSelectedSecondary(int index);
    static int getSelectedSecondary();
    static void setGunType(int type);
    static int getGunType();
    static void setGunStatus(int gunID, std::string_view status);
    static std::string getGunStatus(int gunID);
    static void setSecondaryStatus(int gunID, std::string_view status);
    static std::string getSecondaryStatus(int gunID);

    // Adds `amount` (-1 per throw) to the count, which reads 3 when unset.
    static void setGrenadesAmount(int amount);
    static int getGrenadesAmount();

    static void setFirstTimePlay(std::string_view status);
    static std::string getFirstTimePlay();

    // The record of a new player, written once, when the main menu first
    // opens: gun 0 of each kind owned, level record 0 open, 500 cash. The
    // marker goes last so a run cut short part way does it all again.
    static void initFirstRun();

    // prefix + index + suffix.
    static std::string key(std::string_view prefix, int index, std::string_view suffix = {});
};
