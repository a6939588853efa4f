/*
 * Builds the train set piece as a world in which the train stays put and the land moves past it.
 * build() hangs everything under one root: the cars with their box colliders, the whistle, the
 * scenery, the posse and the boarding riders. The speed comes from the train's animator, which is
 * handed to the scroller along with the objects it is to move. One table of boxes feeds both the
 * colliders and the nav mesh, so walking and path finding agree. The map and the actors must exist
 * before build() runs, because it finds them by name.
 */
#include "game/scenes/TrainSetPiece.h"

#include "game/missions/LevelData.h"
#include "game/missions/MissionBuilder.h"
#include "game/missions/TrainDoorsScript.h"
#include "game/missions/TrainSounds.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/PropBuilder.h"
#include "game/scenes/RailwayBuilder.h"
#include "game/scenes/RiderJump.h"
#include "game/scenes/SceneryScroller.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshSource.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/shooter/CharacterDamage.h"
#include "platform/shooter/DeathVolume.h"

#include <memory>

using namespace rm;
using A = WesternArt;

namespace {

// The train runs along +X; its middle boxcar is centred on x 0.
constexpr float kTrainOrigin = 22.5f;
// The departure ramp ends at this speed and the cruise clip holds it, so the change from one state
// to the other shows no step.
constexpr float kCruise = 14.0f;  // metres a second of land going by

// An axis-aligned box given by half extents. The nav source takes `half` as it is, while colliders
// and drawn boxes need full sizes and double it.
struct Solid {
    Vec3 centre, half;
};

// What the player and the riders stand on: the cars as one roof walk from
// the passenger car to the first boxcar, the tender, the engine and its
// cab, and the flatcar at the rear.
const std::vector<Solid>& solids() {
    // In each box the centre height equals the half height, so it stands on y 0 and its top is
    // twice that figure. The roof walk spans x -25 to 15 and overlaps the tender, which starts at
    // 13.75; the flatcar ends at -25.5, half a metre short of the passenger car.
    static const std::vector<Solid> s = {
        {{-5.0f, 2.05f, 0.0f}, {20.0f, 2.05f, 1.45f}},   // passenger car and three boxcars, roof at 4.1
        {{16.0f, 1.65f, 0.0f}, {2.25f, 1.65f, 1.3f}},    // tender
        {{19.9f, 2.2f, 0.0f}, {1.3f, 2.2f, 1.5f}},       // cab
        {{24.2f, 1.6f, 0.0f}, {3.5f, 1.6f, 1.1f}},       // boiler
        {{-29.5f, 0.6f, 0.0f}, {4.0f, 0.6f, 1.4f}},      // flatcar, deck at 1.2
    };
    return s;
}

// The station's platform and the steps up to the flatcar, about its centre.
constexpr float kStationX = -29.5f;
const std::vector<Solid>& stationSolids() {
    // The tops climb 0.25, 0.5, 0.75, 1.0, and the deck at 1.2 is the last rise. The steps adjoin
    // in z from the platform's edge at -2.75 up to -1.4, exactly where the flatcar's box begins,
    // so moving one box opens a gap.
    static const std::vector<Solid> s = {
        {{0, 0.125f, -6.4f}, {8, 0.125f, 3.65f}},
        {{0, 0.25f, -2.525f}, {1.5f, 0.25f, 0.225f}},
        {{0, 0.375f, -2.075f}, {1.5f, 0.375f, 0.225f}},
        {{0, 0.5f, -1.625f}, {1.5f, 0.5f, 0.225f}},
    };
    return s;
}

// Standing, pulling out, running: the land's speed as a vector track.
std::shared_ptr<const AnimatorController> trainController() {
    // Built on the first call and shared by every later one; it is const from then on, so no user
    // can alter it for another.
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctrl = std::make_shared<AnimatorController>("Train");
        ctrl->addBool("Go");
        AnimatorStateDef standing;
        standing.name = "Standing";
        standing.length = 1.0f;
        ctrl->addState(standing);
        auto depart = std::make_shared<AnimationClip>("Departing", 10.0f);
        for (int i = 0; i <= 5; ++i) {
            const float k = float(i) / 5.0f;
            // Smoothstep easing, with keys two seconds apart: at 4 s k is 0.4, which gives 14 *
            // 0.16 * 2.2, or about 4.9. The curve is flat at both ends, so the train neither jerks
            // off nor lurches into its cruise.
            depart->vectorKey("speed", 10.0f * k, Vec3(kCruise * k * k * (3.0f - 2.0f * k), 0, 0));
        }
        AnimatorStateDef departing;
        departing.name = "Departing";
        departing.loop = false;
        departing.clip = depart;
        departing.length = 0.0f;
        ctrl->addState(departing);
        auto cruise = std::make_shared<AnimationClip>("EnviromentMovement", 90.0f, ClipWrap::Loop);
        // Two equal keys hold the speed constant over the whole loop, so the wrap at 90 s can't be
        // noticed.
        cruise->vectorKey("speed", 0.0f, Vec3(kCruise, 0, 0)).vectorKey("speed", 90.0f, Vec3(kCruise, 0, 0));
        AnimatorStateDef moving;
        moving.name = "EnviromentMovement";
        moving.clip = cruise;
        moving.length = 0.0f;
        ctrl->addState(moving);
        ctrl->addTransition("Standing", "Departing", 0.0f).when("Go", AnimatorConditionMode::If);
        // No condition is set here: the exit time alone moves the train on, once the departure
        // clip has played to its end.
        auto& t = ctrl->addTransition("Departing", "EnviromentMovement", 0.0f);
        t.hasExitTime = true;
        t.exitTime = 1.0f;
        return ctrl;
    }();
    return c;
}

