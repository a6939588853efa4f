/*
 * Supplies the GLSL sources, as constant strings, for the lit world, its shadow map, the sky,
 * passes that cover the whole target, and the UI. Data runs from vertex attributes or gl_VertexID
 * through a vertex stage to a fragment stage, and the two link by the names and types of their in
 * and out variables, so a change to one side needs the same change on the other. Macros such as
 * VARIANT, MODE and SHADOW_TAPS pick the code at compile time. They must be inserted after the
 * #version line, which GLSL wants first, and the lit pair needs matching values in both stages.
 */
#include "platform/engine/render/GlShaders.h"

namespace rm::glsl {

// The model matrix arrives as four column attributes, so each instance can bring its own.
// Cofactors keep normals square to stretched faces: a scale of (2,1,1) turns the normal (1,1,0)
// into (1,2,0) before normalising, and a mirror, whose determinant is negative, gets its sign
// turned back. uSunDir points the way the light travels, hence the minus. With shadows on, the sun
// stays apart in vSun so the pixel can dim it alone; otherwise it joins vLight. For a fog range of
// 100 to 300, distance 150 gives f 0.25 and vFog about 0.16.
const char* const kLitVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
layout(location = 7) in vec4 aTint;
uniform mat4 uViewProj;
uniform mat4 uShadowMatrix;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vShadow;  // the sun's view is orthographic: w is always 1
// A program without a highlight works out the sun, the sky's light and
// the fog here: the faces are flat, so the sun's term is the same at every
// pixel of one, and the fog changes slowly across even the horizon's big
// faces. The pixels are left the pattern, the shadow's compare and the lamps.
#if defined(VARIANT)
const int uVertexLit = VERTEX_LIT;
const int uShadows = SHADOWS;
#if FOG == 0
const int uFog = 0;
#else
uniform int uFog;
#endif
#else
uniform int uVertexLit;
uniform int uShadows;
uniform int uFog;
#endif
#if !defined(VARIANT) || VERTEX_LIT
out vec3 vLight;  // the sky's light, and the sun's where no shadow is read
out float vFog;
#if !defined(VARIANT) || SHADOWS
out vec4 vSun;    // the sun's light on the face, and n.l for the shadow's bias
#endif
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform vec2 uFogRange;
#endif
void main() {
    mat4 model = mat4(aM0, aM1, aM2, aM3);
    vec4 w = model * vec4(aPos, 1.0);
    vWorld = w.xyz;
    // The cofactors: the inverse transpose up to its determinant, whose
    // sign keeps mirrored parts facing out. No inverse per vertex.
    mat3 m = mat3(model);
    mat3 cof = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
    vNormal = normalize(cof * aNormal) * (dot(m[0], cof[0]) < 0.0 ? -1.0 : 1.0);
    vColor = aColor * aTint;
    vShadow = (uShadowMatrix * w).xyz;
#if !defined(VARIANT) || VERTEX_LIT
    vLight = vec3(0.0);
    vFog = 0.0;
#if !defined(VARIANT) || SHADOWS
    vSun = vec4(0.0);
#endif
    if (uVertexLit == 1) {
        float ndl = max(dot(vNormal, -uSunDir), 0.0);
        vLight = mix(uAmbGround, uAmbSky, vNormal.y * 0.5 + 0.5);
#if !defined(VARIANT) || SHADOWS
        if (uShadows == 1) vSun = vec4(uSunColor * ndl, ndl);
        else
#endif
        vLight += uSunColor * ndl;
        if (uFog == 1) {
            float f = clamp((distance(uEye, vWorld) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
            vFog = f * f * (3.0 - 2.0 * f);
        }
    }
#endif
    gl_Position = uViewProj * w;
}
)";

// Light is summed from sky, sun and lamps, multiplies the patterned base, then takes highlight,
// emission and last the fog, which unlit surfaces get too. A lamp of range 10 stores w 0.1: at
// distance 5 att is 0.5, squared to 0.25, and past the range it clamps to zero. uPointCount must
// stay within the arrays' 8. Points outside the shadow map count as lit, and the bias grows from
// 0.0008 facing the sun to 0.0033 edge on, against self-shadowing. The highlight is the 40th
// power, scaled by sh so shaded faces don't glint. An unlisted pattern number leaves the colour
// plain.
const char* const kLitFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vShadow;
#if !defined(VARIANT) || VERTEX_LIT
in vec3 vLight;  // from the vertices
in float vFog;
#if !defined(VARIANT) || SHADOWS
in vec4 vSun;
#endif
#endif
out vec4 fragColor;
uniform vec4 uColor;
// A variant fixes the pattern, the lighting and the view's switches when it
// is compiled, so the dead branches cost a software rasteriser nothing.
// A variant is compiled with the fog (FOG 1, for draws reaching past its
// start, where the uniform still switches it) or without it, for the draws
// nearer than its start and the gun's fogless view alike.
#if defined(VARIANT) && FOG == 0
const int uFog = 0;
#else
uniform int uFog;
#endif
#ifdef VARIANT
const int uPattern = PATTERN;
const int uUnlit = UNLIT;
const int uShadows = SHADOWS;
const int uVertexLit = VERTEX_LIT;
#else
uniform int uPattern;
uniform int uUnlit;
uniform int uShadows;
uniform int uVertexLit;
#endif
uniform float uPatternScale;
uniform float uEmission;
uniform float uSpecular;
uniform vec2 uOffset;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
#if defined(VARIANT)
const int uPointCount = POINTS;
#else
uniform int uPointCount;
#endif
uniform vec4 uPointPos[8];
uniform vec3 uPointColor[8];
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
#ifndef SHADOW_TAPS
#define SHADOW_TAPS 4
#endif

// Hashes of multiplies and fractions, no sine: a software rasteriser
// spends a sine's worth of instructions on each of a pattern's many taps.
float hash(vec2 p) {
    vec3 p3 = fract(vec3(p.xyx) * 0.1031);
    p3 += dot(p3, p3.yzx + 33.33);
    return fract((p3.x + p3.y) * p3.z);
}
float hash1(float n) {
    n = fract(n * 0.1031);
    n *= n + 33.33;
    n *= n + n;
    return fract(n);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}

// A sine within a thousandth: a parabola through each half wave, squared
// once more. A software rasteriser's own sine is some forty instructions.
float wave(float a) {
    float x = a * 0.15915494;
    x -= floor(x + 0.5);
    float y = 8.0 * x - 16.0 * x * abs(x);
    return y + 0.225 * (y * abs(y) - y);
}

// Pattern coordinates: along and across the dominant face axis.
vec2 faceCoords(vec3 p, vec3 n) {
    vec3 a = abs(n);
    if (a.y >= a.x && a.y >= a.z) return p.xz;
    if (a.x >= a.z) return vec2(p.z, p.y);
    return vec2(p.x, p.y);
}

vec3 pattern(vec3 p, vec3 n) {
    float s = uPatternScale;
    vec2 q = faceCoords(p, n) + uOffset;
    bool floorFace = abs(n.y) > 0.7;
    if (uPattern == 1) {  // planks: boards 0.22 m wide with dark seams and joints
        float across = (floorFace ? q.y : q.y) * 4.5 * s;
        float along = floorFace ? q.x : q.x;
        float id = floor(across);
        float seg = floor(along * 0.35 + hash1(id) * 3.0);
        float f = fract(across);
        float board = 0.80 + 0.32 * hash(vec2(id, seg));
        float grain = 0.94 + 0.06 * wave(along * 23.0 + noise(vec2(along * 2.0, id)) * 6.0);
        float seam = smoothstep(0.0, 0.07, f) * smoothstep(1.0, 0.93, f);
        float joint = smoothstep(0.0, 0.03, fract(along * 0.35 + hash1(id) * 3.0));
        return vec3(board * grain * mix(0.45, 1.0, seam * joint));
    }
    if (uPattern == 2) {  // sand: grain and wind ripples
        float grain = 0.93 + 0.09 * hash(floor(p.xz * 24.0));
        float ripple = 0.96 + 0.05 * wave(p.x * 1.7 * s + noise(p.xz * 0.25) * 6.0);
        float dune = 0.9 + 0.16 * noise(p.xz * 0.04);
        return vec3(grain * ripple * dune);
    }
    if (uPattern == 3) {  // adobe: blotchy plaster over faint courses
        float blot = 0.86 + 0.16 * noise(q * 1.3 * s) + 0.05 * noise(q * 7.0);
        float course = 0.95 + 0.05 * smoothstep(0.0, 0.06, fract(p.y * 2.2));
        return vec3(blot * course);
    }
    if (uPattern == 4) {  // rock strata: bands by height, bent a little
        float y = p.y * 0.55 * s + noise(p.xz * 0.04) * 2.0;
        float band = floor(y);
        float tone = 0.72 + 0.42 * hash1(band + 17.0);
        float edge = 0.9 + 0.1 * smoothstep(0.0, 0.12, fract(y));
        return vec3(tone * edge * (0.9 + 0.12 * noise(q * 0.8)), tone * edge * 0.98, tone * edge * 0.96);
    }
    if (uPattern == 5) {  // metal: brushed
        return vec3(0.88 + 0.08 * noise(vec2(q.x * 60.0, q.y * 2.0)) + 0.04 * hash(floor(q * 40.0)));
    }
    if (uPattern == 6) {  // cloth: a weave
        return vec3(0.93 + 0.07 * wave(q.x * 90.0 * s) * wave(q.y * 90.0 * s));
    }
    if (uPattern == 7) {  // skin: a little mottle
        return vec3(0.96 + 0.05 * noise(q * 12.0));
    }
    return vec3(1.0);
}

float shadowAt(float ndl) {
    if (uShadows == 0) return 1.0;
    vec3 c = vShadow;
    if (c.x <= 0.0 || c.x >= 1.0 || c.y <= 0.0 || c.y >= 1.0 || c.z >= 1.0) return 1.0;
    float bias = 0.0008 + 0.0025 * (1.0 - ndl);
#if SHADOW_TAPS == 1
    // One bilinear compare: the sampler blends the nearest 2x2 itself.
    return texture(uShadowMap, vec3(c.xy, c.z - bias));
#else
    // Four bilinear compares: a soft 3x3 texel footprint for the price of four taps.
    float sum = 0.0;
    for (int i = 0; i < 4; ++i) {
        vec2 o = vec2(i & 1, i >> 1) - 0.5;
        sum += texture(uShadowMap, vec3(c.xy + o * uShadowTexel, c.z - bias));
    }
    return sum * 0.25;
#endif
}

void main() {
    vec4 base = uColor * vColor;
    vec3 n = normalize(vNormal);
    vec3 color;
    if (uUnlit == 1) {
        color = base.rgb;
    } else {
        // The pattern picks its face by the largest of the normal's parts,
        // which needs no unit length: a vertex-lit pixel without lamps
        // then pays for no root.
        base.rgb *= pattern(vWorld, vNormal);
        vec3 light;
        float sh = 1.0;
#if !defined(VARIANT) || VERTEX_LIT
        if (uVertexLit == 1) {
            light = vLight;
#if !defined(VARIANT) || SHADOWS
            if (uShadows == 1) {
                sh = shadowAt(vSun.w);
                light += vSun.rgb * sh;
            }
#endif
        } else
#endif
        {
            light = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
            float ndl = max(dot(n, -uSunDir), 0.0);
            sh = shadowAt(ndl);
            light += uSunColor * ndl * sh;
        }
        for (int i = 0; i < uPointCount; ++i) {
            // One reciprocal root and no division: w holds 1 / range.
            vec3 L = uPointPos[i].xyz - vWorld;
            float d2 = max(dot(L, L), 1e-8);
            float inv = inversesqrt(d2);
            float att = clamp(1.0 - d2 * inv * uPointPos[i].w, 0.0, 1.0);
            light += uPointColor[i] * (max(dot(n, L), 0.0) * inv * att * att);
        }
        color = base.rgb * light;
#if !defined(VARIANT) || SPECULAR
        if (uSpecular > 0.0) {
            vec3 v = normalize(uEye - vWorld);
            vec3 h = normalize(v - uSunDir);
            float s = max(dot(n, h), 0.0), s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s32 = s8 * s8 * s8 * s8;
            color += uSunColor * uSpecular * s32 * s8 * sh;
        }
#endif
#if !defined(VARIANT) || EMISSIVE
        color = mix(color, base.rgb, uEmission);
#endif
    }
#if !defined(VARIANT) || VERTEX_LIT
    if (uVertexLit == 1) {
        color = mix(color, uFogColor, vFog);
    } else
#endif
    if (uFog == 1) {
        float d = distance(uEye, vWorld);
        float f = clamp((d - uFogRange.x) / max(uFogRange.y - uFogRange.x, 1e-3), 0.0, 1.0);
        color = mix(color, uFogColor, f * f * (3.0 - 2.0 * f));
    }
    fragColor = vec4(color, base.a);
}
)";

// Position and model columns sit at the same locations as in kLitVertex (0 and 3 to 6), so one
// vertex layout can feed both programs; normal, colour and tint are not read. The transform must
// place a caster where kLitFragment later looks it up: uViewProj here gives clip space from -1 to
// 1, while the lit pass's uShadowMatrix has to yield 0 to 1, so a clip x of 0 matches 0.5 in the
// map. If the two matrices drift apart, shadows slide off their casters.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 aM0;
layout(location = 4) in vec4 aM1;
layout(location = 5) in vec4 aM2;
layout(location = 6) in vec4 aM3;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * mat4(aM0, aM1, aM2, aM3) * vec4(aPos, 1.0); }
)";

