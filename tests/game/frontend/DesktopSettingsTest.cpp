/*
 * Exercises the desktop settings at three levels: the JSON file, the panel that edits it, and the
 * mouse travel that a stored sensitivity gives. The file tests write good, bad or odd content
 * under the test engine's user folder, load it, and compare the result and the returned fault
 * text, where an empty string means no fault. The panel tests change widgets and then check both
 * the live state and a fresh read of the file. `DesktopSettings::current()` and the count of
 * failed saves are static, so tests set the values they need or compare against an earlier
 * reading.
 */
#include "game/frontend/DesktopSettings.h"
#include "game/frontend/DesktopSettingsPanel.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioListener.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/UiSystem.h"
#include "platform/shooter/FpsLook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using namespace rm;

namespace {

class DesktopSettingsTest : public ::testing::Test {
protected:
    // Runs after a derived fixture's destructor but before `t` is destroyed, so the preferences
    // can still be written.
    ~DesktopSettingsTest() override { t.prefs().save(); }
    std::string path() const { return t.userDir() + "/config/settings.json"; }
    void write(const std::string& text) {
        // An ofstream does not create folders, so the folder has to exist first. The temporary
        // stream closes at the end of its statement, which puts the text on disk before a test
        // calls `load`.
        std::filesystem::create_directories(t.userDir() + "/config");
        std::ofstream(path()) << text;
    }
    TestEngine t;
};

TEST_F(DesktopSettingsTest, MissingFileIsTheDefaults) {
    DesktopSettings s;
    // Starting from a changed value proves that loading a missing file resets the object instead
    // of leaving it as it was.
    s.fieldOfView = 99.0f;
    EXPECT_EQ(s.load(path()), "");
    EXPECT_EQ(s, DesktopSettings());
}

TEST_F(DesktopSettingsTest, SavedSettingsReadBackTheSame) {
    DesktopSettings s;
    s.invertLook = true;
    s.fieldOfView = 90.0f;
    s.masterVolume = 0.25f;
    s.vsync = false;
    s.frameCap = 144;
    s.fullscreen = true;
    s.onScreenControls = true;
    s.bindings.setSources("Jump", {InputSource::key(Key::J)});
    ASSERT_TRUE(s.save(path()));
    // A save goes through a temp file in the same folder, and none may be left over once it has
    // succeeded.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(path()).parent_path()))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
    DesktopSettings back;
    EXPECT_EQ(back.load(path()), "");
    EXPECT_EQ(back, s);
}

// Two kinds of bad value are told apart. A number outside its range, such as a field of view of
// 300, is brought into range without a fault. A wrong type or an unsupported choice, such as a
// frame cap of 75, keeps the default and is reported by its JSON path.
TEST_F(DesktopSettingsTest, BadValuesKeepTheirDefaultsAndTheFirstFaultIsNamed) {
    struct Case {
        const char* text;
        const char* fault;  // part of the fault; "" for none
    };
    for (const Case& c : {
             Case{R"({"fieldOfView": 300, "masterVolume": -2})", ""},
             Case{R"({"vsync": "yes", "fullscreen": true})", "$.vsync"},
             Case{R"({"frameCap": 75})", "$.frameCap"},
             Case{"not json", "line 1, column 2: not valid JSON"},
             Case{R"({"bindings": {"inputs": 5}})", "$.bindings"},
             Case{R"({"bindings": [1, 2]})", "$.bindings"},
         }) {
        SCOPED_TRACE(c.text);
        write(c.text);
        DesktopSettings s;
        std::string fault = s.load(path());
        // This tests the first character: it is the terminating zero for "", in which case no
        // fault at all is expected.
        if (*c.fault)
            EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        else
            EXPECT_EQ(fault, "");
        EXPECT_GE(s.fieldOfView, DesktopSettings::kMinFov);
        EXPECT_LE(s.fieldOfView, DesktopSettings::kMaxFov);
        EXPECT_GE(s.masterVolume, 0.0f);
        // No row holds a usable value for vsync or the frame cap, so both must still have their
        // defaults, true and 0.
        EXPECT_TRUE(s.vsync);
        EXPECT_EQ(s.frameCap, 0);
    }
    write(R"({"vsync": "yes", "fullscreen": true})");
    DesktopSettings s;
    s.load(path());
    EXPECT_TRUE(s.fullscreen) << "a bad value does not cost the good ones";
}

// Files that are no settings file at all: defaults, one fault naming the
// file, the original set aside untouched, and the next save starts afresh.
TEST_F(DesktopSettingsTest, HostileFilesAreSetAsideAndTheGameStartsFromDefaults) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* fault;
        bool keptAside;
    };
    // The brackets balance, so depth is the reason to refuse this text, not broken syntax. A
    // parser that recursed once per level could run out of stack here.
    const std::string deep = "{\"bindings\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The wrapper around the padding adds 11 bytes, which puts the file just over the cap.
    const std::string huge = "{\"pad\": \"" + std::string(DesktopSettings::kMaxFileBytes, 'x') + "\"}";
    // The last three rows need the file type checked before any reading: opening a FIFO for
    // reading blocks until a writer comes, and /dev/zero has no end. The lambdas hold `deep` and
    // `huge` by reference, so both strings must outlive this list.
    std::vector<Case> cases = {
        {"bindings nested 100,000 deep", [&] { write(deep); }, "nested deeper than", true},
        {"larger than the cap", [&] { write(huge); }, "larger than", true},
        {"empty", [&] { write(""); }, "not valid JSON", true},
        {"an array", [&] { write("[1, 2]"); }, "expected a JSON object", true},
        {"a FIFO", [&] { ::mkfifo(path().c_str(), 0644); }, "not a regular file", true},
        {"a symlink to /dev/zero", [&] { fs::create_symlink("/dev/zero", path()); }, "not a regular file", true},
        {"a folder", [&] { fs::create_directories(path()); }, "not a regular file", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // Each row needs an empty folder. The save at the end of the row before leaves a file at
        // `path()`, on which mkfifo and create_symlink would fail, and its set-aside file would be
        // counted again below.
        fs::remove_all(t.userDir() + "/config", ec);
        fs::create_directories(t.userDir() + "/config");
        c.make();
        DesktopSettings s;
        s.fieldOfView = 99.0f;
        const std::string fault = s.load(path());
        EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
        // A reverse search limited to position 0 asks whether the fault begins with the path.
        EXPECT_EQ(fault.rfind(path(), 0), 0u) << fault;
        EXPECT_EQ(s, DesktopSettings());
        int aside = 0;
        for (const auto& e : fs::directory_iterator(t.userDir() + "/config"))
            aside += e.path().filename().string().find("settings.json.corrupt-") == 0 ? 1 : 0;
        EXPECT_EQ(aside, c.keptAside ? 1 : 0);
        // The bad file has been moved out of the way, so saving to the same path works and the
        // result loads without a fault.
        ASSERT_TRUE(s.save(path()));
        DesktopSettings back;
        EXPECT_EQ(back.load(path()), "");
    }
}

