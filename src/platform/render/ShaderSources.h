#pragma once

// The renderer's shaders. They use only what GLSL ES 3.00 also has (no geometry stages, no
// integer tricks, explicit input locations) so that the browser build can share them; the
// version line is added by ShaderProgram.

namespace fb::shaders {

// Lighting is worked out per vertex and only textures, frost and fog per pixel: the
// primitives are flat-faced or finely divided, so it looks the same, and a software
// rasteriser spends its time filling pixels and setting up what the vertex stage hands on.
// So both stages come in variants (TEXTURED, FROSTED defined or not) rather than branching,
// and each variant hands on only what its fragment stage reads: a plain surface gets its
// finished colour from the vertex stage, three or four numbers instead of seventeen.
inline constexpr const char* kMeshCommon = R"(
// Bright light rolls off towards 1 instead of clipping, so white surfaces in full sun keep
// their shape.
vec3 shoulder(vec3 c) {
  vec3 over = max(c - 0.75, 0.0);
  return min(c, vec3(0.75)) + over / (1.0 + 4.0 * over);
}
#if defined(TEXTURED) || defined(FROSTED)
#define PER_PIXEL
#endif
)";

inline constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
layout(location = 9) in vec4 iEmissiveFrost;
uniform mat4 uViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
#ifdef PER_PIXEL
out vec4 vDiffuseFog;  // the colour lit, before the texture, in rgb; fog in a
out vec4 vAddedAlpha;  // light added on top in rgb; opacity in a
flat out vec4 vEmissiveFrost;
#else
out vec4 vShaded;  // the finished colour and opacity
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
#ifdef FROSTED
out vec3 vLight;
out vec3 vWorld;
out vec3 vNormal;
#endif
void main() {
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The inverse transpose of a rotation with scale, without inverting a matrix per vertex.
  vec3 c0 = iModel0.xyz;
  vec3 c1 = iModel1.xyz;
  vec3 c2 = iModel2.xyz;
  vec3 n = normalize(c0 * (aNormal.x / max(dot(c0, c0), 1e-8)) + c1 * (aNormal.y / max(dot(c1, c1), 1e-8)) +
                     c2 * (aNormal.z / max(dot(c2, c2), 1e-8)));
  vec3 toEye = uCameraPosition - world.xyz;
  float distance = length(toEye);
  vec3 v = toEye / max(distance, 1e-4);
  vec3 l = -uLightDirection;
  float frost = iEmissiveFrost.a;

  // Soft light: wrapped diffuse, and an ambient that is brighter on faces turned up.
  float ndl = dot(n, l);
  float wrapped = ndl * 0.5 + 0.5;
  vec3 light = uAmbient * (0.7 + 0.3 * (n.y * 0.5 + 0.5)) + uLightColor * (wrapped * wrapped);

  // A power of 48 by squaring; ice shines more.
  float s = max(dot(n, normalize(l + v)), 0.0);
  float s3 = s * s * s;
  float s12 = (s3 * s3) * (s3 * s3);
  float s48 = (s12 * s12) * (s12 * s12);
  float specular = s48 * mix(0.1, 0.9, frost) * step(0.0, ndl);
  float edge = 1.0 - max(dot(n, v), 0.0);
  // Ice scatters light inside and glints at grazing angles.
  float icy = edge * edge * edge * (0.05 + 0.55 * frost) + 0.1 * frost;
  vec3 added = uLightColor * specular + icy * vec3(0.78, 0.92, 1.0);

  float fog = clamp((distance - uFogRange.x) * uFogRange.y, 0.0, 1.0);
  fog *= fog;
#ifdef PER_PIXEL
  vDiffuseFog = vec4(iColor.rgb * light, fog);
  vAddedAlpha = vec4(added, iColor.a);
  vEmissiveFrost = iEmissiveFrost;
#else
  vec3 color = shoulder(iColor.rgb * light + added) + iEmissiveFrost.rgb;
  vShaded = vec4(mix(color, uFogColor, fog), iColor.a);
#endif
#ifdef TEXTURED
  vUv = aUv * iUvTransform.xy + iUvTransform.zw;
#endif
#ifdef FROSTED
  vLight = light;
  vWorld = world.xyz;
  vNormal = n;
#endif
  gl_Position = uViewProjection * world;
}
)";

