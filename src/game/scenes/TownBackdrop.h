#pragma once
// The town seen behind the main menu: its camera draws only while the
// menu's own panel is up (the other panels cover the screen anyway).
//
// Sits on the backdrop's camera object.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

namespace rm {
class Camera;
}

class TownBackdrop : public rm::Component {
public:
    rm::Ref<rm::Camera> camera;
    rm::Ref<rm::GameObject> menu;

    void update() override;
};
