// Changing, resetting and storing the bindings.
#include "platform/engine/core/Log.h"
#include "platform/engine/input/BindingTable.h"
#include "platform/engine/input/InputSystem.h"

#include <gtest/gtest.h>

#include <functional>

namespace rm {
namespace {

using S = InputSource;

TEST(BindingTable, DefaultsHaveEveryStandardName) {
    auto t = BindingTable::defaults();
    for (const char* name : {"Horizontal", "Vertical", "Mouse X", "Mouse Y", "Crouch", "Jump", "Fire1", "Fire2",
                             "Aim", "Reload", "ThrowGrenade", "Melee", "Sprint", "SwitchWeapon", "Submit", "Cancel"})
        EXPECT_NE(t.find(name), nullptr) << name;
    // The same number of entries as standard names; together with the uniqueness check below, a
    // doubled entry can't hide a missing one.
    EXPECT_EQ(t.bindings().size(), BindingTable::standardNames().size());
    // Each name once, and each with something to press.
    for (size_t i = 0; i < t.bindings().size(); ++i) {
        // A name entered twice would give the same index for both entries and fail on one of them.
        EXPECT_EQ(t.indexOf(t.bindings()[i].name), int(i)) << t.bindings()[i].name;
        EXPECT_FALSE(t.bindings()[i].sources.empty()) << t.bindings()[i].name;
    }
}

// The defaults a player expects, driven through the input system.
TEST(BindingTable, DefaultsAnswerTheUsualKeysAndButtons) {
    struct Press {
        const char* name;
        std::function<void(InputSystem&)> press;
    };
    const Press presses[] = {
        {"Jump", [](InputSystem& in) { in.keyDown(Key::Space); }},
        {"Reload", [](InputSystem& in) { in.keyDown(Key::R); }},
        {"Crouch", [](InputSystem& in) { in.keyDown(Key::C); }},
        {"SwitchWeapon", [](InputSystem& in) { in.keyDown(Key::Q); }},
        {"Cancel", [](InputSystem& in) { in.keyDown(Key::Escape); }},
    };
    for (const Press& p : presses) {
        // A new system per row, so a key held in one row can't answer for the next.
        InputSystem in;
        in.beginFrame(0.02f);
        EXPECT_FALSE(in.getButton(p.name)) << p.name;
        p.press(in);
        // Key events take effect at the next beginFrame. The empty frame before gives the press an
        // up state to change from.
        in.beginFrame(0.02f);
        EXPECT_TRUE(in.getButtonDown(p.name)) << p.name;
    }
    InputSystem in;
    in.keyDown(Key::A);
    in.beginFrame(0.02f);
    // A is the negative side of the axis, so holding it alone gives the full -1.
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), -1.0f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), 0.0f);
}

TEST(BindingTable, RebindApplysFromTheNextFrameAndResetRestores) {
    InputSystem in;
    // Replaces the whole list, so Space stops working for Jump and only J is left.
    ASSERT_TRUE(in.bindings().setSources("Jump", {S::key(Key::J)}));
    in.keyDown(Key::Space);
    in.beginFrame(0.02f);
    EXPECT_FALSE(in.getButton("Jump"));
    in.keyDown(Key::J);
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getButtonDown("Jump"));

    ASSERT_TRUE(in.bindings().resetBinding("Jump"));
    in.keyUp(Key::J);
    in.beginFrame(0.02f);
    // Space has been down since before the reset and no new key event was sent, so the button is
    // worked out from the keys held now, not from past presses.
    EXPECT_TRUE(in.getButton("Jump")) << "Space is held and back on Jump";

    in.bindings().addSource("Reload", S::mouse(MouseButton::Middle));
    // The added source stays while the default key goes, so the table differs from the defaults in
    // two ways before the full reset.
    in.bindings().removeSource("Reload", S::key(Key::R));
    EXPECT_NE(in.bindings(), BindingTable::defaults());
    in.bindings().resetToDefaults();
    EXPECT_EQ(in.bindings(), BindingTable::defaults());

    // Both calls refuse an unknown name; a new input is added through define instead.
    EXPECT_FALSE(in.bindings().setSources("NoSuchInput", {}));
    EXPECT_FALSE(in.bindings().resetBinding("NoSuchInput"));
}