inline constexpr const char* kMeshFragment = R"(
uniform sampler2D uAlbedo;
uniform sampler2D uIce;
uniform vec3 uFogColor;
out vec4 oColor;
#ifdef PER_PIXEL
in vec4 vDiffuseFog;
in vec4 vAddedAlpha;
flat in vec4 vEmissiveFrost;
#else
in vec4 vShaded;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
#ifdef FROSTED
in vec3 vLight;
in vec3 vWorld;
in vec3 vNormal;
#endif

void main() {
#ifdef PER_PIXEL
#ifdef TEXTURED
  vec4 texel = texture(uAlbedo, vUv);
#else
  vec4 texel = vec4(1.0);
#endif
  vec3 lit = vDiffuseFog.rgb * texel.rgb;
#ifdef FROSTED
  // The frozen look is projected on the world along the face's main axis, so it keeps the
  // same grain on boxes of any size.
  vec3 an = abs(vNormal);
  vec2 p = (an.x > an.y && an.x > an.z) ? vWorld.zy : ((an.y > an.z) ? vWorld.xz : vWorld.xy);
  vec3 ice = texture(uIce, p * 0.6).rgb;
  lit = mix(lit, ice * vec3(0.95, 1.02, 1.08) * vLight, vEmissiveFrost.a * 0.85);
#endif
  vec3 color = shoulder(lit + vAddedAlpha.rgb) + vEmissiveFrost.rgb * texel.rgb;
  oColor = vec4(mix(color, uFogColor, vDiffuseFog.a), vAddedAlpha.a * texel.a);
#else
  oColor = vShaded;
#endif
}
)";

// The sky is a screen-covering grid whose colours are worked out per vertex: the gradient
// and the glow around the sun are smooth enough for that, and filling the screen then
// costs next to nothing per pixel (software rasterisers are bound by filling pixels).
// Below the horizon the sky is one colour, the one the frame is cleared to, so cells that
// lie wholly there and away from the sun are dropped.
inline constexpr int kSkyColumns = 8;
inline constexpr int kSkyRows = 32;

inline constexpr const char* kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
uniform vec3 uSkyTop;
uniform vec3 uSkyBottom;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec2 uGrid;
out vec3 vColor;

vec3 directionAt(vec2 ndc) {
  vec4 far = uInverseViewProjection * vec4(ndc, 1.0, 1.0);
  return normalize(far.xyz / far.w - uCameraPosition);
}

float sunGlow(vec3 direction) {
  float sun = max(dot(direction, uSunDirection), 0.0);
  float s2 = sun * sun;
  float s4 = s2 * s2;
  float s8 = s4 * s4;
  float s16 = s8 * s8;
  return s16 * s16 * 0.25 + s8 * s4 * s2 * 0.1;
}

bool plain(vec3 direction) { return direction.y < -0.02 && sunGlow(direction) < 0.002; }

void main() {
  int cell = gl_VertexID / 6;
  int corner = gl_VertexID - cell * 6;
  int columns = int(uGrid.x);
  vec2 lowerLeft = vec2(float(cell - (cell / columns) * columns), float(cell / columns));
  // Two triangles per cell: lower left, lower right, upper left; lower right, upper right,
  // upper left.
  bool right = corner == 1 || corner == 3 || corner == 4;
  bool up = corner == 2 || corner == 4 || corner == 5;
  vec2 step = 2.0 / uGrid;
  vec2 cellNdc = lowerLeft * step - 1.0;
  vec2 ndc = cellNdc + vec2(right ? step.x : 0.0, up ? step.y : 0.0);
  if (plain(directionAt(cellNdc)) && plain(directionAt(cellNdc + vec2(step.x, 0.0))) &&
      plain(directionAt(cellNdc + vec2(0.0, step.y))) && plain(directionAt(cellNdc + step))) {
    vColor = uSkyBottom;
    gl_Position = vec4(0.0, 0.0, 2.0, 1.0);  // behind the far plane: clipped away
    return;
  }
  vec3 direction = directionAt(ndc);
  vColor = mix(uSkyBottom, uSkyTop, smoothstep(-0.02, 0.6, direction.y)) + uSunColor * sunGlow(direction);
  // On the far plane, so the sky only fills what the scene left empty.
  gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";

// Blob shadows and particles are small quads built on the processor, a few hundred per
// frame, each kind drawn with one call: four corners are no work to place, and camera-facing
// particles would otherwise need their own instanced shader.
// Both are drawn by one vertex stage: a corner's place, where it lies across its quad and
// its colour.
inline constexpr const char* kSpriteVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vLocal;
out vec4 vColor;
void main() {
  vLocal = aLocal;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kShadowFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 oColor;
void main() {
  float r2 = dot(vLocal, vLocal);
  float falloff = 1.0 - smoothstep(0.15, 1.0, r2);
  oColor = vec4(0.06, 0.08, 0.16, vColor.a * falloff);
}
)";

inline constexpr const char* kParticleFragment = R"(
in vec2 vLocal;
in vec4 vColor;
out vec4 oColor;
void main() {
  float r = length(vLocal);
  float body = 1.0 - smoothstep(0.45, 1.0, r);
  float core = 1.0 - smoothstep(0.0, 0.45, r);
  oColor = vec4(vColor.rgb + core * 0.35, vColor.a * body);
}
)";

