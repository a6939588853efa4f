/*
 * Builds the horse, its way points and their controllers under one "HorseSet" object parented to
 * the level's object. The horse gets its figure, agent, obstacle, collider, hoof sound and
 * animator first, because the controllers on the way points are handed the agent, obstacle and
 * animator. Nothing here starts the ride: the sound is not played on awake, and the gallop waits
 * for the animator's "AnimState". The animator controller and the strongbox mesh are made once and
 * shared by later builds.
 */
#include "game/scenes/HorseSetPiece.h"

#include "game/missions/LevelData.h"
#include "game/missions/horseAgentController.h"
#include "game/scenes/FigureBuilder.h"
#include "game/scenes/PropBuilder.h"
#include "game/scenes/WesternArt.h"
#include "platform/engine/anim/Animator.h"
#include "platform/engine/anim/AnimatorController.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/ClipLibrary.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/nav/NavMeshAgent.h"
#include "platform/engine/nav/NavMeshObstacle.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/engine/physics/SphereCollider.h"
#include "platform/engine/render/MeshRenderer.h"

#include <memory>

using namespace rm;
using A = WesternArt;

namespace {

// Standing, or galloping: the body rises and falls and the nose dips.
std::shared_ptr<const AnimatorController> horseController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto ctrl = std::make_shared<AnimatorController>("Horse");
        ctrl->addInt("AnimState");
        AnimatorStateDef idle;
        idle.name = "Idle";
        ctrl->addState(idle);
        auto gallop = std::make_shared<AnimationClip>("Gallop", 0.5f, ClipWrap::Loop);
        gallop->track("Figure", KeyInterpolation::Smooth);
        // The first and last keys are the same, so the half-second loop closes without a jump; the
        // middle one lifts the body by 0.22 and turns the pitch from 3 to -5 degrees.
        gallop->key("Figure", {0.0f, Vec3(0.0f), Vec3(3, 0, 0)})
            .key("Figure", {0.25f, Vec3(0, 0.22f, 0), Vec3(-5, 0, 0)})
            .key("Figure", {0.5f, Vec3(0.0f), Vec3(3, 0, 0)});
        AnimatorStateDef run;
        run.name = "Gallop";
        run.clip = gallop;
        run.length = 0.0f;
        ctrl->addState(run);
        // 2 gallops and 0 stands, from whichever state is current; another value, such as 1,
        // matches neither condition.
        ctrl->addTransition("Any", "Gallop", 0.1f).when("AnimState", AnimatorConditionMode::Equals, 2.0f);
        ctrl->addTransition("Any", "Idle", 0.2f).when("AnimState", AnimatorConditionMode::Equals, 0.0f);
        return ctrl;
    }();
    return c;
}

// One box on each side of the horse, at x -0.42 and 0.42. The brass band is a little wider and
// deeper than its box (0.24 against 0.22), so their faces don't coincide and flicker.
MeshPtr strongbox() {
    static MeshPtr m = [] {
        MeshBuilder b;
        for (float s : {-0.42f, 0.42f}) {
            b.box(trs(Vec3(s, 1.75f, 0.0f), Vec3(0.0f), Vec3(0.22f, 0.4f, 0.55f)), hexColor(0x3a4a2a));
            b.box(trs(Vec3(s, 1.75f, 0.0f), Vec3(0.0f), Vec3(0.24f, 0.06f, 0.57f)), A::brass());
        }
        return b.build();
    }();
    return m;
}

}  // namespace

// Two points are the least that build() can work with, since it takes the horse's heading from the
// first to the second.
bool HorseSetPiece::handles(const LevelRecordData& level) { return level.setPiece == "horse" && level.horseRoute.size() >= 2; }

GameObject* HorseSetPiece::build(Scene& scene, GameObject* levelObject, const LevelRecordData& level) {
    if (!levelObject || !handles(level)) return nullptr;
    const auto& route = level.horseRoute;
    GameObject* root = scene.createObject("HorseSet", levelObject);

    GameObject* horse = scene.createObject("Horse", root);
    // The tiny x offset keeps normalize from dividing by zero when the first two points coincide;
    // the heading is then +X.
    const Vec3 lead = glm::normalize(route[1] - route[0] + Vec3(1e-4f, 0, 0));
    // Eight units back along the first leg, well outside the first trigger's 1.6 radius, so the
    // horse has to travel into it. For a route from (0,0,0) towards +Z the start is about
    // (0,0,-8).
    horse->transform().setPosition(route[0] - lead * 8.0f);
    // Yaw only, so a sloping first leg doesn't tilt the horse. With x before z, a heading of +Z
    // gives 0 degrees and +X gives 90.
    horse->transform().setRotation(quatFromEuler(Vec3(0, glm::degrees(std::atan2(lead.x, lead.z)), 0)));
    GameObject* figure = FigureBuilder::horse(scene, horse, 3);
    // The gallop clip's track is keyed to this name; under another one the body would not move.
    figure->setName("Figure");
    A::attach(*figure, "Strongbox", strongbox(), A::metal(), false);
    auto* agent = horse->addComponent<NavMeshAgent>();
    agent->setRadius(0.6f);
    agent->setHeight(2.4f);
    agent->setSpeed(3.0f);
    agent->setAcceleration(6.0f);
    agent->setStoppingDistance(0.5f);
    auto* obstacle = horse->addComponent<NavMeshObstacle>();
    obstacle->setSize(Vec3(1.0f, 2.4f, 2.4f));
    horse->addComponent<SphereCollider>()->setRadius(0.8f);
    // Kinematic, so forces and knocks don't push the horse off the agent's path.
    horse->addComponent<Rigidbody>()->setIsKinematic(true);
    auto* hoof = horse->addComponent<AudioSource>(ClipLibrary::standard().get("hoof_gallop"));
    hoof->setPlayOnAwake(false);
    hoof->setLoop(true);
    hoof->setSpatialBlend(1.0f);
    hoof->setMinDistance(4.0f);
    hoof->setMaxDistance(120.0f);
    auto* animator = horse->addComponent<Animator>(horseController());

    std::vector<GameObject*> points;
    for (size_t i = 0; i < route.size(); ++i) {
        GameObject* p = scene.createObject("WayPoint" + std::to_string(i), root);
        p->transform().setPosition(route[i]);
        auto* trigger = p->addComponent<SphereCollider>();
        trigger->setRadius(1.6f);
        trigger->setTrigger(true);
        points.push_back(p);
    }
    // A second pass, because a controller may need points that come after its own. Each gets the
    // same first four destinations, null where the route is shorter, and the flags tell it where
    // it stands. With three points, the first has FirstPoint, the second secondPoint, and the last
    // no flag.
    for (size_t i = 0; i < points.size(); ++i) {
        auto* c = points[i]->addComponent<horseAgentController>();
        c->horse = agent;
        c->destination = points[0];
        c->destination2 = points.size() > 1 ? points[1] : nullptr;
        c->des3 = points.size() > 2 ? points[2] : nullptr;
        c->des4 = points.size() > 3 ? points[3] : nullptr;
        c->HorseAnimator = animator;
        c->obs = obstacle;
        const bool last = i + 1 == points.size();
        c->FirstPoint = !last && i == 0;
        c->secondPoint = !last && i == 1;
        c->thirdPoint = !last && i == 2;
    }
    return root;
}