TEST_F(DesktopSettingsTest, TempFilesOfAKilledSaveAreClearedByTheWriterOnly) {
    write(R"({"fieldOfView": 80})");
    const std::string stale = path() + ".tmp-AbC123";
    std::ofstream(stale) << "";
    DesktopSettings looker;
    // The read-only load has to come first, because the normal load below removes the stale file.
    looker.load(path(), false);  // a read-only run leaves it
    EXPECT_TRUE(std::filesystem::exists(stale));
    DesktopSettings s;
    EXPECT_EQ(s.load(path()), "");
    EXPECT_FLOAT_EQ(s.fieldOfView, 80.0f);
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(DesktopSettingsTest, AFailedSaveKeepsTheOldFileAndIsCounted) {
    DesktopSettings s;
    s.fieldOfView = 90.0f;
    ASSERT_TRUE(s.save(path()));
    // The count is shared by the whole process and earlier tests may have raised it, so the
    // difference is checked.
    const int before = DesktopSettings::failedSaves();
    // A file where the temp file would go: every save there fails, even as root.
    DesktopSettings other;
    // The settings file now stands where a folder would have to be, so nothing can be created
    // below it.
    EXPECT_FALSE(other.save(path() + "/inside"));
    EXPECT_EQ(DesktopSettings::failedSaves(), before + 1);
    DesktopSettings back;
    back.load(path());
    EXPECT_FLOAT_EQ(back.fieldOfView, 90.0f);
}

// Sensitivity lives in the preference store under "Sensitivity", not in settings.json. It reads
// 0.5 when nothing is stored, and 5.0 is stored as 1.0. The store is not dirty afterwards, so the
// setter also saves.
TEST_F(DesktopSettingsTest, SensitivityIsTheGamesOwnPreferenceClamped) {
    EXPECT_FLOAT_EQ(DesktopSettings::sensitivity(), 0.5f);
    DesktopSettings::setSensitivity(5.0f);
    EXPECT_FLOAT_EQ(t.prefs().getFloat("Sensitivity", 0), 1.0f);
    DesktopSettings::setSensitivity(0.3f);
    EXPECT_FLOAT_EQ(t.prefs().getFloat("Sensitivity", 0), 0.3f);
    EXPECT_FALSE(t.prefs().dirty());
}

// The panel on a scene with input and audio: changes are applied and written.
class SettingsPanelTest : public DesktopSettingsTest {
protected:
    // The base fixture has already built the engine, which the audio system needs. The panel's
    // object stays inactive while the path, widgets and binding row are filled in, so its first
    // enable finds them in place.
    SettingsPanelTest() : audio(std::make_unique<AudioSystem>(t.engine(), std::make_unique<NullAudioDevice>())) {
        input.attach(t.engine());
        t.loadScene("settings", [this](SceneBuild& b) {
            GameObject* o = b.scene().createObject("Settings");
            o->setActive(false);
            panel = o->addComponent<DesktopSettingsPanel>();
            panel->settingsPath = path();
            panel->masterVolume = b.scene().createObject("Volume", o)->addComponent<Slider>();
            panel->fieldOfView = b.scene().createObject("Fov", o)->addComponent<Slider>();
            panel->invertLook = b.scene().createObject("Invert", o)->addComponent<Toggle>();
            panel->bindingRows.push_back({"Jump", b.scene().createObject("Jump", o)->addComponent<Text>()});
        });
    }
    // The order matters: the scenes go first, while input and audio still exist for any component
    // shutting down, then the two systems let go of the engine, which the base class destroys
    // last.
    ~SettingsPanelTest() override {
        t->scenes().unloadAll();
        input.detach(t.engine());
        audio.reset();
    }
    // Reads the file into a new object, so a test sees what reached the disk and not what is held
    // in memory.
    DesktopSettings stored() {
        DesktopSettings s;
        s.load(path());
        return s;
    }
    void tapKey(Key k) {
        // The steps between press and release let the engine see them in separate frames, as with
        // a real tap.
        input.keyDown(k);
        t.step();
        input.keyUp(k);
        t.step();
    }

    InputSystem input;
    std::unique_ptr<AudioSystem> audio;
    DesktopSettingsPanel* panel = nullptr;
};

// Filling the widgets on opening must not count as a change by the player: a write would create
// the file that the last check expects to be absent.
TEST_F(SettingsPanelTest, OpeningMirrorsTheSettingsWithoutWritingThem) {
    DesktopSettings::current().fieldOfView = 80.0f;
    DesktopSettings::current().invertLook = true;
    panel->gameObject().setActive(true);
    EXPECT_FLOAT_EQ(panel->fieldOfView->value(), 80.0f);
    EXPECT_TRUE(panel->invertLook->isOn());
    EXPECT_FALSE(std::filesystem::exists(path()));
}

// Each widget is followed to a different place: the volume to the listener, the inverted look to
// the input bindings, and the field of view to the file.
TEST_F(SettingsPanelTest, ChangesApplyAtOnceAndReachTheFile) {
    panel->gameObject().setActive(true);
    panel->masterVolume->setValue(0.4f);
    EXPECT_FLOAT_EQ(AudioListener::volume(t.engine()), 0.4f);
    panel->invertLook->setIsOn(true);
    EXPECT_TRUE(input.bindings().invertY());
    panel->fieldOfView->setValue(95.0f);
    DesktopSettings s = stored();
    EXPECT_FLOAT_EQ(s.masterVolume, 0.4f);
    EXPECT_TRUE(s.invertLook);
    EXPECT_FLOAT_EQ(s.fieldOfView, 95.0f);
}

TEST_F(SettingsPanelTest, AChangeThatCannotBeSavedIsTakenBackOnThePanel) {
    panel->gameObject().setActive(true);
    panel->fieldOfView->setValue(95.0f);
    ASSERT_FLOAT_EQ(stored().fieldOfView, 95.0f);
    // The folder becomes unusable: the file keeps 95, and so do the game and the slider.
    panel->settingsPath = path() + "/inside";
    panel->fieldOfView->setValue(60.0f);
    EXPECT_FLOAT_EQ(DesktopSettings::current().fieldOfView, 95.0f);
    EXPECT_FLOAT_EQ(panel->fieldOfView->value(), 95.0f);
    EXPECT_FLOAT_EQ(stored().fieldOfView, 95.0f);
}

TEST_F(SettingsPanelTest, RebindingTakesTheNextKeyAndResetBringsTheDefaultsBack) {
    panel->gameObject().setActive(true);
    // The argument is an index into `bindingRows`, so 0 is the Jump row.
    panel->listen(0);
    EXPECT_TRUE(panel->listening());
    tapKey(Key::J);
    EXPECT_FALSE(panel->listening());
    const InputBinding* jump = input.bindings().find("Jump");
    ASSERT_TRUE(jump);
    // A rebind replaces the keyboard source and puts the new key first; sources of another kind,
    // such as a gamepad button, stay in the list.
    EXPECT_EQ(jump->sources.front(), InputSource::key(Key::J));
    for (const InputSource& s : jump->sources) EXPECT_NE(s, InputSource::key(Key::Space)) << "the old key went";
    bool padKept = false;
    for (const InputSource& s : jump->sources) padKept |= s.kind == InputSource::Kind::GamepadButton;
    EXPECT_TRUE(padKept) << "the gamepad's button stays";
    EXPECT_EQ(stored().bindings.find("Jump")->sources.front(), InputSource::key(Key::J));
    EXPECT_NE(panel->bindingRows[0].label->text.find("J"), std::string::npos);

    panel->resetBindings();
    // Resetting has to reach both the live table and the file, or the old key would return at the
    // next start.
    EXPECT_EQ(*input.bindings().find("Jump"), *BindingTable::defaults().find("Jump"));
    EXPECT_EQ(stored().bindings, BindingTable::defaults());
}

// While the panel is listening, Escape ends the wait and is not itself taken as the new key.
TEST_F(SettingsPanelTest, EscapeGivesUpARebind) {
    panel->gameObject().setActive(true);
    panel->listen(0);
    tapKey(Key::Escape);
    EXPECT_FALSE(panel->listening());
    EXPECT_EQ(*DesktopSettings::current().bindings.find("Jump"), *BindingTable::defaults().find("Jump"));
}

TEST_F(SettingsPanelTest, TheBackActionFirstGivesUpARebindThenLeaves) {
    UiSystem ui(t.engine());
    GameObject* canvas = t->createObject("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>();
    GameObject* back = t->createObject("Back", canvas);
    back->addComponent<RectTransform>();
    back->addComponent<Image>();
    auto* button = back->addComponent<Button>();
    // This marks the button as the one the navigator presses for the back action when nothing else
    // takes it first.
    button->cancels = true;
    int backs = 0;
    button->onClick.addListener([&] { ++backs; });

    panel->gameObject().setActive(true);
    panel->listen(0);
    EXPECT_TRUE(ui.navigator().cancel());
    EXPECT_FALSE(panel->listening());
    EXPECT_EQ(backs, 0) << "the wait took the back action";
    EXPECT_TRUE(ui.navigator().cancel());
    EXPECT_EQ(backs, 1);
    // Hiding the panel in the middle of a wait must end its claim on the back action; otherwise
    // this cancel would never reach the button.
    panel->listen(0);
    panel->gameObject().setActive(false);
    EXPECT_TRUE(ui.navigator().cancel());
    EXPECT_EQ(backs, 2) << "a hidden panel takes nothing";
}

} // namespace

namespace {

// A full turn of mouse look at 800 counts an inch: the mouse's counts
// through the input system, times the look's own factor, make 360 degrees.
TEST(MouseLookRange, ASlowestAndFastestTurnTakeFrom100To15Centimetres) {
    struct Case {
        // The third row is half way between 0.2 and 1.0, and its distance is the geometric mean,
        // about 38.7 cm. Equal steps of the setting therefore scale the distance by equal factors.
        float stored, centimetres;
    } cases[] = {{0.2f, 100.0f}, {1.0f, 15.0f}, {0.6f, std::sqrt(100.0f * 15.0f)}};
    for (const Case& c : cases) {
        rm::TestEngine t;
        rm::InputSystem input;
        input.attach(t.engine());
        DesktopSettings::setSensitivity(c.stored);
        DesktopSettings::current().apply(t.engine());
        EXPECT_NEAR(DesktopSettings::turnCentimetres(c.stored), c.centimetres, 0.01f * c.centimetres) << c.stored;
        // Centimetres become inches and then counts: 15 cm is about 5.9 inches, or 4724 counts.
        const float counts = c.centimetres / 2.54f * 800.0f;
        input.setCursorCaptured(true);  // the mouse looks only while held
        input.mouseMotion(counts, 0.0f);
        t.step();
        const float degrees = input.getAxisRaw("Mouse X") * rm::FpsLook::sensitivityFor(c.stored);
        EXPECT_NEAR(degrees, 360.0f, 2.0f) << "stored " << c.stored;
        input.detach(t.engine());
    }
}

} // namespace
