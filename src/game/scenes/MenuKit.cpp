/*
 * Builds menu widgets out of plain scene objects with UI components. Most builders rest on
 * element, which makes a child with a centre and a size; image and label add one component to it,
 * and button, slider and toggle are put together from those. The layout method walks a table of
 * rows and calls the same builders, then applies what a row overrides. Creation order matters
 * throughout, since later siblings draw over earlier ones.
 */
#include "game/scenes/MenuKit.h"
#include "game/frontend/ButtonEdge.h"
#include "platform/engine/core/GameObject.h"
#include "platform/engine/core/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransform.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/Toggle.h"

rm::GameObject* MenuKit::canvas(rm::Scene& scene, const std::string& name, int sortOrder) {
    rm::GameObject* o = scene.createObject(name);
    auto* c = o->addComponent<rm::Canvas>();
    c->sortOrder = sortOrder;
    // The whole 1280 x 720 layout stays on screen from 4:3 to 21:9.
    c->scaleMode = rm::CanvasScaleMode::FitReference;
    o->addComponent<rm::RectTransform>();
    return o;
}

rm::GameObject* MenuKit::element(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size) {
    rm::GameObject* o = parent->scene()->createObject(name, parent);
    auto* rt = o->addComponent<rm::RectTransform>();
    rt->anchoredPosition = centre;
    rt->sizeDelta = size;
    return o;
}

// Stretched to its parent, so it fills the screen only under a parent that does.
rm::GameObject* MenuKit::panel(rm::GameObject* parent, const std::string& name, rm::Color color, bool visible) {
    rm::GameObject* o = parent->scene()->createObject(name, parent);
    o->addComponent<rm::RectTransform>()->stretchToParent();
    o->addComponent<rm::Image>()->color = color;
    o->setActive(visible);
    return o;
}

// Starts hidden, as panel gets false for visible; the caller activates the returned object to show
// it.
rm::GameObject* MenuKit::dialog(rm::GameObject* parent, const std::string& name, rm::Vec2 size,
                                const std::string& heading, const std::string& body) {
    rm::GameObject* o = panel(parent, name, kShade, false);
    // Dialogs stay live while the canvas behind them is made non-interactive.
    o->addComponent<rm::CanvasGroup>()->ignoreParentGroups = true;
    rm::Image* box = image(o, "Box", {0, 0}, size, kParchment);
    (void)box;
    // A strip along the box's upper edge: in a box 400 high it is centred at 194 and spans 188 to
    // 200.
    image(o, "Frame", {0, size.y / 2 - 6}, {size.x, 12}, kTimber);
    label(o, "Heading", {0, size.y / 2 - 50}, {size.x - 40, 56}, heading, 38.0f, true);
    // An empty body makes no "Body" object, so code that looks it up by name must allow for null.
    if (!body.empty()) label(o, "Body", {0, 20}, {size.x - 60, size.y * 0.4f}, body, 26.0f);
    return o;
}

