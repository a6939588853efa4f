#include "game/missions/HudLayout.h"

#include "game/missions/HudFlash.h"
#include "game/missions/PressGuard.h"
#include "game/missions/UIController.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/ShapeLayout.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"

#include <string_view>

using rm::Color;
using rm::GameObject;
using rm::TextAlignment;
using rm::Vec2;

namespace {

constexpr Color kParchment(0.93f, 0.86f, 0.70f, 0.95f);
constexpr Color kTimber(0.36f, 0.22f, 0.12f, 0.95f);
constexpr Color kTimberDark(0.22f, 0.13f, 0.07f, 1.0f);
constexpr Color kRule(0.85f, 0.75f, 0.54f, 1.0f);
constexpr Color kInk(0.20f, 0.12f, 0.06f, 1.0f);
constexpr Color kRed(0.70f, 0.16f, 0.10f, 1.0f);
constexpr Color kGold(0.95f, 0.75f, 0.20f, 1.0f);
constexpr Color kNone(0.0f, 0.0f, 0.0f, 0.0f);
constexpr Color kBarWood(kTimber.r, kTimber.g, kTimber.b, 0.6f);
constexpr Color kBarEdge(kTimberDark.r, kTimberDark.g, kTimberDark.b, 0.5f);
constexpr Color kSmallPrint(kParchment.r, kParchment.g, kParchment.b, 0.75f);
constexpr Color kFaintInk(kInk.r, kInk.g, kInk.b, 0.7f);
constexpr Color kSocket(0.55f, 0.45f, 0.30f, 0.5f);
constexpr Color kNight(0.05f, 0.04f, 0.03f, 1.0f);
constexpr Color kDusk(0.1f, 0.06f, 0.03f, 1.0f);
constexpr Color kDuskShade(0.1f, 0.06f, 0.03f, 0.85f);
constexpr Color kBlink(0.75f, 0.08f, 0.05f, 0.5f);

constexpr Vec2 kMid{0.5f, 0.5f}, kTop{0.5f, 1.0f}, kFoot{0.5f, 0.0f}, kTopRight{1.0f, 1.0f};
constexpr Vec2 kLeft{0.0f, 0.5f}, kRight{1.0f, 0.5f};
constexpr Vec2 kAtAnchor{-1.0f, -1.0f};

enum class Part {
    Place,    // an element the HUD has: only where it sits
    Panel,    // an element the HUD has: where, a flat colour, the sprite in `words` if any
    Shade,    // a Panel never hit
    Label,    // an element the HUD has: where, and its text's size, font and colour
    Fill,     // an element the HUD has, over the whole of its parent; drawn in `color` unless kNone
    Dialog,   // an element the HUD has: a timber-framed parchment dialog of `size`, centred
    Caption,  // a new text reading `words`
    Icon,     // a new picture (the sprite in `words`), never hit
    Veil,     // a new picture (the sprite in `words`) over the whole of its parent, never hit
    Backing,  // a new face behind its parent's children, `size` in from its edge, never hit
    Button,   // a button reading `words` doing `press`: the HUD's element of that name or a new one
};
enum class Font { Sans, Serif };

// One row: the element by its path from the HUD's root (a new one is made
// under the path's parent, named by its last part), then where and how.
struct Row {
    Part part;
    const char* path;
    Vec2 anchor{kMid}, pos{}, size{};
    Color color{kInk};
    const char* words = nullptr;
    float fontSize = 24.0f;
    Font font = Font::Sans;
    TextAlignment align = TextAlignment::MiddleCenter;
    void (*press)(UIController&) = nullptr;
    Vec2 pivot{kAtAnchor};
};

constexpr auto kSans = Font::Sans;
constexpr auto kSerif = Font::Serif;
constexpr auto kCentred = TextAlignment::MiddleCenter;

// The HUD, back to front within each parent. Parchment and timber; serif figures and headings, sans words.
const Row kHud[] = {
    // The bar along the top: wave, enemies, headshots, time, each with what it counts above it; ammo, stars, health.
    {Part::Panel, "Bar", kTop, {0, -8}, {1240, 64}, kBarWood},
    {Part::Backing, "Bar/Edge", kMid, {}, {6, 6}, kBarEdge},
    {Part::Label, "Bar/Wave", kMid, {-560, -7}, {120, 40}, kParchment, nullptr, 28, kSerif},
    {Part::Label, "Bar/Enemies", kMid, {-420, -7}, {120, 40}, kParchment, nullptr, 28, kSerif},
    {Part::Label, "Bar/Headshots", kMid, {-280, -7}, {120, 40}, kParchment, nullptr, 28, kSerif},
    {Part::Label, "Bar/Time", kMid, {-140, -7}, {120, 40}, kParchment, nullptr, 28, kSerif},
    {Part::Caption, "Bar/WaveCaption", kMid, {-560, 19}, {120, 18}, kSmallPrint, "WAVE", 13, kSans},
    {Part::Caption, "Bar/EnemiesCaption", kMid, {-420, 19}, {120, 18}, kSmallPrint, "ENEMIES", 13, kSans},
    {Part::Caption, "Bar/HeadshotsCaption", kMid, {-280, 19}, {120, 18}, kSmallPrint, "HEADSHOTS", 13, kSans},
    {Part::Caption, "Bar/TimeCaption", kMid, {-140, 19}, {120, 18}, kSmallPrint, "TIME", 13, kSans},
    {Part::Label, "Bar/Ammo", kMid, {540, 0}, {140, 48}, kParchment, nullptr, 28, kSerif},
    {Part::Icon, "Bar/AmmoIcon", kMid, {452, 0}, {30, 30}, kGold, "fire"},
    {Part::Place, "Bar/Stars", kMid, {0, 0}, {150, 48}},
    {Part::Panel, "Bar/Stars/Star0", kMid, {-50, 0}, {42, 42}, kGold, "star"},
    {Part::Panel, "Bar/Stars/Star1", kMid, {0, 0}, {42, 42}, kGold, "star"},
    {Part::Panel, "Bar/Stars/Star2", kMid, {50, 0}, {42, 42}, kGold, "star"},
    {Part::Place, "Bar/Health", kMid, {300, 0}, {260, 24}},
    {Part::Backing, "Bar/Health/Back", kMid, {}, {-6, -6}, Color(0.16f, 0.09f, 0.05f, 0.8f)},
    {Part::Icon, "Bar/Heart", kMid, {150, 0}, {30, 30}, Color(0.80f, 0.22f, 0.16f, 1.0f), "heart"},
    {Part::Panel, "Bar/Health/Segment0", kMid, {-104, 0}, {48, 20}, kRed},
    {Part::Panel, "Bar/Health/Segment1", kMid, {-52, 0}, {48, 20}, kRed},
    {Part::Panel, "Bar/Health/Segment2", kMid, {0, 0}, {48, 20}, kRed},
    {Part::Panel, "Bar/Health/Segment3", kMid, {52, 0}, {48, 20}, kRed},
    {Part::Panel, "Bar/Health/Segment4", kMid, {104, 0}, {48, 20}, kRed},
    {Part::Button, "PauseButton", kTopRight, {-16, -80}, {220, 56}, kTimber, "Pause", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickPause(); }},

