#pragma once
// The game's global constants and a few small rules over the preference
// store: cash as a clamped property, the sound flag, a level-lock scheme, a
// star store, experience with a player level from a fixed threshold table,
// and the payout of a watched rewarded video.
//
// The lock, star and experience rules keep their own keys ("Level" + N,
// "star" + N, "playerXP") and do not save; their writes reach the disk with
// the next save anyone makes. Cash goes through PrefsManager, which does.

#include "platform/engine/core/Component.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

class Constants : public rm::Component {
public:
    static constexpr int defaultCoins = 100;
    static constexpr int isSound = 1;
    static inline const std::string levelPref = "Level";
    static constexpr int totalStars = 3;
    static inline const std::string levelStarPrefs = "star";

    static bool ShowFleshEffect;
    static int selectedLevel;
    // playerLevelExperience[i] is the experience needed for player level i.
    static std::array<int, 12> playerLevelExperience;

    enum class Scene : int32_t { Splash = 0, MainMenu = 1, Gameplay = 2 };

    // Reading gives the stored cash; writing adds max(v, 0) to it.
    static int getCoins();
    static void setCoins(int v);

    static bool getIsSound();
    static void setIsSound(bool on);

    // Level 0 is never locked.
    static bool isLevelLocked(int levelNum);
    // Unlocks levelNum + 1; false when it already was.
    static bool UnlockNextLevel(int levelNum);

    int GetLevelStars(int levelNumber) const;
    // Stores the stars clamped to 0..totalStars and returns what is stored.
    int setLevelStars(int levelNumber, int stars);

    // Reads 10 when unset; writing adds to the stored value (0 when unset).
    static int getPlayerXP();
    static void setPlayerXP(int value);
    static int getPlayerLevel();
    static bool isXpReached(int xplevel);

    // Pays out a rewarded video the player watched to the end.
    static void RewardedAd(std::string_view _rewardType, int _reward);
};
