#pragma once
// The buttons of an ordinary dialog panel (pause, quit, home, restart,
// scene change): each sets the time scale, opens or closes the panel, quits,
// or changes scene through the loading panel when there is one.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <functional>
#include <string>

class Popup : public rm::Component {
public:
    rm::Ref<rm::GameObject> loading;  // carries the Loading panel; may be absent
    // Quits the application; a log line until the app layer is wired in.
    std::function<void()> quitApplication;

    Popup();

    void buttonClose();
    void buttonExitGame();
    void buttonHome();
    void buttonChangeScene(int sceneNumber);
    void buttonChangeScene(const std::string& SceneName);
    void buttonGamePause();
    void ButtonGameUnPause();
    void ButtonRestart();

    void describe(rm::Describer& d) const override;

private:
    static constexpr float kLoadDelay = 0.8f;
};
