#pragma once

// The frame description: everything the renderer draws in one frame, as plain data.
//
// The caller owns one RenderFrame and refills it every frame. To keep a warm frame free
// of allocations, resize the vectors to the counts needed and overwrite the elements in
// place instead of clearing and pushing new ones: strings and vectors keep their capacity.
//
// World axes follow the scene data: +X right, +Y up, +Z forward. An unrotated camera looks
// along +Z with +X on the right of the screen.

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/graphics/MeshRenderer.h"
#include "platform/ui/Image.h"

namespace fb {

// The scene's primitives and procedural textures (MeshRenderer.h) are drawn as they are.
// The textures are made in code at start-up; they are light and tileable so that the
// material colour tints them, while Lava and Ice carry their own colours.
inline constexpr int kPrimitiveCount = 6;
inline constexpr int kTextureKindCount = 9;

struct Camera {
  glm::vec3 position{0.0f, 3.0f, -6.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float verticalFovDegrees = 60.0f;
  float nearPlane = 0.1f;
  float farPlane = 200.0f;
  // Above 0: a parallel view this many world units tall, with no perspective (a level seen
  // from straight above, to scale); the field of view is then unused.
  float orthographicHeight = 0.0f;
};

struct DirectionalLight {
  // The direction the light travels in, from the sun towards the scene.
  glm::vec3 direction{-0.35f, -0.85f, 0.4f};
  glm::vec3 color{0.9f, 0.86f, 0.8f};
  glm::vec3 ambient{0.4f, 0.44f, 0.52f};
};

struct Sky {
  glm::vec3 top{0.36f, 0.62f, 0.95f};
  // Also the horizon, and the colour that distant things fade into.
  glm::vec3 bottom{0.82f, 0.91f, 0.98f};
  // Distance fog in world units; fogEnd <= fogStart switches it off.
  float fogStart = 60.0f;
  float fogEnd = 180.0f;
};

struct MaterialData {
  glm::vec4 color{1.0f};  // alpha below 1 draws the item as transparent
  TextureKind texture = TextureKind::None;
  glm::vec2 textureOffset{0.0f};
  glm::vec2 textureScale{1.0f};
  glm::vec3 emissive{0.0f};
  // 0..1: how much of the frozen look covers the surface (ice tint, frost, icy shine).
  float frost = 0.0f;
};

struct MeshItem {
  Primitive mesh = Primitive::Cube;
  glm::mat4 model{1.0f};
  MaterialData material;
  bool castsBlobShadow = false;
  // World height of the ground that the blob shadow falls on.
  float shadowGroundY = 0.0f;
};

// A soft dark blot on the ground: an ellipse round `centre` spanned by two half axes on the
// ground (x and z of the world).
struct ShadowItem {
  glm::vec3 centre{0.0f};
  glm::vec2 axisA{0.5f, 0.0f};
  glm::vec2 axisB{0.0f, 0.5f};
  float opacity = 0.5f;
};

struct BeamItem {
  glm::vec3 start{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};
  float length = 10.0f;
  float width = 0.25f;
  // 1 is a full beam; lower values shrink and dim it (a beam that is switching off).
  float intensity = 1.0f;
  glm::vec3 color{0.45f, 0.85f, 1.0f};
};

struct ParticleItem {
  glm::vec3 position{0.0f};
  float size = 0.2f;  // diameter in world units
  glm::vec4 color{1.0f};
};

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

// Rectangles are in screen pixels with y up: (x, y) is the lower-left corner.
struct UiRect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
};

struct UiQuad {
  UiRect rect;
  glm::vec4 color{1.0f};
  std::string picture;  // empty: a plain coloured rectangle
  FillMethod fillMethod = FillMethod::None;
  float fillAmount = 1.0f;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  float cornerRadius = 0.0f;  // pixels; half the smaller side makes a circle
  // A turned or slanted widget: its corners on the screen, counter-clockwise from the lower
  // left. The rectangle then only gives the bounds.
  bool turned = false;
  glm::vec2 corners[4] = {};
  // Nine-slice: the border in pixels (left, bottom, right, top) and as fractions of the
  // picture. A sliced quad keeps its border at this size and stretches the middle; filled
  // horizontally or vertically, the filled part is sliced as a whole, so both its ends keep
  // their shape. A radial fill ignores the border. Zero: a plain stretched picture.
  glm::vec4 slice{0.0f};
  glm::vec4 sliceUv{0.0f};
};

enum class TextAlignH : std::uint8_t { Left, Center, Right };
enum class TextAlignV : std::uint8_t { Top, Middle, Bottom };

struct UiText {
  std::string text;  // UTF-8; '\n' breaks lines, long lines wrap at spaces
  UiRect rect;
  float fontSize = 32.0f;  // pixels
  // A text too big for its rectangle shrinks down to this size, then wraps (TextLayout::fit);
  // 0 keeps it at fontSize.
  float minFontSize = 0.0f;
  glm::vec4 color{1.0f};
  TextAlignH alignH = TextAlignH::Left;
  TextAlignV alignV = TextAlignV::Top;
  bool bold = false;
  // Drawn under the letters, this many pixels wide round each; 0 or a clear colour: none.
  glm::vec4 outlineColor{0.0f};
  float outlineWidth = 0.0f;
  // A plate drawn behind the letters, round their ink with a margin; clear: none.
  glm::vec4 plateColor{0.0f};
};

enum class UiItemKind : std::uint8_t { Quad, Text };

// One interface element; the list is drawn in order, later items on top.
struct UiItem {
  UiItemKind kind = UiItemKind::Quad;
  UiQuad quad;  // used when kind is Quad
  UiText text;  // used when kind is Text
};

struct RenderFrame {
  Camera camera;
  DirectionalLight light;
  Sky sky;
  float time = 0.0f;  // seconds; drives the beam flicker
  std::vector<MeshItem> meshes;
  // Shadows besides those of the meshes that cast their own: one for a figure of many parts.
  std::vector<ShadowItem> shadows;
  std::vector<BeamItem> beams;
  std::vector<ParticleItem> particles;
  std::vector<UiItem> ui;
  // For the statistics overlay: the objects of the scene, drawn or not.
  int sceneObjects = 0;
};

}  // namespace fb
