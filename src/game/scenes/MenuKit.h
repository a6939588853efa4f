#pragma once
// Small builders for the menu scenes' UI: canvases, panels, labels, images,
// buttons, sliders and switches, placed by centre and size in canvas units
// (1280 x 720) inside their parent, in the parchment-and-timber look.

#include "platform/engine/core/Math.h"
#include "platform/engine/ui/Color.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>

namespace rm {
class Button;
class GameObject;
class Image;
class Scene;
class Slider;
class Text;
class Toggle;
} // namespace rm

class MenuKit {
public:
    static constexpr rm::Color kParchment{0.93f, 0.87f, 0.72f, 1.0f};
    static constexpr rm::Color kTimber{0.45f, 0.27f, 0.14f, 1.0f};
    static constexpr rm::Color kDarkTimber{0.25f, 0.14f, 0.07f, 0.92f};
    static constexpr rm::Color kRust{0.70f, 0.30f, 0.16f, 1.0f};
    static constexpr rm::Color kInk{0.16f, 0.10f, 0.06f, 1.0f};
    static constexpr rm::Color kGold{0.95f, 0.76f, 0.25f, 1.0f};
    static constexpr rm::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
    static constexpr rm::Color kEdge{0.14f, 0.08f, 0.04f, 1.0f};

    // A root canvas covering the screen.
    static rm::GameObject* canvas(rm::Scene& scene, const std::string& name, int sortOrder = 0);
    // A screen-filling panel (hidden when `visible` is false).
    static rm::GameObject* panel(rm::GameObject* parent, const std::string& name, rm::Color color, bool visible = true);
    // A dialog: a shade over the whole screen and a framed box in the
    // middle; it keeps taking input when the canvas under it is frozen.
    static rm::GameObject* dialog(rm::GameObject* parent, const std::string& name, rm::Vec2 size,
                                  const std::string& heading, const std::string& body);
    static rm::GameObject* element(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size);
    static rm::Image* image(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size,
                            rm::Color color, const std::string& sprite = {});
    static rm::Text* label(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size,
                           const std::string& text, float fontSize = 28.0f, bool heading = false);
    static rm::Button* button(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size,
                              const std::string& text, std::function<void()> onClick, rm::Color color = kTimber);
    static rm::Slider* slider(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size);
    static rm::Toggle* toggle(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size);

    // A screen as a table: one row an element, made in order (so later rows
    // draw over earlier ones) by the builders above.
    enum class Kind { Element, Image, Label, Heading, Button, Toggle, Slider };
    enum Flag : unsigned {
        kNoHit = 1,   // an image that never takes the pointer
        kBack = 2,    // the screen's way back: B and Escape press it
    };
    struct Row {
        Kind kind;
        std::string name;
        rm::Vec2 centre, size;
        std::string text;                // a label's or button's words, an image's sprite
        std::optional<rm::Color> color;  // unset: the kind's own (ink text, timber buttons, white images)
        float fontSize = 0.0f;           // unset: 28 for labels, by height for buttons
        std::function<void()> onClick;
        unsigned flags = 0;
    };
    static void layout(rm::GameObject* parent, std::initializer_list<Row> rows);
};
