/*
 * Builds three scenes and registers a builder for each with the engine. The showcase builder
 * raises the town, desert and railway, sets figures and horses in the street, then gathers the
 * view, the gun, the walker and the director around one camera object. The director comes before
 * the effects it drives, because their pointers are stored in it as they are made. The HUD goes on
 * last, nested rectangles with fixed texts and fill amounts. The overlook runs the showcase
 * builder first and then changes objects it finds by name, so those names are shared between the
 * two.
 */
#include "game/scenes/ShowcaseScene.h"
#include "game/scenes/DesertBuilder.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/GunModels.h"
#include "game/scenes/RailwayBuilder.h"
#include "game/scenes/ShowcaseDirector.h"
#include "game/scenes/ShowcaseWalker.h"
#include "game/scenes/TownBuilder.h"
#include "game/scenes/WesternArt.h"

#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/ParticleSystem.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Text.h"

using namespace rm;
using A = WesternArt;

namespace {

Color toColor(const Rgba& c) { return Color(c.r, c.g, c.b, c.a); }

// Both anchors and the pivot take the same point, so the size is absolute and the position is the
// gap between matching corners or edges. The title panel, anchored at (0.5, 1) with offset (0,
// -14), hangs with its top edge 14 units below the canvas top.
GameObject* uiRect(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    GameObject* o = s.createObject(name, parent);
    auto* r = o->addComponent<RectTransform>();
    r->setAnchors(anchor, anchor);
    r->pivot = anchor;
    r->sizeDelta = size;
    r->anchoredPosition = pos;
    return o;
}

// A timber frame around a parchment face: the game's panel look.
GameObject* panel(Scene& s, const char* name, GameObject* parent, Vec2 anchor, Vec2 size, Vec2 pos) {
    // Four centred rectangles nest inside one another, and each smaller one leaves a border of the
    // one behind it. The 380 by 84 title gives 370 by 74, 362 by 66 and 358 by 62, so the borders
    // are 5, 4 and 2 units wide. The innermost is returned so that labels become its children and
    // draw over the paper.
    GameObject* frame = uiRect(s, name, parent, anchor, size, pos);
    frame->addComponent<Image>()->color = toColor(A::timberDark());
    GameObject* inner = uiRect(s, "Face", frame, Vec2(0.5f), size - Vec2(10.0f), Vec2(0.0f));
    inner->addComponent<Image>()->color = toColor(A::parchment());
    GameObject* line = uiRect(s, "Rule", inner, Vec2(0.5f), size - Vec2(18.0f), Vec2(0.0f));
    line->addComponent<Image>()->color = toColor(hexColor(0xd8c08a));
    GameObject* face = uiRect(s, "Paper", line, Vec2(0.5f), size - Vec2(22.0f), Vec2(0.0f));
    face->addComponent<Image>()->color = toColor(A::parchment());
    return face;
}

// Anchored at the parent's middle, so the position counts from the centre of the panel face and
// not from a corner.
Text* label(Scene& s, const char* name, GameObject* parent, Vec2 size, Vec2 pos, const char* text, float fontSize,
            const char* font, TextAlignment align = TextAlignment::MiddleCenter) {
    GameObject* o = uiRect(s, name, parent, Vec2(0.5f), size, pos);
    auto* t = o->addComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->font = font;
    t->alignment = align;
    t->color = toColor(A::ink());
    return t;
}

void hud(Scene& s) {
    GameObject* canvas = s.createObject("HUD");
    canvas->addComponent<Canvas>();
    canvas->addComponent<RectTransform>()->stretchToParent();

    GameObject* title = panel(s, "Title", canvas, Vec2(0.5f, 1.0f), Vec2(380, 84), Vec2(0, -14));
    label(s, "Heading", title, Vec2(360, 44), Vec2(0, 10), "RED MESA", 34, Text::kSerif);
    label(s, "Level", title, Vec2(360, 24), Vec2(0, -20), "Level 3 - The Bank Job", 16, Text::kSans);

    GameObject* cash = panel(s, "Cash", canvas, Vec2(1.0f, 1.0f), Vec2(230, 64), Vec2(-14, -14));
    label(s, "Amount", cash, Vec2(130, 40), Vec2(-36, 0), "$ 1,250", 24, Text::kSerif);
    for (int i = 0; i < 3; ++i) {
        // The row is centred on x = 48: the stars land at 26, 48 and 70, edge to edge at 22 units
        // wide. The first two are brass and the third is dull, a rating of two out of three.
        GameObject* star = uiRect(s, "Star", cash, Vec2(0.5f), Vec2(22, 22), Vec2(48 + float(i) * 22.0f - 22.0f, 0));
        auto* img = star->addComponent<Image>();
        img->sprite = "star";
        img->color = i < 2 ? toColor(A::brass()) : toColor(hexColor(0x9a8a6a));
    }

    GameObject* timer = panel(s, "Timer", canvas, Vec2(0.0f, 1.0f), Vec2(170, 64), Vec2(14, -14));
    label(s, "Time", timer, Vec2(150, 40), Vec2(0, 0), "01:42", 28, Text::kSerif);

    // Health: heart, framed bar with a horizontal fill.
    GameObject* health = uiRect(s, "Health", canvas, Vec2(0.0f, 0.0f), Vec2(300, 34), Vec2(58, 22));
    health->addComponent<Image>()->color = toColor(A::timberDark());
    GameObject* back = uiRect(s, "Back", health, Vec2(0.5f), Vec2(290, 24), Vec2(0.0f));
    back->addComponent<Image>()->color = toColor(hexColor(0x3a2a20));
    // The fill has the full size of its backing and is cut by the fill amount instead of being
    // resized, so 0.72 shows about 209 of the 290 units.
    GameObject* fill = uiRect(s, "Fill", back, Vec2(0.5f), Vec2(290, 24), Vec2(0.0f));
    auto* bar = fill->addComponent<Image>();
    bar->color = toColor(hexColor(0xb02a1e));
    bar->type = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->setFillAmount(0.72f);
    GameObject* heart = uiRect(s, "Heart", canvas, Vec2(0.0f, 0.0f), Vec2(36, 36), Vec2(16, 21));
    auto* h = heart->addComponent<Image>();
    h->sprite = "heart";
    h->color = toColor(hexColor(0xc83a2a));

    GameObject* ammo = panel(s, "Ammo", canvas, Vec2(1.0f, 0.0f), Vec2(200, 70), Vec2(-14, 14));
    label(s, "Count", ammo, Vec2(120, 40), Vec2(-26, 0), "6 / 24", 26, Text::kSerif);
    GameObject* ring = uiRect(s, "Reload", ammo, Vec2(0.5f), Vec2(40, 40), Vec2(62, 0));
    auto* r = ring->addComponent<Image>();
    r->sprite = "reload";
    r->color = toColor(A::timberDark());
    r->type = ImageType::Filled;
    r->fillMethod = FillMethod::Radial360;
    r->fillOrigin = 2;
    r->setFillAmount(0.66f);

    GameObject* cross = uiRect(s, "Crosshair", canvas, Vec2(0.5f), Vec2(40, 40), Vec2(0.0f));
    auto* c = cross->addComponent<Image>();
    c->sprite = "crosshair";
    c->color = Color(1.0f, 0.95f, 0.85f, 0.85f);
    // The crosshair covers the middle of the screen, so it is kept out of pointer hit tests and
    // cannot swallow a click meant for something beneath it.
    c->raycastTarget = false;

    // The overlook hides this object by the path "HUD/Hint", so its name and its place directly
    // under the canvas must stay as they are.
    GameObject* hint = uiRect(s, "Hint", canvas, Vec2(0.5f, 0.0f), Vec2(620, 30), Vec2(0, 24));
    auto* t = hint->addComponent<Text>();
    t->text = "Click to look around - WASD to walk - Esc frees the pointer - F11 fullscreen - F12 screenshot";
    t->fontSize = 14;
    t->color = Color(1.0f, 0.96f, 0.88f, 0.9f);
}

} // namespace