    // What the use key does with what is in reach, under the crosshair.
    {Part::Label, "UsePrompt", kMid, {0, -110}, {640, 40}, kGold, nullptr, 26, kSerif},

    // The start dialog.
    {Part::Dialog, "StartDialog", kMid, {}, {720, 360}},
    {Part::Label, "StartDialog/Message", kMid, {0, 40}, {640, 200}, kInk, nullptr, 30, kSerif},
    {Part::Button, "StartDialog/Start", kFoot, {0, 24}, {220, 56}, kTimber, "Start", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickLevelStart(); }},

    // The pause dialog: the ways on, then the look sensitivity with its number.
    // Below the bar, which stays in sight over it.
    {Part::Dialog, "PauseDialog", kMid, {0, -26}, {560, 600}},
    {Part::Caption, "PauseDialog/Heading", kMid, {0, 252}, {400, 56}, kInk, "Paused", 40, kSerif},
    {Part::Button, "PauseDialog/Resume", kMid, {0, 190}, {300, 56}, kTimber, "Resume", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickUnPause(); }},
    {Part::Button, "PauseDialog/Restart", kMid, {0, 122}, {300, 56}, kTimber, "Restart", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickRestart(); }},
    {Part::Button, "PauseDialog/Settings", kMid, {0, 54}, {300, 56}, kTimber, "Settings", 24, kSans, kCentred,
     [](UIController& h) { h.OnClickSettings(); }},
    {Part::Button, "PauseDialog/ControlsLayout", kMid, {0, -14}, {300, 56}, kTimber, "Controls layout", 24, kSans, kCentred,
     [](UIController& h) { h.OnClickControlsLayout(); }},
    {Part::Button, "PauseDialog/Home", kMid, {0, -240}, {300, 56}, kTimber, "Main Menu", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickHome(true); }},
    {Part::Panel, "PauseDialog/Sensitivity", kMid, {-40, -160}, {320, 24}, kTimberDark},
    {Part::Caption, "PauseDialog/SensitivityCaption", kMid, {0, -118}, {360, 32}, kInk, "Look sensitivity", 22, kSans},
    {Part::Caption, "PauseDialog/SensitivityValue", kMid, {175, -160}, {90, 36}, kInk, "", 24, kSans},

    // Game over: revive (or its wait), replay, home.
    {Part::Dialog, "GameOverDialog", kMid, {}, {800, 400}},
    {Part::Label, "GameOverDialog/Message", kMid, {0, 80}, {640, 160}, kRed, nullptr, 32, kSerif},
    {Part::Button, "GameOverDialog/Revive", kFoot, {-240, 24}, {220, 56}, kTimber, "Revive (video)", 24, kSans, kCentred,
     [](UIController& h) { h.Revive(); }},
    {Part::Place, "GameOverDialog/Waiting", kFoot, {-240, 24}, {220, 56}},
    {Part::Button, "GameOverDialog/Replay", kFoot, {0, 24}, {220, 56}, kTimber, "Replay", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickReplay(); }},
    {Part::Button, "GameOverDialog/Home", kFoot, {240, 24}, {220, 56}, kTimber, "Main Menu", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickHome(false); }},

    // The result screen: the figures with what they are, the stars in their sockets, the ways on and the cash offer.
    {Part::Dialog, "LevelCompleteDialog", kMid, {}, {980, 480}},
    {Part::Label, "LevelCompleteDialog/Cash", kMid, {170, 100}, {300, 48}, kInk, nullptr, 30, kSerif, TextAlignment::MiddleLeft},
    {Part::Caption, "LevelCompleteDialog/Caption", kMid, {-150, 100}, {260, 48}, kFaintInk, "Reward", 24, kSans,
     TextAlignment::MiddleRight},
    {Part::Label, "LevelCompleteDialog/Headshots", kMid, {170, 44}, {300, 48}, kInk, nullptr, 30, kSerif, TextAlignment::MiddleLeft},
    {Part::Caption, "LevelCompleteDialog/Caption", kMid, {-150, 44}, {260, 48}, kFaintInk, "Headshots", 24, kSans,
     TextAlignment::MiddleRight},
    {Part::Label, "LevelCompleteDialog/UsedTime", kMid, {170, -12}, {300, 48}, kInk, nullptr, 30, kSerif, TextAlignment::MiddleLeft},
    {Part::Caption, "LevelCompleteDialog/Caption", kMid, {-150, -12}, {260, 48}, kFaintInk, "Time", 24, kSans,
     TextAlignment::MiddleRight},
    {Part::Place, "LevelCompleteDialog/Stars", kTop, {0, -30}, {280, 80}},
    {Part::Icon, "LevelCompleteDialog/Stars/Socket", kMid, {-90, 0}, {76, 76}, kSocket, "star"},
    {Part::Icon, "LevelCompleteDialog/Stars/Socket", kMid, {0, 0}, {76, 76}, kSocket, "star"},
    {Part::Icon, "LevelCompleteDialog/Stars/Socket", kMid, {90, 0}, {76, 76}, kSocket, "star"},
    {Part::Panel, "LevelCompleteDialog/Stars/Star0", kMid, {-90, 0}, {76, 76}, kGold, "star"},
    {Part::Panel, "LevelCompleteDialog/Stars/Star1", kMid, {0, 0}, {76, 76}, kGold, "star"},
    {Part::Panel, "LevelCompleteDialog/Stars/Star2", kMid, {90, 0}, {76, 76}, kGold, "star"},
    {Part::Button, "LevelCompleteDialog/NextLevel", kFoot, {-345, 24}, {220, 56}, kTimber, "Next Level", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickNext(); }},
    {Part::Button, "LevelCompleteDialog/Replay", kFoot, {-115, 24}, {220, 56}, kTimber, "Replay", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickReplay(); }},
    {Part::Button, "LevelCompleteDialog/WatchVideo", kFoot, {115, 24}, {220, 56}, kTimber, "Double Cash", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickWatchVideo(); }},
    {Part::Button, "LevelCompleteDialog/Home", kFoot, {345, 24}, {220, 56}, kTimber, "Main Menu", 24, kSans, kCentred,
     [](UIController& h) { h.OnCLickHome(false); }},

    // The closing screen: a dark band with the banner across the top, left of
    // the pause button, over the result's top edge but clear of its stars;
    // the result's buttons stay reachable below.
    {Part::Shade, "GameComplete", kTop, {-40, -4}, {780, 142}, kDuskShade},
    {Part::Dialog, "GameComplete/Banner", kMid, {}, {760, 128}},
    {Part::Label, "GameComplete/Banner/Message", kMid, {0, -20}, {720, 60}, kRed, nullptr, 24, kSerif},
    {Part::Caption, "GameComplete/Banner/Heading", kTop, {0, -14}, {300, 40}, kInk, "THE END", 30, kSans},

    // The scope picture while zoomed: square, so round sights stay round; dark bands fill the rest.
    {Part::Shade, "ZoomOverlay", kMid, {}, {720, 720}, kNight},
    // Each band laps the picture's rim by two units, so no seam of light shows where they meet.
    {Part::Icon, "ZoomOverlay/Left", kLeft, {2, 0}, {1200, 720}, kNight, nullptr, 24, kSans, kCentred, nullptr, {1.0f, 0.5f}},
    {Part::Icon, "ZoomOverlay/Right", kRight, {-2, 0}, {1200, 720}, kNight, nullptr, 24, kSans, kCentred, nullptr, {0.0f, 0.5f}},
    // And above and below it, for a screen taller than wide.
    {Part::Icon, "ZoomOverlay/Above", kTop, {0, -2}, {3120, 1200}, kNight, nullptr, 24, kSans, kCentred, nullptr, {0.5f, 0.0f}},
    {Part::Icon, "ZoomOverlay/Below", kFoot, {0, 2}, {3120, 1200}, kNight, nullptr, 24, kSans, kCentred, nullptr, {0.5f, 1.0f}},
    {Part::Fill, "Loading", kMid, {}, {}, kDusk},

    // A headshot: a red blink at the edges, soft toward the middle, and the word, gone in a moment.
    {Part::Fill, "HeadShotEffect", kMid, {}, {}, kNone},
    {Part::Veil, "HeadShotEffect/Edge", kMid, {}, {}, kBlink, "vignette"},
    {Part::Caption, "HeadShotEffect/Word", kMid, {0, 120}, {600, 80}, kGold, "HEADSHOT!", 54, kSerif},
};

