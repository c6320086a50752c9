#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Math.h"

namespace fb {
class SceneObject;
}
struct BeamOutfit;

// Pictures of the shop's items, drawn on the processor from the primitives the items are
// made of: a front view (looking along -z) fitted into a square, shaded by depth, on a
// transparent ground. Headless runs have no renderer, and the shop must look the same there.
class OutfitPicture {
 public:
  struct Part {
    fb::Primitive mesh;              // the primitive the part is drawn as
    fb::Mat4 toPicture;              // from the primitive's own space to the picture's
    fb::Color color;                 // the part's colour
    const fb::MeshRenderer* source;  // the renderer the part was taken from
  };

  // Every renderer at or below root, placed in root's own space; skip's subtree is left out.
  static void Collect(const fb::SceneObject& root, std::vector<Part>& out, const fb::SceneObject* skip = nullptr);
  // RGBA, top row first, size x size.
  static std::vector<std::uint8_t> Draw(std::span<const Part> parts, int size);
  // The beam as a glowing shaft with its sparks.
  static std::vector<std::uint8_t> DrawBeam(const BeamOutfit& beam, int size);
};
