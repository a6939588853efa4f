#pragma once
// The quit dialog's promotion tiles: each opening shows one of them, picked
// at random; a tile's button opens its link in the browser.

#include "platform/engine/core/Component.h"
#include "platform/engine/core/Ref.h"

#include <string>
#include <vector>

namespace rm {
class GameObject;
}

class QuitGame_Manager : public rm::Component {
public:
    std::vector<rm::Ref<rm::GameObject>> Games;

    void onEnable() override;
    void OpenLink(const std::string& url);

    void describe(rm::Describer& d) const override;
};