// Upright, the 1280-unit bar would shrink to the phone's width, so it takes
// these places instead: two rows across that width (the four counts with
// their words over the stars, the health and the rounds), bigger type, and
// the pause button below it. Text sizes of 0 stay as the table above has them.
struct UprightRow {
    const char* path;
    Vec2 anchor, pos, size;
    float fontSize = 0.0f;
};

const UprightRow kUpright[] = {
    {"Bar", kTop, {0, -8}, {1240, 196}},
    {"Bar/Wave", kMid, {-465, 24}, {300, 56}, 48},
    {"Bar/Enemies", kMid, {-155, 24}, {300, 56}, 48},
    {"Bar/Headshots", kMid, {155, 24}, {300, 56}, 48},
    {"Bar/Time", kMid, {465, 24}, {300, 56}, 48},
    {"Bar/WaveCaption", kMid, {-465, 69}, {300, 30}, 24},
    {"Bar/EnemiesCaption", kMid, {-155, 69}, {300, 30}, 24},
    {"Bar/HeadshotsCaption", kMid, {155, 69}, {300, 30}, 24},
    {"Bar/TimeCaption", kMid, {465, 69}, {300, 30}, 24},
    {"Bar/Stars", kMid, {-440, -50}, {210, 64}},
    {"Bar/Stars/Star0", kMid, {-70, 0}, {60, 60}},
    {"Bar/Stars/Star1", kMid, {0, 0}, {60, 60}},
    {"Bar/Stars/Star2", kMid, {70, 0}, {60, 60}},
    {"Bar/Heart", kMid, {-230, -50}, {44, 44}},
    {"Bar/Health", kMid, {0, -50}, {380, 36}},
    {"Bar/Health/Segment0", kMid, {-148, 0}, {70, 28}},
    {"Bar/Health/Segment1", kMid, {-74, 0}, {70, 28}},
    {"Bar/Health/Segment2", kMid, {0, 0}, {70, 28}},
    {"Bar/Health/Segment3", kMid, {74, 0}, {70, 28}},
    {"Bar/Health/Segment4", kMid, {148, 0}, {70, 28}},
    {"Bar/AmmoIcon", kMid, {300, -50}, {44, 44}},
    {"Bar/Ammo", kMid, {460, -50}, {220, 56}, 48},
    {"PauseButton", kTopRight, {-16, -220}, {240, 64}},
};