// The posse behind the train: held far back, riding up on "wave2", then
// cantering alongside. Each further wave brings them up again.
std::shared_ptr<const AnimatorController> posseController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctrl = std::make_shared<AnimatorController>("Posse");
        ctrl->addTrigger("wave2");
        auto behind = std::make_shared<AnimationClip>("Behind", 1.0f, ClipWrap::Loop);
        // The key's name is the name of the group that posse() creates under the animated object,
        // so the two have to be renamed together.
        behind->key("Posse", {0.0f, Vec3(-140, 0, 0)}).key("Posse", {1.0f, Vec3(-140, 0, 0)});
        auto up = std::make_shared<AnimationClip>("RideUp", 7.0f);
        up->track("Posse", KeyInterpolation::Smooth);
        // Starts at -110, 30 nearer than the spot where Behind holds the group, and closes the
        // distance in seven seconds, nearly 16 a second on average.
        up->key("Posse", {0.0f, Vec3(-110, 0, 0)}).key("Posse", {7.0f, Vec3(0.0f)});
        auto along = std::make_shared<AnimationClip>("Alongside", 0.9f, ClipWrap::Loop);
        // The first and last keys are the same, so the canter loops without a jump; halfway
        // through, the group is 0.4 ahead and 0.15 up.
        along->key("Posse", {0.0f, Vec3(0, 0, 0)}).key("Posse", {0.45f, Vec3(0.4f, 0.15f, 0)}).key("Posse", {0.9f, Vec3(0, 0, 0)});
        // The loop flag of each state has to match its clip: only RideUp plays once, since
        // Alongside follows from its end.
        for (auto [name, clip, loop] : {std::tuple{"Behind", behind, true}, std::tuple{"RideUp", up, false},
                                        std::tuple{"Alongside", along, true}}) {
            AnimatorStateDef s;
            s.name = name;
            s.clip = clip;
            s.length = 0.0f;
            s.loop = loop;
            ctrl->addState(s);
        }
        // Starting from "Any" lets the trigger restart the ride from Alongside as well as from
        // Behind, which is what makes it work for later waves.
        ctrl->addTransition("Any", "RideUp", 0.0f).when("wave2", AnimatorConditionMode::If);
        auto& t = ctrl->addTransition("RideUp", "Alongside", 0.0f);
        t.hasExitTime = true;
        t.exitTime = 1.0f;
        return ctrl;
    }();
    return c;
}