TEST(BindingTable, SourcesPrintAndParse) {
    // Covers keys, mouse and pad, buttons and axes, with factors of 1, -1 and 2.5, since the
    // factor has to survive the text form too.
    const S cases[] = {S::key(Key::Space), S::key(Key::A, -1), S::mouse(MouseButton::Right),
                       S::mouseAxis(MouseAxis::Wheel), S::pad(GamepadButton::Start),
                       S::padAxis(GamepadAxis::LeftY, -1), S::padAxis(GamepadAxis::RightX, 2.5f)};
    for (const auto& s : cases) {
        auto back = S::parse(s.toString());
        ASSERT_TRUE(back) << s.toString();
        EXPECT_EQ(*back, s) << s.toString();
    }
    // A factor of -1 is written as a leading minus.
    EXPECT_EQ(S::key(Key::A, -1).toString(), "-key:A");
    EXPECT_EQ(S::parse("pad:a"), S::pad(GamepadButton::A)) << "names ignore case";
    // Covers a missing device or name, unknown ones, a factor that isn't a number and a doubled
    // minus. A factor of 0 is refused too, as such a source could never move anything.
    for (const char* bad : {"", "key", "key:", "key:Nope", "stick:A", "key:A*0", "key:A*x", ":A", "--key:A"})
        EXPECT_FALSE(S::parse(bad)) << bad;
}

TEST(BindingTable, JsonRoundTripKeepsEverything) {
    auto t = BindingTable::defaults();
    t.setSources("Jump", {S::key(Key::J), S::pad(GamepadButton::Y)});
    t.setMouseSensitivity(0.35f);
    t.setInvertY(true);
    t.setStickDeadZone(0.1f);
    t.setKeyAliases({{Key::Escape, S::pad(GamepadButton::Back)}});
    // Not one of the standard names, so this also checks that added inputs are stored with their
    // two opposing keys and their tuning.
    t.define({"Lean", {S::key(Key::E), S::key(Key::Q, -1)}, 5.0f, 6.0f, false, false});

    BindingTable back;
    EXPECT_EQ(back.fromJson(t.toJson()), "");
    // Compares the whole table, so a field left out of the JSON fails here if its value differs
    // from the default.
    EXPECT_EQ(back, t);
}

TEST(BindingTable, BadStoredDataKeepsDefaultsAndSaysWhere) {
    LogCapture log;
    BindingTable t;
    EXPECT_NE(t.fromJson("{not json"), "");
    EXPECT_EQ(t, BindingTable::defaults());

    // One bad source: the rest of the entry and of the file still apply.
    std::string fault = t.fromJson(R"({"mouseSensitivity": "fast", "stickDeadZone": 0.3,
        "inputs": {"Jump": {"sources": ["key:J", "key:Nope"]}, "Reload": 5}})");
    // The returned text names the setting at fault. That setting keeps its default, while the dead
    // zone beside it is still taken.
    EXPECT_NE(fault.find("mouseSensitivity"), std::string::npos) << fault;
    EXPECT_FLOAT_EQ(t.mouseSensitivity(), BindingTable::defaults().mouseSensitivity());
    EXPECT_FLOAT_EQ(t.stickDeadZone(), 0.3f);
    ASSERT_NE(t.find("Jump"), nullptr);
    // Stored sources replace the default ones and don't join them: J is the only one left, since
    // the unknown key was skipped.
    EXPECT_EQ(t.find("Jump")->sources, std::vector<S>{S::key(Key::J)});
    // A number can't describe an input, so the entry is passed over and the default stays.
    EXPECT_EQ(*t.find("Reload"), *BindingTable::defaults().find("Reload"));
    // The path counts from 0, so index 1 is the second source, the unknown key.
    EXPECT_TRUE(log.contains("$.inputs.Jump.sources[1]"));

    // Out-of-range tuning is clamped, not taken as is.
    EXPECT_EQ(t.fromJson(R"({"stickDeadZone": 4, "mouseSensitivity": -1})"), "");
    // 4 comes down to the upper limit of 0.95.
    EXPECT_FLOAT_EQ(t.stickDeadZone(), 0.95f);
    // -1 must be raised above zero and not merely to it, as a sensitivity of 0 would leave the
    // mouse dead.
    EXPECT_GT(t.mouseSensitivity(), 0.0f);
}

TEST(BindingTable, StoredTableDrivesTheSystem) {
    auto t = BindingTable::defaults();
    t.setSources("Fire1", {S::key(Key::F)});
    // Starts from a separate table, so the binding to F can only have arrived through the JSON
    // text.
    BindingTable loaded;
    ASSERT_EQ(loaded.fromJson(t.toJson()), "");
    InputSystem in;
    in.setBindings(loaded);
    in.keyDown(Key::F);
    in.beginFrame(0.02f);
    EXPECT_TRUE(in.getButtonDown("Fire1"));
}

} // namespace
} // namespace rm
