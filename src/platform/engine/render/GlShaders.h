#pragma once
// GLSL sources of the GL device (3.3 core): the lit world, the sun's depth
// pass, the sky, full-screen passes and the UI.

namespace rm::glsl {

extern const char* const kLitVertex;
// Compiled as is, every switch is a uniform; with VARIANT and PATTERN, UNLIT,
// FOG, SHADOWS, SHADOW_TAPS, POINTS (the lamp count), SPECULAR and EMISSIVE defined after the version line, they are
// constants.
// A lamp is uPointPos (xyz, and w the reciprocal of its range) and uPointColor.
extern const char* const kLitFragment;
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
extern const char* const kFullscreenVertex;
extern const char* const kFullscreenQuadVertex;  // six vertices, the window's rectangle
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// MODE 0 copies, 1 lays blood over, 2 darkens the edges; defined after
// the version line it is a constant. SWAP_RED_BLUE defined, the copy
// exchanges red and blue.
extern const char* const kPostFragment;
extern const char* const kUiVertex;
extern const char* const kUiFragment;
extern const char* const kUiFlatFragment;

} // namespace rm::glsl