// The builders are passed as function pointers, which lets the overlook be a scene of its own
// although it shares the showcase's code.
void ShowcaseScene::registerWith(Engine& engine) {
    engine.scenes().registerScene(kShowcaseIndex, "Showcase", &ShowcaseScene::build);
    engine.scenes().registerScene(kGunsIndex, "Guns", &ShowcaseScene::buildGuns);
    engine.scenes().registerScene(kOverlookIndex, "Overlook", &ShowcaseScene::buildOverlook);
}

void ShowcaseScene::build(SceneBuild& build) {
    Scene& s = build.scene();
    A::desertSky(build.engine());
    A::sun(s);
    TownBuilder::Result town = TownBuilder::build(s);
    DesertBuilder::build(s);
    GameObject* rail = RailwayBuilder::build(s);
    GameObject* train = RailwayBuilder::train(s, rail);
    // The x comes from the railway's own constant, so the train stays on the rails if the track is
    // moved.
    train->transform().setPosition(Vec3(RailwayBuilder::kTrackX, 0, 30));

    GameObject* people = s.createObject("People");
    struct Placement {
        Faction f;
        Vec3 at;
        float yaw;
    };
    // Yaw is in degrees, and 180 faces down the street towards the camera's starting point. A
    // height of 0 is the street and 0.4 is the top of the boardwalks in TownBuilder. The first
    // outlaw's place is tied to the blood emitter further down, so move the two together.
    const Placement cast[] = {
        {Faction::Lawman, Vec3(1.2f, 0, -41), 170},    {Faction::Outlaw, Vec3(-2.4f, 0, -33), 200},
        {Faction::Hostage, Vec3(-1.4f, 0, -33.6f), 190}, {Faction::Outlaw, Vec3(4.0f, 0, -27), 230},
        {Faction::Outlaw, Vec3(-6.6f, 0.4f, -24), 120}, {Faction::Civilian, Vec3(-6.8f, 0.4f, -45), 100},
        {Faction::Civilian, Vec3(6.9f, 0.4f, -38), 260}, {Faction::Lawman, Vec3(6.4f, 0.4f, -30), 250},
        {Faction::Civilian, Vec3(-0.5f, 0, -12), 180},  {Faction::Outlaw, Vec3(3.0f, 0, -8), 200},
    };
    int seed = 3;
    for (const Placement& p : cast) {
        // The seed goes up with each figure, from 3 to 12, so no two share one; inserting an entry
        // shifts the seeds of all that follow.
        GameObject* c = FigureBuilder::character(s, people, p.f, seed++);
        c->transform().setPosition(p.at);
        c->transform().setEulerAngles(Vec3(0, p.yaw, 0));
    }
    for (int i = 0; i < 3; ++i) {
        GameObject* horse = FigureBuilder::horse(s, people, i);
        // The z values come out as -36, -8 and 20, the same as the western hitching posts in
        // TownBuilder, and x stays about a metre to the street side of them. The middle horse is
        // turned the other way round.
        horse->transform().setPosition(Vec3(-3.3f + float(i) * 0.2f, 0, -36.0f + float(i) * 28.0f));
        horse->transform().setEulerAngles(Vec3(0, i == 1 ? 180.0f : 5.0f, 0));
    }

    // The player's view: the world camera, and over it the gun on its own camera.
    GameObject* camObj = s.createObject("Main Camera");
    camObj->setTag("MainCamera");
    camObj->transform().setPosition(Vec3(2.2f, 1.7f, -52.0f));
    camObj->transform().setEulerAngles(Vec3(4, -8, 0));
    Camera* cam = camObj->addComponent<Camera>();
    cam->fieldOfView = 62.0f;
    // Clears the single bit of the weapon layer, so the world camera skips the gun and leaves it
    // to the weapon camera.
    cam->cullingMask = ~(1u << A::kLayerWeapon);
    // The braces zero every entry before two are set. Small props drop out beyond 90 units while
    // walls stay to 320, so distant buildings keep the street's outline after their clutter has
    // gone.
    LayerDistances cull{};
    cull[A::kLayerProps] = 90.0f;
    cull[A::kLayerWalls] = 320.0f;
    cam->setLayerCullDistances(cull);

    // The weapon camera hangs under the main camera and the gun under the weapon camera, so the
    // gun follows every turn of the view. Its position is therefore local: right, down and forward
    // of the eye.
    GameObject* weaponCamObj = A::weaponCamera(s, camObj, "Weapon Camera");
    GameObject* gun = GunModels::build(s, weaponCamObj, GunKind::LeverRifle);
    gun->transform().setLocalPosition(Vec3(0.19f, -0.19f, 0.48f));
    gun->transform().setLocalEulerAngles(Vec3(1, -2, 0));

    camObj->addComponent<ShowcaseWalker>();
    // One object serves twice, as a component and as an image effect of the same camera. The rest
    // of this function fills in its pointers.
    auto* director = camObj->addComponent<ShowcaseDirector>();
    cam->addImageEffect(director);
    for (Light* l : town.lanterns) director->lanterns.emplace_back(l);
    // The flash, its light and the smoke are parented to the muzzle so they move with the gun. If
    // the model has no child of that name, these three director fields are left as they were
    // constructed.
    if (GameObject* muzzle = gun->findChild("Muzzle")) {
        GameObject* flash = GunModels::muzzleFlash(s, muzzle);
        director->flash = flash;
        GameObject* lightObj = s.createObject("FlashLight", muzzle);
        Light* fl = lightObj->addComponent<Light>(LightType::Point);
        fl->color = Vec3(1.0f, 0.75f, 0.4f);
        fl->range = 7.0f;
        // The light exists from the start but dark; the director gets the pointer through which it
        // can be raised.
        fl->intensity = 0.0f;
        director->flashLight = fl;
        GameObject* smoke = s.createObject("MuzzleSmoke", muzzle);
        director->smoke = smoke->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke);
    }
    GameObject* glint = s.createObject("CaseGlint", gun);
    glint->transform().setLocalPosition(Vec3(0.03f, 0.07f, 0.0f));
    glint->transform().setLocalEulerAngles(Vec3(-60, 80, 0));
    director->caseGlint = glint->addComponent<ParticleSystem>(ParticleKind::CaseGlint);
    GameObject* chimney = s.createObject("ChimneySmoke");
    chimney->transform().setPosition(Vec3(-13.0f, 8.6f, -8.0f));
    // A pitch of -90 points the object's forward axis straight up. The same turn is used for the
    // dynamite below.
    chimney->transform().setEulerAngles(Vec3(-90, 0, 0));
    // Borrows the muzzle smoke kind and changes the rate, lifetime and end size on this emitter's
    // own settings.
    auto* cs = chimney->addComponent<ParticleSystem>(ParticleKind::MuzzleSmoke);
    cs->settings.rate = 10.0f;
    cs->settings.lifetime = 4.0f;
    cs->settings.endSize = 1.4f;
    director->chimney = cs;
    GameObject* dust = s.createObject("StreetDust");
    dust->transform().setPosition(Vec3(-1.0f, 0.2f, -30.0f));
    dust->transform().setEulerAngles(Vec3(-10, 60, 0));
    auto* ds = dust->addComponent<ParticleSystem>(ParticleKind::Dust);
    ds->settings.rate = 8.0f;
    director->dust = ds;
    GameObject* hit = s.createObject("BloodHit");
    // Chest height on the outlaw standing at (-2.4, 0, -33), 0.2 in front of him on the camera's
    // side.
    hit->transform().setPosition(Vec3(-2.4f, 1.35f, -33.2f));
    hit->transform().setEulerAngles(Vec3(-20, 190, 0));
    director->bloodHit = hit->addComponent<ParticleSystem>(ParticleKind::Blood);
    GameObject* blast = s.createObject("Dynamite");
    blast->transform().setPosition(Vec3(-1.0f, 0.6f, 12.0f));
    blast->transform().setEulerAngles(Vec3(-90, 0, 0));
    director->explosion = blast->addComponent<ParticleSystem>(ParticleKind::Explosion);
    Light* bl = blast->addComponent<Light>(LightType::Point);
    bl->color = Vec3(1.0f, 0.6f, 0.25f);
    bl->range = 18.0f;
    bl->intensity = 0.0f;
    director->explosionLight = bl;
    hud(s);
}

