#pragma once
// Objects sit on one of 32 layers; physics masks and camera culling both
// speak of them by bit.

namespace rm {

inline constexpr int kLayerCount = 32;

} // namespace rm
