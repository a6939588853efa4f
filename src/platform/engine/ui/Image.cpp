/*
 * Clamps an image's fill fraction and reports its state for inspection, with the fraction given
 * only for filled images.
 */
#include "platform/engine/ui/Image.h"
#include "platform/engine/core/Describer.h"
#include "platform/engine/core/GameObject.h"

#include <cmath>

namespace rm {

void Image::setFillAmount(float amount) {
    // NaN fails both comparisons below and would be stored as it is.
    if (std::isnan(amount)) amount = 0.0f;
    m_fillAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

void Image::describe(Describer& d) const {
    d.field("active", isActiveAndEnabled());
    if (!sprite.empty()) d.field("sprite", std::string_view(sprite));
    if (type == ImageType::Filled) d.field("fillAmount", m_fillAmount);
}

} // namespace rm