MeshPtr flatcar() {
    static MeshPtr m = [] {
        MeshBuilder b;
        // The deck's top is 1.1 + 0.1 = 1.2, and its length and width are twice the half extents
        // of the flatcar in solids(). The mesh is centred on its own x 0; build() moves it to
        // -29.5.
        b.box(trs(Vec3(0, 1.1f, 0), Vec3(0.0f), Vec3(8.0f, 0.2f, 2.8f)), A::timber());
        for (float s : {-1.35f, 1.35f}) b.box(trs(Vec3(0, 1.35f, s), Vec3(0.0f), Vec3(8.0f, 0.3f, 0.1f)), A::timberDark());
        b.box(trs(Vec3(0, 0.85f, 0), Vec3(0.0f), Vec3(7.6f, 0.3f, 2.2f)), hexColor(0x2a2a2e));
        for (float x : {-2.8f, 2.8f})
            for (float s : {-0.72f, 0.72f}) PropBuilder::wheel(b, trs(Vec3(x, 0.9f, s), Vec3(0, 90, 0)), 0.45f, hexColor(0x2a2a2e));
        for (int i = 0; i < 3; ++i) PropBuilder::crate(b, trs(Vec3(-2.6f + float(i) * 0.9f, 1.6f, 0.6f)), 0.8f);
        return b.build();
    }();
    return m;
}

// Planks over the couplings, so the roof walk reads as one.
MeshPtr gangplanks() {
    static MeshPtr m = [] {
        MeshBuilder b;
        // The couplings lie ten metres apart, five either side of the middle boxcar's centre. The
        // planks' top is 4.06 + 0.04 = 4.1, level with the roof box the player stands on.
        for (float x : {-15.0f, -5.0f, 5.0f})
            b.box(trs(Vec3(x, 4.06f, 0), Vec3(0.0f), Vec3(1.6f, 0.08f, 1.0f)), A::timberPale());
        // Thirteen planks, from x -24 to 12, each 2.6 long with gaps of 0.4. Their top at 4.13 is
        // a little above the roof's collider, so they show over the gangplanks instead of sharing
        // their surface.
        for (float x = -24.0f; x < 15.0f; x += 3.0f)
            b.box(trs(Vec3(x, 4.11f, 0), Vec3(0.0f), Vec3(2.6f, 0.04f, 0.5f)), A::timberDark());
        return b.build();
    }();
    return m;
}

// The mesh hangs on a child and is attached as non-static, because the scroller moves the outer
// object during play.
GameObject* prop(Scene& s, GameObject* parent, const std::string& name, const Vec3& at, MeshPtr mesh, MaterialPtr mat) {
    GameObject* o = s.createObject(name, parent);
    o->transform().setLocalPosition(at);
    A::attach(*o, "Mesh", std::move(mesh), std::move(mat), false, A::kLayerProps);
    return o;
}

