#pragma once
// A campaign's level list: which levels are open (the campaign's open
// count, "UnlockedSherifLevels" / "UnlockedGangsterLevels", is the highest
// open level number), the cash, and the level the player picks.
//
// It also owns the campaign selector sORg (0 sheriff, 1 gangster), which
// the main menu writes and the gameplay scene reads; it lives for the run.
// The gameplay side reaches the same int as CampaignChoice::sORg.

#include "game/missions/CampaignChoice.h"
#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class Button;
class Text;
} // namespace rm

class LevelSelectionSherif : public rm::Component {
public:
    static inline int& sORg = CampaignChoice::sORg;

    int SorG = 0;                                // this panel's campaign
    std::vector<rm::Ref<rm::Button>> levels;     // each named by its level number
    std::vector<rm::Ref<rm::Text>> levelName;    // entry n-1: level n's name
    std::vector<rm::Ref<rm::GameObject>> lockIcon;  // entry n-1: level n's lock
    rm::Ref<rm::Text> totalCash;

    static std::string openCountKey(int campaign);
    // The stored open count of this panel's campaign (0 when absent).
    int openCount() const;
    bool isOpen(int level) const { return level == 0 || (level > 0 && level <= openCount()); }

    void awake() override;
    void start() override;

    // Makes `index` the campaign's current level when it is open.
    void levelSelect(int index);

    void describe(rm::Describer& d) const override;
};
