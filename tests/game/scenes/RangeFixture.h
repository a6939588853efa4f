#pragma once
// The range as its builder makes it, headless, with input, physics and UI
// (and sound when asked for: the weapons then take their clips from the
// standard bank).

#include "game/scenes/RangeScene.h"
#include "harness/TestEngine.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/audio/NullAudioDevice.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/input/InputSystem.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

class RangeFixture : public ::testing::Test {
public:
    rm::TestEngine t;
    std::unique_ptr<rm::PhysicsWorld> physics = std::make_unique<rm::PhysicsWorld>(t.engine());
    rm::UiSystem ui{t.engine()};
    rm::InputSystem input;
    std::unique_ptr<rm::AudioSystem> audio;

    explicit RangeFixture(bool withSound = false) {
        if (withSound) audio = std::make_unique<rm::AudioSystem>(t.engine(), std::make_unique<rm::NullAudioDevice>());
        input.attach(t.engine());
        RangeScene::registerWith(t.engine());
        t->scenes().loadSceneNow(RangeScene::kName);
        t.step();
    }
    ~RangeFixture() override {
        t->scenes().unloadAll();
        input.detach(t.engine());
    }
    // A weapon under the weapon root, or another object under the camera.
    rm::GameObject* weapon(const std::string& name) {
        if (rm::GameObject* w = t->find("playerController/MainCamera/Head/WeaponRoot/" + name)) return w;
        return t->find("playerController/MainCamera/" + name);
    }
};
