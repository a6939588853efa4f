// What the scripted `dump` shows of the physics components.
#include "PhysicsTestScene.h"

#include "platform/engine/app/JsonDescriber.h"
#include "platform/engine/physics/CharacterController.h"

using namespace rm;
using namespace rm::test;

namespace {
class Dump : public PhysicsTestScene {};
} // namespace

TEST_F(Dump, ShowsCollidersBodiesAndTheController) {
    ground();
    // Layer 4, the trigger flag and the mass of 4 are set on purpose, so the values expected below
    // come from this setup.
    BoxCollider* zone = box("Zone", {0, 1, 5}, {2, 2, 2}, 4);
    zone->setTrigger(true);
    GameObject* crate = &box("Crate", {3, 0.5f, 0}, Vec3(1.0f))->gameObject();
    crate->addComponent<Rigidbody>()->setMass(4.0f);
    GameObject* player = object("Player", {0, 0, 0});
    auto* cc = player->addComponent<CharacterController>();
    cc->setCenter({0, 1, 0});
    // Pushes the capsule 0.1 m down against the floor, so that the dump has a ground contact to
    // show as grounded.
    cc->move({0, -0.1f, 0});

    const std::string z = JsonDescriber::dumpObject(zone->gameObject());
    // The checks look for fragments, so added fields do not disturb them, but the format counts:
    // no space after a colon, and 2.0 for a float where the layer is a plain 4. A failure prints
    // the whole dump.
    EXPECT_NE(z.find(R"("collider":"box")"), std::string::npos) << z;
    EXPECT_NE(z.find(R"("isTrigger":true)"), std::string::npos) << z;
    EXPECT_NE(z.find(R"("size":{"x":2.0,"y":2.0,"z":2.0})"), std::string::npos) << z;
    EXPECT_NE(z.find(R"("layer":4)"), std::string::npos) << z;

    const std::string c = JsonDescriber::dumpObject(*crate);
    EXPECT_NE(c.find(R"("type":"Rigidbody")"), std::string::npos) << c;
    EXPECT_NE(c.find(R"("mass":4.0)"), std::string::npos) << c;
    EXPECT_NE(c.find(R"("isKinematic":false)"), std::string::npos) << c;
    // Only the key and the opening brace are matched, which leaves the velocity itself open.
    EXPECT_NE(c.find(R"("velocity":{)"), std::string::npos) << c;

    const std::string p = JsonDescriber::dumpObject(*player);
    EXPECT_NE(p.find(R"("type":"CharacterController")"), std::string::npos) << p;
    EXPECT_NE(p.find(R"("grounded":true)"), std::string::npos) << p;
    EXPECT_NE(p.find(R"("height":2.0)"), std::string::npos) << p;
}
