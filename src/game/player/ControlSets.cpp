/*
 * Turns tables of authored positions into two touch control sets, standing and walking, and joins
 * them to the input bridge and the layout editor. A build creates the root with a live layer and
 * an editing layer, then adds each control as a live object plus an editor copy under one shared
 * index. Wiring comes afterwards, because it looks the buttons up by name in the finished list.
 * The result is a struct of pointers to scene objects. The hooks work on whichever editor
 * UICustomization::Instance holds, or leave the layout name for one still to be created.
 */
#include "game/player/ControlSets.h"

#include "game/missions/MissionServices.h"
#include "game/player/DragWindow.h"
#include "game/player/MobleInputController.h"
#include "game/player/TouchButton.h"
#include "game/player/TouchControlsVisibility.h"
#include "game/player/UICustomization.h"
#include "game/player/WeaponSlots.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/prefs/PrefStore.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/shooter/FpsInput.h"
#include "platform/shooter/WeaponSet.h"
#include "platform/touchkit/TouchJoystick.h"

using rm::GameObject;
using rm::Vec2;

namespace {

constexpr Vec2 kBottomLeft{0.0f, 0.0f};
constexpr Vec2 kBottomRight{1.0f, 0.0f};
constexpr Vec2 kTopRight{1.0f, 1.0f};

// One control as authored for a 1280x720 canvas: its anchor corner, the
// default anchored position from there and its size in canvas units.
struct ControlDef {
    // Doubles as the lookup key: add() compares it with "Joystick" and wireButtons() finds buttons
    // by it, so a rename here has to be made there too.
    const char* name;
    const char* sprite;
    Vec2 anchor;
    Vec2 position;
    float size;
    bool locked;         // kept above the bottom strip while edited
    const char* label;   // small caption under the icon, or null
};

// Thumb reach: fire under the right thumb with aim and crouch beside it,
// reload and the gun switch above, dynamite toward the middle; movement
// under the left thumb; pause in the corner away from both, under the HUD's bar.
const ControlDef kFire{"Fire", "fire", kBottomRight, {-150, 210}, 170, true, nullptr};
// Offsets run from the anchor corner, so on the 1280x720 canvas this one lies at x 1280 - 335 =
// 945, y 200. The locked controls start at y 200 or higher, above DragWindow's floor of 190, so a
// first drag does not make them jump.
const ControlDef kAim{"Aim", "aim", kBottomRight, {-335, 200}, 110, true, nullptr};
const ControlDef kReload{"Reload", "reload", kBottomRight, {-150, 395}, 100, true, nullptr};
const ControlDef kCrouch{"Crouch", "crouch", kBottomRight, {-470, 200}, 96, true, nullptr};
const ControlDef kJump{"Jump", "jump", kBottomRight, {-305, 340}, 100, true, nullptr};
const ControlDef kGrenade{"Grenade", "grenade", kBottomRight, {-470, 330}, 96, true, nullptr};
const ControlDef kNextGrenade{"NextGrenade", "switch", kBottomRight, {-560, 400}, 64, true, "NEXT"};
const ControlDef kSwitchGun{"SwitchGun", "switch", kBottomRight, {-150, 545}, 100, false, "GUN"};
const ControlDef kWalk{"Walk", "walk", kBottomLeft, {150, 210}, 120, true, "WALK"};
const ControlDef kRun{"Run", "run", kBottomLeft, {150, 370}, 120, true, "RUN"};
// Has to stay unlocked: its y is measured from the top edge and is negative, so the lock would
// push it up to +190, beyond the canvas.
const ControlDef kPause{"Pause", "pause", kTopRight, {-50, -125}, 80, false, nullptr};
const ControlDef kJoystick{"Joystick", "joystick_base", kBottomLeft, {220, 230}, 260, true, nullptr};

// Both anchors are the same point, which makes sizeDelta the real size and pos a plain offset from
// that point.
rm::RectTransform* rect(GameObject* o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* rt = o->addComponent<rm::RectTransform>();
    rt->setAnchors(anchor, anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
}

rm::RectTransform* stretched(GameObject* o) {
    auto* rt = o->addComponent<rm::RectTransform>();
    rt->stretchToParent();
    return rt;
}

// Pass raycast as false for pictures lying over something touchable, such as the slider fill or
// the joystick knob, so that the press reaches the object beneath.
rm::Image* image(GameObject* o, const char* sprite, rm::Color c = rm::Color::white(), bool raycast = true) {
    auto* img = o->addComponent<rm::Image>();
    img->sprite = sprite ? sprite : "";
    img->color = c;
    img->raycastTarget = raycast;
    return img;
}

// The label covers its parent and offset shifts that whole area, which is how a caption ends up
// above or below a control without a size of its own.
rm::Text* caption(rm::Scene& s, GameObject* parent, const char* text, float size, Vec2 offset = {0, 0}) {
    GameObject* o = s.createObject("Label", parent);
    rm::RectTransform* rt = stretched(o);
    rt->anchoredPosition = offset;
    auto* t = o->addComponent<rm::Text>();
    t->text = text;
    t->fontSize = size;
    t->color = rm::Color(1.0f, 0.96f, 0.86f, 1.0f);
    return t;
}

rm::Button* textButton(rm::Scene& s, GameObject* parent, const char* name, const char* label, Vec2 pos) {
    GameObject* o = s.createObject(name, parent);
    rect(o, {0.5f, 0.5f}, pos, {150, 56});
    image(o, nullptr, rm::Color(0.45f, 0.27f, 0.14f, 0.95f));
    auto* b = o->addComponent<rm::Button>();
    caption(s, o, label, 24);
    return b;
}

rm::Slider* slider(rm::Scene& s, GameObject* parent, const char* name, const char* label, Vec2 pos, float lo, float hi,
                   float start) {
    GameObject* o = s.createObject(name, parent);
    rect(o, {0.5f, 0.5f}, pos, {300, 28});
    image(o, nullptr, rm::Color(0.25f, 0.16f, 0.09f, 0.9f));
    auto* sl = o->addComponent<rm::Slider>();
    GameObject* fill = s.createObject("Fill", o);
    sl->fillRect = stretched(fill);
    image(fill, nullptr, rm::Color(0.93f, 0.76f, 0.42f, 1.0f), false);
    // The range is set before the start value, so that the value is taken against the final
    // limits. No listener is attached yet; editorPanel() adds them once the slider is returned.
    sl->setMaxValue(hi);
    sl->setMinValue(lo);
    sl->setValueWithoutNotify(start);
    caption(s, o, label, 20, {0, 30});
    return sl;
}

// Used once per set: construct, add() the controls in index order, then wireButtons() and
// editorPanel(), then copy `set` out. The listeners capture the bridge and the editor component,
// not the Builder, which is gone when the build function returns.
class Builder {
public:
    // Lays out the two sibling layers under the root and cross-links the components on them. The
    // input and weapons in w may be null here and be assigned to the bridge later.
    Builder(rm::Scene& s, GameObject* canvas, const ControlSets::Wiring& w, const char* prefix)
        : s(s), wiring(w) {
        set.root = s.createObject(std::string(prefix) + "Controls", canvas);
        set.root->setActive(false);  // the editor is created when the level picks this set
        stretched(set.root);
        set.customization = set.root->addComponent<UICustomization>();
        set.customization->prefex = prefix;

        set.playerControls = s.createObject("PlayerControls", set.root);
        stretched(set.playerControls);
        auto* group = set.playerControls->addComponent<rm::CanvasGroup>();
        set.bridge = set.playerControls->addComponent<MobleInputController>();
        set.bridge->input = w.input;
        set.bridge->playerWeapon = w.weapons;
        set.visibility = set.playerControls->addComponent<TouchControlsVisibility>();
        set.visibility->group = group;
        set.visibility->bridge = set.bridge;

        set.editor = s.createObject("EditControls", set.root);
        stretched(set.editor);
        set.editor->setActive(false);
        GameObject* dim = s.createObject("Dim", set.editor);
        stretched(dim);
        image(dim, nullptr, rm::Color(0.08f, 0.05f, 0.03f, 0.55f), false);

        set.customization->drageableUICanvas = set.editor;
        set.customization->playerControllCanvas = set.playerControls;
        set.customization->color = rm::Color::white();
    }

    // Creates the live control and its editor copy with the same anchor, position and size, then
    // records the pair. The returned reference points into a vector and is good only until the
    // next add().
    ControlSet::Control& add(const ControlDef& def) {
        ControlSet::Control c;
        c.name = def.name;
        Vec2 size(def.size);
        bool joystick = std::string(def.name) == "Joystick";

        c.live = s.createObject(def.name, set.playerControls);
        rm::RectTransform* liveRect = rect(c.live, def.anchor, def.position, size);
        image(c.live, def.sprite);
        if (joystick) {
            set.joystick = c.live->addComponent<rm::TouchJoystick>();
            GameObject* knob = s.createObject("Knob", c.live);
            // The knob is 0.42 of the base, 260 * 0.42 = 109.2 units for the authored joystick;
            // the editor copy repeats the figure so both look alike.
            set.joystick->knob = rect(knob, {0.5f, 0.5f}, {0, 0}, size * 0.42f);
            image(knob, "joystick_knob", rm::Color::white(), false);
            set.bridge->walker = set.joystick;
        } else {
            c.button = c.live->addComponent<TouchButton>();
        }
        // Half the control plus 12 units down puts the caption under the icon: for Walk, size 120,
        // the offset is -72.
        if (def.label) caption(s, c.live, def.label, 18, {0, -def.size * 0.5f - 12});

        // The editor copy: selection frame, then the images that carry its
        // transparency, the handle on the first of them.
        c.copy = s.createObject(def.name, set.editor);
        rm::RectTransform* copyRect = rect(c.copy, def.anchor, def.position, size);
        // Child order matters to DragWindow: it toggles the first child as the frame and reads the
        // transparency from the image on the second. Keep Frame, then Icon, ahead of any knob or
        // label.
        GameObject* frame = s.createObject("Frame", c.copy);
        rm::RectTransform* fr = stretched(frame);
        fr->sizeDelta = {14, 14};
        image(frame, nullptr, rm::Color(1.0f, 0.85f, 0.3f, 0.6f), false);
        frame->setActive(false);
        GameObject* icon = s.createObject("Icon", c.copy);
        stretched(icon);
        image(icon, def.sprite);
        c.handle = icon->addComponent<DragWindow>();
        // The handle sits on the icon but moves the whole copy, so frame, knob and caption travel
        // along.
        c.handle->dragRectTransform = copyRect;
        // Taken before the push below, so it equals the position this control gets in both
        // `controls` and `uiButtons`. The two lists must grow together, since DragWindow uses the
        // index on uiButtons.
        c.handle->index = int(set.controls.size());
        c.handle->isLockAcnhorPosition = def.locked;
        if (joystick) {
            GameObject* knob = s.createObject("Knob", c.copy);
            rect(knob, {0.5f, 0.5f}, {0, 0}, size * 0.42f);
            image(knob, "joystick_knob", rm::Color::white(), false);
        }
        if (def.label) caption(s, c.copy, def.label, 18, {0, -def.size * 0.5f - 12});

        set.customization->uiButtons.push_back(UIButtons{liveRect, copyRect, VectorPosition{def.position.x, def.position.y, 0.0f}});
        set.controls.push_back(c);
        return set.controls.back();
    }

    // Serves both sets with one list of names, so it must run after the last add(); a name that
    // was not added is passed over.
    void wireButtons() {
        MobleInputController* b = set.bridge;
        // Skips absent buttons, such as Jump when standing or Walk and Run when walking, and empty
        // callbacks, so press-only actions can leave out the second one.
        auto on = [&](const char* name, std::function<void()> down, std::function<void()> up = {}) {
            TouchButton* tb = set.button(name);
            if (!tb) return;
            if (down) tb->onDown.addListener(std::move(down));
            if (up) tb->onUp.addListener(std::move(up));
        };
        on("Fire", [b] { b->onFireBtnDown(); }, [b] { b->onFireBtnUp(); });
        // Aiming is a toggle on press, hence no release callback, unlike fire and crouch, which
        // last as long as the finger is down.
        on("Aim", [b] { b->Zooming(); });
        on("Reload", [b] { b->reloadWeapon(); });
        on("Crouch", [b] { b->Crouch(true); }, [b] { b->Crouch(false); });
        on("Jump", [b] { b->Jump(true); }, [b] { b->Jump(false); });
        on("Grenade", [b] { b->throughGrenade(true); }, [b] { b->throughGrenade(false); });
        on("NextGrenade", [b] { b->selectNextGrenade(); });
        on("SwitchGun", [b] { b->changeGun(); });
        on("Walk", [b] { b->walkBtnPreseed(); }, [b] { b->walkBtnUnPressed(); });
        on("Run", [b] { b->runBtnPressed(); }, [b] { b->runBtnUnPressed(); });
        // Pause reacts to a completed click rather than to the press, and gets no listener when no
        // callback was supplied.
        if (TouchButton* p = set.button("Pause"); p && wiring.pause) p->onClick.addListener(wiring.pause);
        // The count starts empty and is filled by the bridge's update(). It is attached to the
        // live button alone, so the editor copy shows no number.
        if (const ControlSet::Control* g = set.find("Grenade"))
            set.bridge->grenadeText = caption(s, g->live, "", 22, {def(g).x, def(g).y});
    }

    // Builds the bar with the two sliders and three buttons at the top centre of the editing
    // layer. Both sliders and buttons call straight into the customization component.
    void editorPanel() {
        GameObject* panel = s.createObject("Panel", set.editor);
        rect(panel, {0.5f, 1.0f}, {0, -95}, {720, 170});
        image(panel, nullptr, rm::Color(0.86f, 0.76f, 0.58f, 0.92f));
        UICustomization* cust = set.customization;
        // Until a control is picked the bars read what every control starts at.
        set.sizeSlider = slider(s, panel, "Size", "SIZE", {-180, 10}, 0.5f, 1.5f, 1.0f);
        // The lower limit of 0.1 keeps this slider from fading a control out completely.
        set.transparencySlider = slider(s, panel, "Transparency", "TRANSPARENCY", {180, 10}, 0.1f, 1.0f, 1.0f);
        // Attached after the start values are in place. Later changes come from the finger or from
        // DragWindow, which loads the pressed copy's values into the sliders.
        set.sizeSlider->onValueChanged.addListener([cust](float v) { cust->ButtonSize(v); });
        set.transparencySlider->onValueChanged.addListener([cust](float v) { cust->ButtonTranparency(v); });
        cust->buttonSize = set.sizeSlider;
        cust->transparency = set.transparencySlider;
        set.resetButton = textButton(s, panel, "Reset", "RESET", {-180, -50});
        set.exitButton = textButton(s, panel, "Exit", "CANCEL", {0, -50});
        set.saveButton = textButton(s, panel, "Save", "SAVE", {180, -50});
        set.resetButton->onClick.addListener([cust] { cust->ResetData(); });
        set.exitButton->onClick.addListener([cust] { cust->Exit(); });
        set.saveButton->onClick.addListener([cust] { cust->SaveData(); });
    }

    ControlSet set;

private:
    rm::Scene& s;
    // A reference, so the Wiring must outlive the Builder. The temporary passed by the short
    // overloads does, as it lasts until the build call has returned.
    const ControlSets::Wiring& wiring;
    // The count sits at the button's top-right corner.
    static Vec2 def(const ControlSet::Control* c) {
        // Measured from the button's centre, 0.42 of the size stays just inside the edge: for the
        // 96 unit grenade button that is 40.32 against a half width of 48.
        auto* rt = c->live->getComponent<rm::RectTransform>();
        return rt ? rt->sizeDelta * 0.42f : Vec2(0.0f);
    }
};

} // namespace

// Returns the first match, or null. The pointer leads into this object's own vector, so it does
// not carry over to a copy of the set and ends when the vector changes.
const ControlSet::Control* ControlSet::find(const std::string& name) const {
    for (const Control& c : controls)
        if (c.name == name) return &c;
    return nullptr;
}

// Null means either an unknown name or the joystick, which has no TouchButton.
TouchButton* ControlSet::button(const std::string& name) const {
    const Control* c = find(name);
    return c ? c->button : nullptr;
}

ControlSet ControlSets::buildStanding(rm::Scene& scene, GameObject* canvas, const Wiring& wiring) {
    Builder b(scene, canvas, wiring, "Standing");
    // The position in this list becomes the control's index: Fire is 0 here and Pause 9. Inserting
    // or reordering entries would shift the ones behind.
    for (const ControlDef* def : {&kFire, &kAim, &kReload, &kCrouch, &kGrenade, &kNextGrenade, &kSwitchGun, &kWalk, &kRun, &kPause})
        b.add(*def);
    b.wireButtons();
    b.editorPanel();
    return b.set;
}

ControlSet ControlSets::buildWalking(rm::Scene& scene, GameObject* canvas, const Wiring& wiring) {
    Builder b(scene, canvas, wiring, "Walking");
    // The joystick takes index 0, so Fire is 1 here but 0 when standing; an index means something
    // only together with its set's layout name.
    for (const ControlDef* def : {&kJoystick, &kFire, &kAim, &kReload, &kCrouch, &kJump, &kGrenade, &kNextGrenade, &kSwitchGun, &kPause})
        b.add(*def);
    b.wireButtons();
    b.editorPanel();
    return b.set;
}

// The pause callback is read only during the build, so with these short forms a pause action has
// to be added to the Pause button's onClick afterwards.
ControlSet ControlSets::buildStanding(rm::Scene& scene, GameObject* canvas) { return buildStanding(scene, canvas, Wiring{}); }
ControlSet ControlSets::buildWalking(rm::Scene& scene, GameObject* canvas) { return buildWalking(scene, canvas, Wiring{}); }

// The level names its layout through this hook. The name is stored first, whether or not an editor
// is ready to load it.
void ControlSets::installHooks(rm::Engine& engine) {
    MissionServices::of(engine).loadControlLayout.install([](const std::string& prefix) {
        // The settings' "Controls layout" opens the set last played.
        if (rm::PrefStore* s = rm::PrefStore::active()) s->setString(kLastSetKey, prefix);
        UICustomization* c = UICustomization::Instance;
        // Instance alone is not enough: the editor must also be active in the scene, otherwise the
        // load is left for later.
        if (c && c->gameObject().activeInHierarchy()) {
            c->LoadDataFromPrefs(prefix);
            return;
        }
        // The chosen set was switched on before its scene went live; its
        // editor is created with the scene and takes the load then.
        UICustomization::pendingLayout = prefix;
    });
    WeaponSlots::installLoadoutHook(engine);
}

// False tells the caller that no active editor exists and nothing was opened.
bool ControlSets::openEditor() {
    UICustomization* c = UICustomization::Instance;
    if (!c || !c->gameObject().activeInHierarchy()) return false;
    c->CustomizeControll();
    return true;
}
