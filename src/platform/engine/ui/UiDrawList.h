#pragma once
// The UI as the renderer sees it: every visible image and label of every
// root canvas, back to front, with its rectangle in screen pixels and its
// final colour (own colour x button tint x canvas-group alpha).
//
// Order: root canvases by sortOrder (ties keep the order of the loaded
// scenes), each tree depth first in sibling order, so later siblings cover
// earlier ones. The event system hit-tests the same list from the front, so
// what is drawn on top is what the pointer hits. Items point into the live
// tree: read them in the frame they were built. While the UiNavigator shows
// its highlight, four plain image items (no Image behind them) frame the
// selected element right after its own.

#include "platform/engine/ui/Color.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/UiRect.h"

#include <string_view>
#include <vector>

namespace rm {

class Canvas;
class Engine;
class GameObject;

enum class UiDrawKind { Image, Text };

struct UiDrawItem {
    UiDrawKind kind = UiDrawKind::Image;
    GameObject* object = nullptr;
    const Image* image = nullptr;  // set for images (not for the highlight frame)
    const Text* text = nullptr;    // set for labels
    const Canvas* canvas = nullptr;
    UiRect rect;
    Color color;          // final colour, alpha included
    float alpha = 1.0f;   // the canvas groups' share of color.a
    float unitScale = 1;  // pixels per canvas unit here (font sizes, outlines)
    bool raycastTarget = false;  // catches pointers (its own flag and the groups')

    // Image.
    std::string_view sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    float fillAmount = 1.0f;

    // Label.
    std::string_view string;
    std::string_view font;
    float fontSizePixels = 0.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
};

class UiDrawList {
public:
    static std::vector<UiDrawItem> build(const Engine& engine);
    // Active root canvases in draw order.
    static std::vector<Canvas*> rootCanvases(const Engine& engine);
};

} // namespace rm