// The land beside the line: telegraph poles, cacti, boulders and near mesas,
// each its own object so the scroller can carry it round.
void land(Scene& s, GameObject* root, SceneryScroller& scroller) {
    // The scroller's own wrap length sets the spread of everything below. At 320, for example,
    // there would be ten poles from -160 to 128, and the wrap at 160 keeps the 32 spacing; a
    // length that isn't a multiple of 32 leaves one uneven gap.
    const float L = scroller.wrapLength;
    MeshBuilder pole;
    pole.cylinder(trs(Vec3(0, 3.5f, 0), Vec3(0.0f), Vec3(0.22f, 7.0f, 0.22f)), A::timberDark(), 6);
    pole.box(trs(Vec3(0, 6.6f, 0), Vec3(0.0f), Vec3(0.15f, 0.15f, 1.8f)), A::timberDark());
    MeshPtr poleMesh = pole.build();
    for (int i = 0; i < int(L / 32.0f); ++i)
        scroller.wrapping.emplace_back(prop(s, root, "Pole" + std::to_string(i), Vec3(-L * 0.5f + float(i) * 32.0f, 0, -8.5f), poleMesh, A::wood()));
    // Sides alternate and z stays 10 to 55 from the track, clear of the cars. Position and size
    // come from jitter() with different seeds, so the layout looks random but is the same on every
    // run.
    for (int i = 0; i < 44; ++i) {
        const float side = i % 2 == 0 ? 1.0f : -1.0f;
        const float z = side * (10.0f + A::jitter(i * 7 + 1) * 45.0f);
        const float x = -L * 0.5f + A::jitter(i * 13 + 2) * L;
        MeshBuilder b;
        if (i % 3 == 0) PropBuilder::boulder(b, trs(Vec3(0.0f), Vec3(0, float(i) * 37.0f, 0), Vec3(1.0f + A::jitter(i) * 1.5f)), i);
        else PropBuilder::cactus(b, trs(Vec3(0.0f), Vec3(0, float(i) * 53.0f, 0)), i);
        scroller.wrapping.emplace_back(prop(s, root, "Land" + std::to_string(i), Vec3(x, 0, z), b.build(),
                                            i % 3 == 0 ? A::rock() : A::paint()));
    }
    const Rgba bands[] = {A::mesaRed(), hexColor(0xc8744a), hexColor(0x9a4a30)};
    for (int i = 0; i < 6; ++i) {
        MeshBuilder b;
        const float h = 16.0f + A::jitter(i * 3 + 9) * 20.0f, w = 24.0f + A::jitter(i * 5) * 30.0f;
        float y = 0.0f;
        for (int k = 0; k < 3; ++k) {
            // The layers are a half, a quarter and a quarter of the height, so they add up to h: a
            // mesa 20 high gets 10, 5 and 5, each narrower than the one below by a tenth of the
            // base width.
            const float layer = h * (k == 0 ? 0.5f : 0.25f), shrink = 1.0f - 0.1f * float(k);
            b.box(trs(Vec3(0, y + layer * 0.5f, 0), Vec3(0.0f), Vec3(w * shrink, layer, w * 0.5f * shrink)), bands[(i + k) % 3]);
            y += layer;
        }
        const float z = (i % 2 == 0 ? 1.0f : -1.0f) * (70.0f + A::jitter(i * 11) * 40.0f);
        scroller.wrapping.emplace_back(prop(s, root, "Mesa" + std::to_string(i), Vec3(-L * 0.5f + float(i) * L / 6.0f, 0, z),
                                            b.build(), A::rock()));
    }
}

// The halt the departing train leaves: platform, steps up to the flatcar,
// a station house with its sign. Solid where the player walks.
void station(Scene& s, GameObject* root, SceneryScroller& scroller) {
    GameObject* st = s.createObject("Station", root);
    st->transform().setLocalPosition(Vec3(kStationX, 0, 0));
    // Colliders, house and meshes are all children of this one object, so a single entry moves the
    // whole station together.
    scroller.passing.emplace_back(st);
    MeshBuilder wood, paint;
    // One name for each box of stationSolids(), taken in order by n. A box added there needs a
    // name here too, or the index runs past the array.
    const char* names[] = {"Platform", "StepA", "StepB", "StepC"};
    int n = 0;
    for (const Solid& b : stationSolids()) {
        wood.box(trs(b.centre, Vec3(0.0f), b.half * 2.0f), n == 0 ? A::timberPale() : A::timber());
        GameObject* o = s.createObject(names[n++], st);
        o->transform().setLocalPosition(b.centre);
        o->addComponent<BoxCollider>()->setSize(b.half * 2.0f);
    }
    const Mat4 house = trs(Vec3(-3.0f, 0.25f, -12.0f));
    wood.box(house * trs(Vec3(0, 2.2f, 0), Vec3(0.0f), Vec3(12, 4.4f, 4)), hexColor(0xa0603e));
    wood.wedge(house * trs(Vec3(0, 5.2f, 0.4f), Vec3(0.0f), Vec3(13, 1.6f, 6)), hexColor(0x5a3a2a));
    paint.box(house * trs(Vec3(0, 3.7f, 2.05f), Vec3(0.0f), Vec3(6, 0.9f, 0.1f)), A::parchment());
    // The board's face is at 2.05 + 0.05 = 2.10, so the letters at 2.12 stand just proud of it and
    // don't flicker against it.
    A::letters(paint, "RED MESA", house * trs(Vec3(0, 3.7f, 2.12f), Vec3(0, 180, 0)), 0.55f, A::ink());
    for (int i = 0; i < 4; ++i) PropBuilder::crate(wood, trs(Vec3(4.0f + float(i % 2) * 0.9f, 0.65f, -5.0f - float(i / 2) * 0.9f)), 0.8f);
    // The collider repeats the drawn walls by hand: its centre height is the house's base 0.25
    // plus 2.2. The roof has no collider of its own.
    GameObject* house3 = s.createObject("House", st);
    house3->transform().setLocalPosition(Vec3(-3.0f, 2.45f, -12.0f));
    house3->addComponent<BoxCollider>()->setSize(Vec3(12, 4.4f, 4));
    A::attach(*st, "Timber", wood.build(), A::wood(), false, A::kLayerWalls);
    A::attach(*st, "Paint", paint.build(), A::paint(), false, A::kLayerWalls);
}

