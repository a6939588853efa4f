#pragma once
// One level button of a level list: its lock, stars and best time from the
// level's records, and, when pressed, the level and its recommended gun
// category recorded for the gameplay scene.
//
// The records are keyed by levelNo; the two campaigns' buttons use numbers
// apart (the gangster list starts at kGangsterBase) so one campaign's stars
// never show on the other's list.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <vector>

namespace rm {
class AudioSource;
class Button;
class Text;
} // namespace rm

class LevelSelectionSherif;

class LevelSelection : public rm::Component {
public:
    static constexpr int kGangsterBase = 50;

    int levelNo = 0;
    rm::Ref<rm::GameObject> levelLock;
    rm::Ref<rm::GameObject> starPanel;
    std::vector<rm::Ref<rm::GameObject>> star;
    rm::Ref<rm::Text> levelTimeText;
    rm::Ref<rm::AudioSource> source;
    int gunTypeRecomended = 1;  // 1 primary, 2 secondary
    rm::Ref<rm::Button> levelButton;  // looked up at creation
    // The list this button sits on. Only level record 0 is ever marked
    // open in the records, so later levels are open by the campaign's open
    // count; the button's object name is its number in the campaign.
    rm::Ref<LevelSelectionSherif> campaign;

    void awake() override;
    void start() override;

    bool isOpen() const;
    void loadLevel();

    void describe(rm::Describer& d) const override;
};
