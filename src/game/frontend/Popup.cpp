/*
 * Handles dialog button presses by switching the panel's own object on or off and by setting the
 * engine's time scale, which outlives the panel. Pausing sets that scale to 0, so closing,
 * unpausing, restarting and changing scene each put it back to 1. Scene changes go through the
 * Loading component when one is found, else straight to the scene manager.
 */
#include "game/frontend/Popup.h"
#include "game/frontend/Loading.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/core/Scene.h"

namespace {
// Null both for a missing object and for one without a Loading component, so callers need a single
// check.
Loading* loadingOf(const rm::Ref<rm::GameObject>& o) {
    rm::GameObject* g = o.get();
    return g ? g->getComponent<Loading>() : nullptr;
}
} // namespace

Popup::Popup() {
    quitApplication = [] { rm::Log::info("quit requested"); };
}

void Popup::buttonClose() {
    engine().time().setTimeScale(1.0f);
    gameObject().setActive(false);
}

void Popup::buttonExitGame() {
    // The member is public and may be emptied; calling an empty std::function would throw.
    if (quitApplication) quitApplication();
}

void Popup::buttonHome() { buttonChangeScene(1); }

void Popup::buttonChangeScene(int sceneNumber) {
    engine().time().setTimeScale(1.0f);
    if (Loading* l = loadingOf(loading))
        l->LoadLevel(sceneNumber, kLoadDelay);
    else
        engine().scenes().loadScene(sceneNumber);
}

void Popup::buttonChangeScene(const std::string& SceneName) {
    engine().time().setTimeScale(1.0f);
    if (Loading* l = loadingOf(loading))
        l->LoadLevel(SceneName, kLoadDelay);
    else
        engine().scenes().loadScene(SceneName);
}

void Popup::buttonGamePause() {
    gameObject().setActive(true);
    engine().time().setTimeScale(0.0f);
}

void Popup::ButtonGameUnPause() {
    gameObject().setActive(false);
    engine().time().setTimeScale(1.0f);
}

void Popup::ButtonRestart() {
    rm::Scene* active = engine().scenes().activeScene();
    if (!active) {
        engine().time().setTimeScale(1.0f);
        rm::Log::warning("restart with no active scene");
        return;
    }
    buttonChangeScene(std::string(active->name()));
}

void Popup::describe(rm::Describer& d) const { d.field("active", gameObject().activeInHierarchy()); }