void ShowcaseScene::buildGuns(SceneBuild& build) {
    Scene& s = build.scene();
    A::desertSky(build.engine());
    // The sun is turned to a steep 70 degrees so that it lights the table top from above.
    A::sun(s)->transform().setEulerAngles(Vec3(70, -30, 0));
    GameObject* camObj = s.createObject("Main Camera");
    camObj->setTag("MainCamera");
    Camera* cam = camObj->addComponent<Camera>();
    cam->clearFlags = ClearFlags::SolidColor;
    cam->backgroundColor = A::parchment() * 0.85f;
    cam->fieldOfView = 40.0f;
    cam->nearClipPlane = 0.05f;
    camObj->transform().setPosition(Vec3(0.0f, 2.62f, 1.0f));
    // The view runs straight down, parallel to the usual up axis, which would leave the roll
    // undefined. Giving forward as the up direction puts +Z at the top of the picture, so row 0 is
    // the uppermost.
    camObj->transform().setRotation(lookRotation(Vec3(0, -1, 0), kForward));
    // The guns lie on their right side on a timber table, names painted beside them.
    MeshBuilder table, names;
    table.box(trs(Vec3(0, 0.9f, 1.0f), Vec3(0.0f), Vec3(3.6f, 0.08f, 2.2f)), A::timber());
    for (int i = 0; i < int(GunKind::Count); ++i) {
        // Guns fill a column of four downwards before the next column starts. Index 5 gives column
        // 1, row 1, and so a slot at x = 0.55, z = 1.18.
        const int col = i / 4, row = i % 4;
        const GunKind kind = GunKind(i);
        const bool pistol = kind == GunKind::Revolver || kind == GunKind::DualRevolvers || kind == GunKind::SawnOff;
        // Short guns are enlarged and long ones shrunk so both fill their slots; sizes on the
        // table are therefore not true to one another.
        const float scale = pistol ? 1.7f : 0.82f;
        const Vec3 slot(-0.55f + float(col) * 1.1f, 0.97f, 1.48f - float(row) * 0.3f);
        GameObject* gun = GunModels::build(s, nullptr, kind);
        gun->transform().setPosition(slot + Vec3(pistol ? -0.15f : -0.2f, 0, 0));
        gun->transform().setEulerAngles(Vec3(0, 90, 90));
        gun->transform().setLocalScale(Vec3(scale));
        // The table top lies at 0.94 and the letters at 0.945, close enough to look painted on but
        // not in the same plane, where they would flicker.
        A::letters(names, std::string(GunModels::name(kind)), trs(slot + Vec3(0, -0.025f, -0.11f), Vec3(90, 0, 0)), 0.045f,
                   A::ink());
    }
    GameObject* t = s.createObject("Table");
    // The meshes are built only after the loop, since every gun adds its name to the shared
    // builder.
    A::attach(*t, "Top", table.build(), A::wood(), true);
    A::attach(*t, "Names", names.build(), A::paint(), true);
}

// Builds the whole showcase, then moves its camera to a high point east of the town and aims it at
// the station side. The weapon camera is switched off so that no gun floats in the distant view,
// and the controls hint is hidden while the rest of the HUD stays.
void ShowcaseScene::buildOverlook(SceneBuild& build) {
    ShowcaseScene::build(build);
    Scene& s = build.scene();
    if (GameObject* cam = s.find("Main Camera")) {
        const Vec3 eye(64.0f, 16.0f, -62.0f), target(18.0f, 2.0f, 6.0f);
        cam->transform().setPosition(eye);
        cam->transform().setRotation(lookRotation(glm::normalize(target - eye)));
        if (GameObject* weapon = cam->findChild("Weapon Camera")) weapon->setActive(false);
    }
    if (GameObject* hint = s.find("HUD/Hint")) hint->setActive(false);
}