void posse(Scene& s, GameObject* jeep, int campaign) {
    auto* anim = jeep->addComponent<Animator>(posseController());
    (void)anim;
    GameObject* group = s.createObject("Posse", jeep);
    // Campaign 1 is chased by lawmen; every other value gives outlaws.
    const Faction f = campaign == 1 ? Faction::Lawman : Faction::Outlaw;
    for (int i = 0; i < 3; ++i) {
        GameObject* h = FigureBuilder::horse(s, group, i + 2);
        // Places in the group are x -30, -24, -18 with the middle horse 3 further out. The
        // animation moves the group, so these offsets stay fixed, and each rider follows as a
        // child of its horse.
        h->transform().setLocalPosition(Vec3(-30.0f + float(i) * 6.0f, 0, -11.0f - float(i % 2) * 3.0f));
        h->transform().setLocalEulerAngles(Vec3(0, 90, 0));
        GameObject* rider = FigureBuilder::character(s, h, f, 40 + i);
        rider->transform().setLocalPosition(Vec3(0, 1.0f, 0));
    }
}

}  // namespace

bool TrainSetPiece::handles(const LevelRecordData& level) {
    return level.setPiece == "train" || level.setPiece == "departingTrain";
}

void TrainSetPiece::addToNavSource(const LevelRecordData& level, NavMeshSource& source) {
    if (!handles(level)) return;
    // These boxes go in without any transform, whereas the colliders are placed relative to the
    // train. The two agree as long as the train and its parents stand unrotated at the origin.
    for (const Solid& s : solids()) source.addBox(s.centre, s.half);
    // The way aboard, while the train waits at the station.
    if (level.setPiece == "departingTrain")
        for (const Solid& s : stationSolids()) source.addBox(s.centre + Vec3(kStationX, 0, 0), s.half);
}