rm::RectTransform* rect(GameObject* o, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* r = o->getComponent<rm::RectTransform>();
    if (!r) r = o->addComponent<rm::RectTransform>();
    r->setAnchors(anchor, anchor);
    r->pivot = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

rm::Image* panel(GameObject* o, Color c) {
    auto* img = o->getComponent<rm::Image>();
    if (!img) img = o->addComponent<rm::Image>();
    img->color = c;
    return img;
}

rm::Text* text(GameObject* o, float size, Font font, Color c) {
    auto* t = o->getComponent<rm::Text>();
    if (!t) t = o->addComponent<rm::Text>();
    t->fontSize = size;
    t->font = font == Font::Serif ? rm::Text::kSerif : rm::Text::kSans;
    t->color = c;
    return t;
}

// Decoration behind a panel's own children: drawn first, never hit.
void backing(GameObject* parent, const char* name, Vec2 inset, Color c) {
    GameObject* o = parent->engine().createObject(name, parent);
    auto* r = o->addComponent<rm::RectTransform>();
    r->stretchToParent();
    r->sizeDelta = -inset;
    r->setAsFirstSibling();
    panel(o, c)->raycastTarget = false;
}

// A timber frame around a parchment face with a pale rule inside its edge.
void dialog(GameObject* d, Vec2 pos, Vec2 size) {
    rect(d, kMid, pos, size);
    panel(d, kTimberDark);
    // Made innermost first: each goes to the front of the list, behind the last.
    backing(d, "Paper", {30.0f, 30.0f}, kParchment);
    backing(d, "Rule", {24.0f, 24.0f}, kRule);
    backing(d, "Face", {14.0f, 14.0f}, kParchment);
}

void button(UIController& h, GameObject* parent, GameObject* existing, const char* name, const Row& r) {
    GameObject* b = existing ? existing : parent->engine().createObject(name, parent);
    rect(b, r.anchor, r.pos, r.size);
    panel(b, r.color);
    auto* btn = b->addComponent<rm::Button>();
    btn->targetGraphic = b->getComponent<rm::Image>();
    UIController* hud = &h;
    auto press = r.press;
    btn->onClick.addListener([hud, press] { press(*hud); });
    GameObject* label = b->engine().createObject("Label", b);
    label->addComponent<rm::RectTransform>()->stretchToParent();
    text(label, r.fontSize, r.font, kParchment)->text = r.words;
}

// Lays one row out. A row naming what the HUD lacks is passed over, with a log line.
void place(UIController& h, const Row& r) {
    GameObject& root = h.gameObject();
    const std::string_view path(r.path);
    const size_t slash = path.rfind('/');
    const std::string parentPath(slash == std::string_view::npos ? std::string_view() : path.substr(0, slash));
    const std::string name(slash == std::string_view::npos ? path : path.substr(slash + 1));
    GameObject* parent = parentPath.empty() ? &root : root.findChild(parentPath);
    const bool made = r.part == Part::Caption || r.part == Part::Icon || r.part == Part::Veil || r.part == Part::Backing;
    GameObject* o = made || !parent ? nullptr : parent->findChild(name);
    if (!parent || (!made && !o && r.part != Part::Button)) {
        rm::Log::warning(std::string("HUD layout: no ") + r.path);
        return;
    }
    switch (r.part) {
        case Part::Place: rect(o, r.anchor, r.pos, r.size); break;
        case Part::Panel:
        case Part::Shade: {
            rect(o, r.anchor, r.pos, r.size);
            rm::Image* img = panel(o, r.color);
            if (r.words) img->sprite = r.words;
            if (r.part == Part::Shade) img->raycastTarget = false;
            break;
        }
        case Part::Label:
            rect(o, r.anchor, r.pos, r.size);
            text(o, r.fontSize, r.font, r.color)->alignment = r.align;
            break;
        case Part::Fill:
            o->addComponent<rm::RectTransform>()->stretchToParent();
            if (r.color.a > 0.0f) panel(o, r.color);
            break;
        case Part::Dialog: dialog(o, r.pos, r.size); break;
        case Part::Caption: {
            GameObject* c = root.engine().createObject(name, parent);
            rect(c, r.anchor, r.pos, r.size);
            rm::Text* t = text(c, r.fontSize, r.font, r.color);
            t->text = r.words;
            t->alignment = r.align;
            break;
        }
        case Part::Icon: {
            GameObject* c = root.engine().createObject(name, parent);
            rm::RectTransform* rt = rect(c, r.anchor, r.pos, r.size);
            if (r.pivot != kAtAnchor) rt->pivot = r.pivot;
            rm::Image* img = panel(c, r.color);
            if (r.words) img->sprite = r.words;
            img->raycastTarget = false;
            break;
        }
        case Part::Veil: {
            GameObject* c = root.engine().createObject(name, parent);
            c->addComponent<rm::RectTransform>()->stretchToParent();
            rm::Image* img = panel(c, r.color);
            img->sprite = r.words;
            img->raycastTarget = false;
            break;
        }
        case Part::Backing: backing(parent, name.c_str(), r.size, r.color); break;
        case Part::Button: button(h, parent, o, name.c_str(), r); break;
    }
}

// The sensitivity slider's fill and brass knob; the stored setting runs 0.2 to 1.
void sensitivitySlider(UIController& h) {
    GameObject* s = h.sensitivitySlider.object.get();
    if (!s) return;
    UIController* hud = &h;
    h.sensitivityValue.object = h.pauseDialog->findChild("SensitivityValue");
    GameObject* fill = s->engine().createObject("Fill", s);
    auto* fr = fill->addComponent<rm::RectTransform>();
    fr->stretchToParent();
    panel(fill, kRed)->raycastTarget = false;
    GameObject* area = s->engine().createObject("HandleArea", s);
    area->addComponent<rm::RectTransform>()->stretchToParent();
    GameObject* knob = s->engine().createObject("Handle", area);
    rect(knob, kMid, {0.0f, 0.0f}, {28.0f, 40.0f});
    panel(knob, kGold);
    auto* slider = s->addComponent<rm::Slider>();
    slider->setMinValue(0.2f);
    slider->setMaxValue(1.0f);
    slider->fillRect = fr;
    slider->handleRect = knob->getComponent<rm::RectTransform>();
    slider->onValueChanged.addListener([hud](float v) { hud->showSensitivity(v); });
}

}  // namespace