// The body is empty because the rasteriser writes depth by itself, and the shadow framebuffers
// have no colour attachment, with their draw buffer set to GL_NONE. With no discard and no depth
// written here, the driver is free to test depth before running the stage. Alpha is not looked at
// either, so a translucent surface drawn through this program casts a solid shadow.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Builds one oversized triangle from gl_VertexID, so it is drawn as three vertices with no
// attributes, though a core profile still wants a vertex array bound. Ids 0, 1 and 2 give p of
// (0,0), (2,0) and (0,2), hence corners at (-1,-1), (3,-1) and (-1,3). Clipping leaves exactly the
// viewport, across which vUv runs from 0 to 1. Depth lands on the far plane at 1.0, so a GL_LESS
// test against a buffer cleared to 1.0 would reject every pixel.
const char* const kFullscreenVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The window's copy: two triangles making the window's rectangle exactly,
// which the software driver's binner takes as one rectangle, every tile of
// it on the same path (the one big triangle's edge through the corner
// sends the tiles along it down another).
const char* const kFullscreenQuadVertex = R"(#version 330 core
out vec2 vUv;
void main() {
    const vec2 corners[6] = vec2[6](vec2(0, 0), vec2(1, 0), vec2(0, 1), vec2(0, 1), vec2(1, 0), vec2(1, 1));
    vec2 p = corners[gl_VertexID];
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The ray to the far plane is linear across the screen (the far plane's w
// is the same everywhere), so the vertices work it out and the pixels only
// normalise it.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform vec3 uEye;
out vec3 vDir;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
    vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
    vDir = far.xyz / far.w - uEye;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The gradient from a strip the device works out per sky (a fetch where a
// power and its log and exponential were), the sun's glow by repeated
// squaring: a software rasteriser pays per instruction.
const char* const kSkyFragment = R"(#version 330 core
in vec3 vDir;
out vec4 fragColor;
uniform sampler1D uGradient;  // by the signed root of the height: fine near the horizon
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform float uSunCos;
void main() {
    vec3 dir = normalize(vDir);
    float t = dir.y;
    vec3 c = texture(uGradient, 0.5 + 0.5 * sign(t) * sqrt(abs(t))).rgb;
    float d = max(dot(dir, -uSunDir), 0.0);
    float d2 = d * d, d4 = d2 * d2, d8 = d4 * d4, d16 = d8 * d8, d32 = d16 * d16, d64 = d32 * d32;
    c += uSunColor * (0.25 * d8 * d4 + 0.35 * d64 * d64 * d64 * d8);
    if (d > uSunCos) c = mix(c, vec3(1.0, 0.97, 0.88), 0.95);
    fragColor = vec4(c, 1.0);
}
)";

// Mode 1 lays blood over the picture, mode 2 darkens its rim, and other values copy the source. At
// uFade 0 the blood amount and the reddening are both zero. At 1 the blood starts where edge
// passes 0.2; in the very centre noise lifts edge to 0.175 at most, so the middle stays clear but
// keeps the tint, its green down to 0.775. In mode 2 the middle of a side loses 0.784 of uStrength
// and a corner all of it. Distances are taken in texture coordinates, so the shape stretches with
// the picture. Alpha leaves as 1 whatever the source held.
const char* const kPostFragment = R"(#version 330 core
in vec2 vUv;
out vec4 fragColor;
uniform sampler2D uSource;
// Built once per mode (MODE defined): the copy then pays for no blood.
#ifdef MODE
const int uMode = MODE;
#else
uniform int uMode;
#endif
uniform float uFade;
uniform float uStrength;
uniform vec4 uTint;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1, 0)), u.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), u.x), u.y);
}
void main() {
    vec3 src = texture(uSource, vUv).rgb;
    if (uMode == 1) {
        // Blood creeps in from the edges as _fade rises, and the picture reddens.
        vec2 c = vUv - 0.5;
        float edge = length(c * vec2(1.25, 1.0)) * 1.6 + (noise(vUv * 9.0) - 0.5) * 0.35;
        float amount = smoothstep(1.0 - uFade * 0.8, 1.25 - uFade * 0.6, edge) * clamp(uFade * 1.5, 0.0, 1.0);
        vec3 blood = uTint.rgb * (0.55 + 0.45 * noise(vUv * 30.0));
        vec3 tinted = mix(src, src * vec3(1.0, 0.55, 0.5), clamp(uFade, 0.0, 1.0) * 0.5);
        src = mix(tinted, blood, amount);
    } else if (uMode == 2) {
        vec2 c = vUv - 0.5;
        src *= 1.0 - uStrength * smoothstep(0.35, 0.85, length(c) * 1.4);
    }
#ifdef SWAP_RED_BLUE
    // The window copy on a driver whose scanline path writes red and blue
    // the other way round onto this window: undone here.
    src = src.bgr;
#endif
    fragColor = vec4(src, 1.0);
}
)";

// aPos and uScreen must share a unit, and neither part of uScreen may be zero. On an 800 by 600
// screen the point (200,450) becomes (-0.5,0.5). There is no flip, so y grows upwards from the
// bottom left, as GL has it; coordinates counted from the top must be turned over before they get
// here. Depth is a constant 0, so what lies on top is settled by draw order, not by position.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// With uAlphaTexture at 1 the red channel is read as coverage: the vertex gives the colour, and a
// texel of 0.5 under a vertex alpha of 0.8 yields 0.4. That suits one-channel textures, which
// sample as (r,0,0,1) by default and would come out red through the product. Any other value
// multiplies texel and vertex colour, so a white vertex shows the texture unchanged. The coverage
// path does not scale the colour by alpha, so blending has to apply the source alpha itself.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
uniform sampler2D uTexture;
uniform int uAlphaTexture;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaTexture == 1 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// Plain colour rectangles (panels, bars, frames) read no texture.
const char* const kUiFlatFragment = R"(#version 330 core
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)";

} // namespace rm::glsl