// Beams and their muzzle flares share one stream: aCoord.w tells them apart.
inline constexpr const char* kBeamVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aCoord;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vCoord;
out vec4 vColor;
void main() {
  vCoord = aCoord;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

inline constexpr const char* kBeamFragment = R"(
in vec4 vCoord;
in vec4 vColor;
uniform float uTime;
out vec4 oColor;
void main() {
  float glow;
  float core;
  if (vCoord.w < 0.5) {
    // x runs across the beam (-1..1), y along it (0..1), z along it in world units.
    float x = vCoord.x;
    float ends = smoothstep(0.0, 0.03, vCoord.y) * (1.0 - smoothstep(0.8, 1.0, vCoord.y));
    float pulse = 0.8 + 0.2 * sin(vCoord.z * 3.0 - uTime * 40.0);
    glow = exp(-x * x * 5.0) * 0.75 * pulse * ends;
    core = exp(-x * x * 40.0) * ends;
  } else {
    float r2 = dot(vCoord.xy, vCoord.xy);
    glow = exp(-r2 * 5.0) * 0.8;
    core = exp(-r2 * 30.0);
  }
  // Premultiplied: the coloured glow tints what is behind it even on a bright track, and
  // the white-hot core adds light on top.
  glow *= vColor.a;
  core *= vColor.a;
  vec3 color = vColor.rgb * glow * (1.0 - core) + vec3(0.92, 0.98, 1.0) * core;
  oColor = vec4(color, max(glow, core));
}
)";

inline constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalfSize;
layout(location = 5) in vec4 aStyle;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vShape;
out vec4 vStyle;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = vec4(aLocal, aHalfSize);
  vStyle = aStyle;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
in vec4 vShape;
in vec4 vStyle;
uniform sampler2D uPicture;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
  // Each kind of element fetches only the texture it needs. Derivatives are taken before
  // branching, where they are still well defined, for the mipmapped pictures.
  vec2 dx = dFdx(vUv);
  vec2 dy = dFdy(vUv);
  vec4 color = vColor;
  if (vStyle.y > 0.0) {
    // The atlas is mipmapped too: small text would otherwise skip over thin strokes.
    float distance = textureGrad(uFont, vUv, dx, dy).r;
    float fill = smoothstep(vStyle.z - vStyle.y, vStyle.z + vStyle.y, distance);
    // The halo fades out over the distance field's reach beyond the outline, under the fill.
    float halo = vStyle.w * smoothstep(0.08, vStyle.z, distance) * (1.0 - fill);
    float cover = fill + halo;
    color.rgb = (color.rgb * fill + vec3(0.03, 0.07, 0.16) * halo) / max(cover, 1e-4);
    color.a *= cover;
  } else if (vStyle.y == 0.0) {
    color *= textureGrad(uPicture, vUv, dx, dy);
  }
  if (vStyle.x > 0.0) {
    vec2 q = abs(vShape.xy) - vShape.zw + vStyle.x;
    float outside = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vStyle.x;
    color.a *= clamp(0.5 - outside, 0.0, 1.0);
  }
  oColor = color;
}
)";

}  // namespace fb::shaders