void HudLayout::apply(UIController& h) {
    GameObject& root = h.gameObject();
    auto* canvas = root.addComponent<rm::Canvas>();
    canvas->referenceResolution = {1280.0f, 720.0f};
    // Edge-anchored parts go out to the corners; the middle never clips.
    canvas->scaleMode = rm::CanvasScaleMode::FitReference;
    root.addComponent<rm::RectTransform>()->stretchToParent();
    // Game over and the result screen come up mid-fight: their buttons wait a moment.
    for (GameObject* d : {h.gameOverDialog.get(), h.levelCompleteDialog.get()})
        if (d) d->addComponent<PressGuard>();

    for (const Row& r : kHud) place(h, r);
    // Upright the bar would shrink to the phone's width: two rows instead,
    // in the same canvas units (the dialogs need the wide reference).
    auto* shape = root.addComponent<rm::ShapeLayout>();
    shape->canvas = canvas;
    for (const UprightRow& r : kUpright) {
        GameObject* o = root.findChild(r.path);
        if (!o) rm::Log::warning(std::string("HUD layout: no ") + r.path);
        shape->add(o, {r.anchor, r.pos, r.size, r.fontSize, true});
    }

    // What the rows do not say: how the parts behave.
    for (HudImage& seg : h.playerHealthImage)
        if (GameObject* o = seg.object.get()) {
            auto* img = o->getComponent<rm::Image>();
            img->type = rm::ImageType::Filled;
            img->fillMethod = rm::FillMethod::Horizontal;
        }
    // The won stars in front of their sockets.
    for (auto& s : h.playerLevelStar)
        if (GameObject* o = s.get()) o->getComponent<rm::RectTransform>()->setAsLastSibling();
    h.pauseButton = root.findChild("PauseButton");
    // Part of play, not a menu: a pad pauses with Start and never selects it.
    if (h.pauseButton) h.pauseButton->addComponent<rm::CanvasGroup>()->navigable = false;
    if (h.pauseDialog)
        if (GameObject* resume = h.pauseDialog->findChild("Resume")) resume->getComponent<rm::Button>()->cancels = true;
    sensitivitySlider(h);
    if (GameObject* o = h.headShotEffect.get()) o->addComponent<HudFlash>();
}
