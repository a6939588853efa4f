#pragma once
// A coloured rectangle, optionally showing a sprite of the SpriteAtlas.
//
// A filled image shows only part of itself: fillAmount (0..1) of its width
// (horizontal), height (vertical) or sweep about its centre (radial), from
// the side or angle fillOrigin names. Progress bars and cooldown rings use it.
// Raycast targets are what pointers hit; turn it off for decoration that
// should let the pointer through.

#include "platform/engine/core/Component.h"
#include "platform/engine/ui/Color.h"

#include <string>

namespace rm {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Component {
public:
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: 0 bottom, 1 right, 2 top, 3 left.
    static constexpr int kOriginLeft = 0, kOriginRight = 1;
    static constexpr int kOriginBottom = 0, kOriginTop = 1;

    Color color = Color::white();
    std::string sprite;  // a name in the SpriteAtlas; empty draws a plain rectangle
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool raycastTarget = true;

    float fillAmount() const { return m_fillAmount; }
    // Clamped to 0..1; not-a-number reads as 0.
    void setFillAmount(float amount);

    void describe(Describer& d) const override;

private:
    float m_fillAmount = 1.0f;
};

} // namespace rm
