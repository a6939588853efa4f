// The level controller picks the control set of the level's control type
// and loads that set's stored layout.

#include "game/missions/MissionFixture.h"
#include "game/player/ControlSets.h"
#include "game/player/UICustomization.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/shooter/FpsInput.h"

#include <fmt/format.h>

namespace {

// Pairs the controlType text written into the level with the set that the level controller must
// then pick.
struct TypeCase {
    const char* controlType;
    bool walking;
};

class LevelControls : public MissionTest, public ::testing::WithParamInterface<TypeCase> {
public:
    ControlSet standing, walking;

    // Builds a mission and both control sets in one scene. The stored layouts must be written
    // before this call, because creating a set with no saved flag stores its defaults. A failed
    // assertion returns from build only, so the test body would go on.
    void build(const TypeCase& c) {
        std::string err;
        // The doubled braces come out as single ones in the JSON; the only placeholder is the
        // controlType.
        std::string level = campaign(fmt::format(R"({{"name": "L1", "mode": "FreeTime", "timeFor3Star": 60,
            "timeFor2Star": 120, "controlType": "{}", "playerStart": [0, 0, 0],
            "waves": [{{"levelsEnemy": 1, "actors": [{{"type": "enemy", "position": [0, 0, 40], "viewRange": 1}}]}}]}})",
                                                 c.controlType));
        sheriff = LevelLoader::parse(level, "sheriff.json", err);
        ASSERT_TRUE(sheriff) << err;
        // Both campaigns get the same level, so the result does not depend on which of them runs.
        gangster = sheriff;
        guns = rm::GunCatalog::parse(kTestGuns, "guns.json", err);
        ASSERT_TRUE(guns) << err;
        ControlSets::installHooks(t.engine());
        // Setup holds pointers into the fixture's own members, so the copy captured by the lambda
        // stays valid when the scene is built.
        MissionBuilder::Setup setup{&*sheriff, &*gangster, &*guns, false};
        t.loadScene("Gameplay", [this, setup](rm::SceneBuild& b) {
            m = MissionBuilder::build(b.scene(), setup);
            MissionHooks::install(b.engine(), m.hud);
            rm::GameObject* canvas = b.scene().createObject("ControlsCanvas");
            canvas->addComponent<rm::Canvas>();
            canvas->addComponent<rm::RectTransform>();
            // The wiring needs the mission's player, so the mission has to be built before the
            // control sets.
            ControlSets::Wiring w{m.playerObject->getComponent<rm::FpsInput>(), m.playerObject->getComponent<rm::WeaponSet>(),
                                  nullptr};
            standing = ControlSets::buildStanding(b.scene(), canvas, w);
            walking = ControlSets::buildWalking(b.scene(), canvas, w);
            // Both controllers get both roots: UI is the standing set, UIwalkable the walking one.
            // They only differ by the level's control type when it comes to choosing.
            for (LevelsController* lc : {m.sheriff, m.gangster}) {
                lc->UI = standing.root;
                lc->UIwalkable = walking.root;
            }
        });
    }
};

TEST_P(LevelControls, TheLevelChoosesTheSetAndLoadsItsLayout) {
    const TypeCase& c = GetParam();
    // Saved layouts of both sets: fire (index 1 walking, 0 standing) moved.
    store.setInt("IsPositionChangedStanding", 1);
    store.setInt("IsPositionChangedWalking", 1);
    // Every value differs between the two layouts and from the defaults, so loading the wrong one,
    // or none, shows up in position, scale and opacity alike.
    store.setFloat("0positionXStanding", -333.0f);
    store.setFloat("0scaleXStanding", 1.2f);
    store.setFloat("0TransparencyStanding", 0.6f);
    store.setFloat("1positionXWalking", -444.0f);
    store.setFloat("1scaleXWalking", 0.8f);
    store.setFloat("1TransparencyWalking", 0.7f);
    build(c);
    t.step();

    // The set that was not chosen must be hidden too, or two sets of controls would show at once.
    const ControlSet& chosen = c.walking ? walking : standing;
    const ControlSet& other = c.walking ? standing : walking;
    EXPECT_TRUE(chosen.root->activeSelf()) << c.controlType;
    EXPECT_FALSE(other.root->activeSelf()) << c.controlType;
    EXPECT_EQ(UICustomization::Instance, chosen.customization) << c.controlType;
    // Fire is looked up by name, as its index is not the same in the two sets.
    rm::GameObject* fire = chosen.find("Fire")->live;
    EXPECT_FLOAT_EQ(rm::RectTransform::of(*fire)->anchoredPosition.x, c.walking ? -444.0f : -333.0f) << c.controlType;
    EXPECT_FLOAT_EQ(fire->transform().localScale().x, c.walking ? 0.8f : 1.2f) << c.controlType;
    EXPECT_FLOAT_EQ(fire->getComponent<rm::Image>()->color.a, c.walking ? 0.7f : 0.6f) << c.controlType;
    // The pause dialog's button opens this set's editor.
    EXPECT_TRUE(ControlSets::openEditor());
    EXPECT_TRUE(chosen.editor->activeSelf());
}

// The two spellings, capital letter included, are the texts put into the level. They also serve as
// test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Levels, LevelControls,
                         ::testing::Values(TypeCase{"Standing", false}, TypeCase{"walkable", true}),
                         [](const ::testing::TestParamInfo<TypeCase>& i) { return std::string(i.param.controlType); });

} // namespace