rm::Image* MenuKit::image(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size,
                          rm::Color color, const std::string& sprite) {
    rm::GameObject* o = element(parent, name, centre, size);
    auto* img = o->addComponent<rm::Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

rm::Text* MenuKit::label(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size,
                         const std::string& text, float fontSize, bool heading) {
    rm::GameObject* o = element(parent, name, centre, size);
    auto* t = o->addComponent<rm::Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->font = heading ? rm::Text::kSerif : rm::Text::kSans;
    t->color = kInk;
    return t;
}

rm::Button* MenuKit::button(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size,
                            const std::string& text, std::function<void()> onClick, rm::Color color) {
    // A dark timber edge behind it, so a button reads as one on any backing.
    rm::Image* edge = image(parent, name + "Edge", centre, size + rm::Vec2(8.0f, 8.0f), kEdge);
    // The rim would otherwise take pointer hits beside the face.
    edge->raycastTarget = false;
    rm::Image* img = image(parent, name, centre, size, color);
    rm::GameObject* o = &img->gameObject();
    // The edge is a sibling of the button, not a child, so it does not inherit the button's active
    // state; the two are tied here.
    ButtonEdge::tie(*o, edge->gameObject());
    auto* b = o->addComponent<rm::Button>();
    // An empty function is not added, because calling an empty std::function throws.
    if (onClick) b->onClick.addListener(std::move(onClick));
    if (!text.empty()) {
        // Faces taller than 60 get size 30; one of exactly 60 gets 24.
        rm::Text* t = label(o, "Label", {0, 0}, size, text, size.y > 60 ? 30.0f : 24.0f);
        // Ink on light faces (gold, parchment), parchment on timber.
        const float light = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        // Weighted brightness picks the text colour: kGold comes to about 0.76 and gets ink,
        // kTimber to about 0.31 and gets parchment.
        t->color = light > 0.55f ? kInk : kParchment;
    }
    return b;
}

// The track's object carries the Slider, and the returned slider holds the fill's rect.
rm::Slider* MenuKit::slider(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size) {
    rm::Image* track = image(parent, name, centre, size, kDarkTimber);
    rm::GameObject* o = &track->gameObject();
    auto* s = o->addComponent<rm::Slider>();
    rm::GameObject* fill = element(o, "Fill", {0, 0}, {0, 0});
    auto* fillRect = fill->getComponent<rm::RectTransform>();
    // Replaces the zero size given above with the track's whole area.
    fillRect->stretchToParent();
    auto* fillImage = fill->addComponent<rm::Image>();
    fillImage->color = kGold;
    // Leaves pointer hits to the track beneath, where the Slider sits.
    fillImage->raycastTarget = false;
    s->fillRect = fillRect;
    return s;
}

rm::Toggle* MenuKit::toggle(rm::GameObject* parent, const std::string& name, rm::Vec2 centre, rm::Vec2 size) {
    rm::Image* box = image(parent, name, centre, size, kDarkTimber);
    rm::GameObject* o = &box->gameObject();
    auto* t = o->addComponent<rm::Toggle>();
    // The mark is 70% of the box: 28 across in a box of 40.
    rm::Image* check = image(o, "Check", {0, 0}, {size.x * 0.7f, size.y * 0.7f}, kGold);
    check->raycastTarget = false;
    t->graphic = check;
    return t;
}

// The widgets made are not returned, so a caller that needs one finds it by its row's name.
void MenuKit::layout(rm::GameObject* parent, std::initializer_list<Row> rows) {
    for (const Row& r : rows) {
        const float fontSize = r.fontSize > 0.0f ? r.fontSize : 28.0f;
        switch (r.kind) {
            case Kind::Element: element(parent, r.name, r.centre, r.size); break;
            case Kind::Image: {
                // The row's text is passed as the sprite here.
                rm::Image* img = image(parent, r.name, r.centre, r.size, r.color.value_or(rm::Color::white()), r.text);
                if (r.flags & kNoHit) img->raycastTarget = false;
                break;
            }
            case Kind::Label:
            case Kind::Heading: {
                rm::Text* t = label(parent, r.name, r.centre, r.size, r.text, fontSize, r.kind == Kind::Heading);
                // Without a colour the label keeps the ink that label() gave it.
                if (r.color) t->color = *r.color;
                break;
            }
            case Kind::Button: {
                // Rows in an initializer_list are const, so the handler is copied into the button,
                // not moved.
                rm::Button* b = button(parent, r.name, r.centre, r.size, r.text, r.onClick, r.color.value_or(kTimber));
                if (r.flags & kBack) b->cancels = true;
                // Tests the row's own size, not the 28 fallback, so an unset size keeps the one
                // button() chose by height. A button without text has no "Label" to change.
                if (r.fontSize > 0.0f)
                    if (rm::GameObject* l = b->gameObject().findChild("Label")) l->getComponent<rm::Text>()->fontSize = r.fontSize;
                break;
            }
            // Toggles and sliders use only the name, centre and size; a row's text, colour,
            // handler and flags have no effect on them.
            case Kind::Toggle: toggle(parent, r.name, r.centre, r.size); break;
            case Kind::Slider: slider(parent, r.name, r.centre, r.size); break;
        }
    }
}