// Returns null for a missing level object or another kind of set piece. Parts of the level that
// are looked up by name and not found are skipped.
GameObject* TrainSetPiece::build(Scene& scene, GameObject* levelObject, const LevelRecordData& level, int campaign) {
    if (!levelObject || !handles(level)) return nullptr;
    const bool departing = level.setPiece == "departingTrain";
    GameObject* root = scene.createObject("TrainSet", levelObject);

    // The record's environment animator, when it names one, is the train's.
    GameObject* train = levelObject->findChild("Train");
    if (train) train->setParent(root, false);
    else train = scene.createObject("Train", root);
    auto* anim = train->addComponent<Animator>(trainController());
    GameObject* body = RailwayBuilder::train(scene, train);
    body->setName("Cars");
    // The turn lays the model along X, and the offset lines its cars up with solids(), which is a
    // separate table; changing one means changing the other.
    body->transform().setLocalPosition(Vec3(kTrainOrigin, 0, 0));
    body->transform().setLocalEulerAngles(Vec3(0, 90, 0));
    A::attach(*train, "Flatcar", flatcar(), A::wood(), false, A::kLayerWalls)->transform().setLocalPosition(Vec3(-29.5f, 0, 0));
    A::attach(*train, "Planks", gangplanks(), A::wood(), false, A::kLayerWalls);
    int i = 0;
    for (const Solid& s : solids()) {
        GameObject* o = scene.createObject("Solid" + std::to_string(i++), train);
        o->transform().setLocalPosition(s.centre);
        o->addComponent<BoxCollider>()->setSize(s.half * 2.0f);
    }
    // Boarding the flatcar sends the train off.
    auto* doors = train->addComponent<BoxCollider>();
    doors->setTrigger(true);
    // Over the deck only: the steps stay at the station.
    doors->setCenter(Vec3(-29.5f, 2.0f, 0));
    // Covers y 1.2 to 2.8 and z -1 to 1. The top step's box ends at z -1.4, which leaves 0.4
    // between it and the trigger.
    doors->setSize(Vec3(7.6f, 1.6f, 2.0f));
    train->addComponent<TrainDoorsScript>();
    GameObject* whistle = scene.createObject("Whistle", train);
    whistle->transform().setLocalPosition(Vec3(25.0f, 4.0f, 0));
    auto* src = whistle->addComponent<AudioSource>(ClipLibrary::standard().get("train_whistle"));
    src->setPlayOnAwake(false);
    src->setSpatialBlend(1.0f);
    src->setMinDistance(8.0f);
    src->setMaxDistance(400.0f);
    whistle->addComponent<TrainSounds>();

    GameObject* scenery = scene.createObject("Scenery", root);
    auto* scroller = scenery->addComponent<SceneryScroller>();
    // This animator plays the clips with the "speed" track, so it is the link between the train's
    // state and the moving land.
    scroller->train = anim;
    land(scene, scenery, *scroller);
    if (departing) station(scene, scenery, *scroller);
    // The map's own scrub would stand still beside a moving train.
    if (GameObject* scrub = levelObject->findChild("Map/Surroundings/Scrub")) scrub->setActive(false);
    // Beside the track is death once the train is moving.
    for (DeathVolume* d : levelObject->getComponentsInChildren<DeathVolume>(true)) {
        // On a level that starts under way the volumes stay as they are. Otherwise they are
        // switched off, so the player can walk beside the waiting train, and listed for the
        // scroller to arm.
        if (!departing) continue;
        d->gameObject().setActive(false);
        scroller->armOnDeparture.emplace_back(&d->gameObject());
    }
    if (GameObject* jeep = levelObject->findChild("Jeep")) posse(scene, jeep, campaign);

    // Riders: a horse under each, and the leap aboard.
    int seed = 7;
    for (size_t w = 0; w < level.waves.size(); ++w) {
        GameObject* wave = levelObject->findChild("Wave" + std::to_string(w));
        if (!wave) continue;
        const auto& actors = level.waves[w].actors;
        for (size_t a = 0; a < actors.size(); ++a) {
            if (!actors[a].boards) continue;
            // The name must come from the same function that named the actor, with the same wave
            // and actor indices, or the rider isn't found and gets no horse.
            GameObject* rider = wave->findChild(MissionBuilder::actorName(actors[a], int(w), int(a)));
            if (!rider) continue;
            // The horse belongs to the wave, not to the rider, so the leap doesn't drag it along.
            // The seed goes up with each horse, so no two of these share one.
            GameObject* horse = FigureBuilder::horse(scene, wave, seed++);
            horse->transform().setPosition(Vec3(actors[a].position.x, 0.0f, actors[a].position.z));
            horse->transform().setEulerAngles(Vec3(0, 90, 0));
            auto* jump = rider->addComponent<RiderJump>();
            jump->boardAt = actors[a].boardAt;
            jump->boardDelay = actors[a].boardDelay;
            jump->horse = horse;
            jump->scenery = scroller;
        }
    }
    return root;
}
