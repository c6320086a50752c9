/*
 * Draws shop pictures into RGBA byte arrays on the processor. Collect walks an object tree and
 * lists its meshes as Parts placed relative to the root; Draw fits those into a square and, for
 * each pixel, steps through a part from front to back until it meets the solid, with a depth
 * buffer to keep the nearest hit. DrawBeam needs no parts: it computes each pixel from its
 * distance to a diagonal and to a point near the diagonal's end. Pixels that nothing covers keep
 * alpha 0.
 */
#include "presentation/OutfitPicture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/object/SceneObject.h"
#include "presentation/BeamOutfit.h"

namespace {

constexpr int kDepthSteps = 24;
constexpr float kMargin = 0.08f;

fb::Vec3 HalfExtents(fb::Primitive mesh) {
  switch (mesh) {
    case fb::Primitive::Capsule:
    case fb::Primitive::Cylinder:
      return {0.5f, 1.0f, 0.5f};
    default:
      return {0.5f, 0.5f, 0.5f};
  }
}

bool Inside(fb::Primitive mesh, fb::Vec3 p) {
  switch (mesh) {
    case fb::Primitive::Cube:
      return std::fabs(p.x) <= 0.5f && std::fabs(p.y) <= 0.5f && std::fabs(p.z) <= 0.5f;
    case fb::Primitive::Sphere:
      return p.x * p.x + p.y * p.y + p.z * p.z <= 0.25f;
    case fb::Primitive::Cylinder:
      return p.x * p.x + p.z * p.z <= 0.25f && std::fabs(p.y) <= 1.0f;
    case fb::Primitive::Capsule: {
      // Beyond the straight middle, which ends at 0.5, y is measured from the centre of the round
      // cap. For a point at x 0.3, y 0.8, z 0 the sum is 0.09 + 0.09 = 0.18, so it is inside.
      const float y = std::fabs(p.y) > 0.5f ? std::fabs(p.y) - 0.5f : 0.0f;
      return p.x * p.x + y * y + p.z * p.z <= 0.25f;
    }
    default:
      return false;
  }
}

struct Box {
  fb::Vec3 lo{std::numeric_limits<float>::max()};
  fb::Vec3 hi{std::numeric_limits<float>::lowest()};
  void add(fb::Vec3 p) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
};

Box Bounds(const OutfitPicture::Part& part) {
  const fb::Vec3 h = HalfExtents(part.mesh);
  Box box;
  // The bits of i pick the signs of a corner: 5 gives +x, -y, +z. All eight are needed, as a
  // rotation can make any of them the outermost.
  for (int i = 0; i < 8; ++i) {
    const fb::Vec3 corner((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z);
    box.add(fb::Vec3(part.toPicture * glm::vec4(corner, 1.0f)));
  }
  return box;
}

// Clamped before the cast, since mixed colours can exceed 1 and a float too large for the type has
// no defined conversion. Adding 0.5 rounds to the nearest step, so 0.5 becomes 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void CollectBelow(const fb::SceneObject& o, const fb::Mat4& rootInverse, std::vector<OutfitPicture::Part>& out,
                  const fb::SceneObject* skip) {
  if (&o == skip) return;
  if (const auto* r = o.getComponent<fb::MeshRenderer>()) {
    out.push_back(OutfitPicture::Part{r->mesh, rootInverse * o.localToWorld(), r->material.color, r});
  }
  for (const fb::SceneObject* child : o.children()) CollectBelow(*child, rootInverse, out, skip);
}

}  // namespace

void OutfitPicture::Collect(const fb::SceneObject& root, std::vector<Part>& out, const fb::SceneObject* skip) {
  // Taking the root's own placement out gives the same view however the root stands in the scene.
  // Parts are appended, so out may already hold others.
  CollectBelow(root, glm::inverse(root.localToWorld()), out, skip);
}

std::vector<std::uint8_t> OutfitPicture::Draw(std::span<const Part> parts, int size) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  if (parts.empty() || size <= 0) return rgba;
  Box all;
  std::vector<Box> boxes;
  boxes.reserve(parts.size());
  for (const Part& p : parts) {
    boxes.push_back(Bounds(p));
    all.add(boxes.back().lo);
    all.add(boxes.back().hi);
  }
  const fb::Vec3 extent = all.hi - all.lo;
  // The larger side sets the scale for both axes, so nothing is stretched. An extent of 2 by 1
  // gives a span of 2.32; at size 116 a pixel is then 0.02 wide, which leaves 8 clear pixels at
  // each end of the wider axis.
  const float span = std::max(extent.x, extent.y) * (1.0f + 2.0f * kMargin);
  if (span <= 0.0f) return rgba;
  const fb::Vec2 centre((all.lo.x + all.hi.x) * 0.5f, (all.lo.y + all.hi.y) * 0.5f);
  const float pixel = span / static_cast<float>(size);
  auto toPixel = [&](float v, float c) { return (v - c) / pixel + static_cast<float>(size) * 0.5f; };

  std::vector<float> depth(static_cast<size_t>(size) * static_cast<size_t>(size), std::numeric_limits<float>::lowest());
  for (size_t k = 0; k < parts.size(); ++k) {
    const Part& part = parts[k];
    const Box& box = boxes[k];
    const fb::Mat4 toLocal = glm::inverse(part.toPicture);
    const int x0 = std::max(0, static_cast<int>(std::floor(toPixel(box.lo.x, centre.x))));
    const int x1 = std::min(size - 1, static_cast<int>(std::ceil(toPixel(box.hi.x, centre.x))));
    const int y0 = std::max(0, static_cast<int>(std::floor(toPixel(box.lo.y, centre.y))));
    const int y1 = std::min(size - 1, static_cast<int>(std::ceil(toPixel(box.hi.y, centre.y))));
    const float step = (box.hi.z - box.lo.z) / static_cast<float>(kDepthSteps);
    // The w of 0 keeps the translation out, as this is a direction and not a point. Stepping in
    // the primitive's own space lets Inside test p without a transform at each step.
    const fb::Vec3 localStep = fb::Vec3(toLocal * glm::vec4(0.0f, 0.0f, -step, 0.0f));
    for (int py = y0; py <= y1; ++py) {
      for (int px = x0; px <= x1; ++px) {
        const float x = centre.x + (static_cast<float>(px) + 0.5f - static_cast<float>(size) * 0.5f) * pixel;
        const float y = centre.y + (static_cast<float>(py) + 0.5f - static_cast<float>(size) * 0.5f) * pixel;
        fb::Vec3 p = fb::Vec3(toLocal * glm::vec4(x, y, box.hi.z, 1.0f));
        // The walk starts at the front face of the part's box, so its first hit is the nearest and
        // the break can end it.
        for (int s = 0; s <= kDepthSteps; ++s, p += localStep) {
          if (!Inside(part.mesh, p)) continue;
          const float z = box.hi.z - step * static_cast<float>(s);
          // Rows run top first; y grows upwards.
          const size_t at = static_cast<size_t>(size - 1 - py) * static_cast<size_t>(size) + static_cast<size_t>(px);
          if (z > depth[at]) {
            depth[at] = z;
            // Measured over the part's own box, 1 at the front and 0 at the back: a hit at step 12
            // of 24 is shaded 0.55 + 0.225 = 0.775.
            const float nearness = static_cast<float>(kDepthSteps - s) / static_cast<float>(kDepthSteps);
            const float shade = 0.55f + 0.45f * nearness;
            rgba[at * 4 + 0] = Byte(part.color.r * shade);
            rgba[at * 4 + 1] = Byte(part.color.g * shade);
            rgba[at * 4 + 2] = Byte(part.color.b * shade);
            rgba[at * 4 + 3] = 255;
          }
          break;
        }
      }
    }
  }
  return rgba;
}

std::vector<std::uint8_t> OutfitPicture::DrawBeam(const BeamOutfit& beam, int size) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
  const float s = static_cast<float>(size);
  const fb::Color glow(beam.beam.r * 0.5f + beam.glow.x, beam.beam.g * 0.5f + beam.glow.y,
                       beam.beam.b * 0.5f + beam.glow.z, 1.0f);
  for (int py = 0; py < size; ++py) {
    for (int px = 0; px < size; ++px) {
      const float u = (static_cast<float>(px) + 0.5f) / s;
      const float v = (static_cast<float>(py) + 0.5f) / s;
      // A diagonal shaft from the lower left, white-hot in the middle, fading at its edges.
      const float across = std::fabs((u - (1.0f - v)) * 0.7071f);
      // 0 at the lower left corner and 1 at the upper right; the halo uses it to fade in over the
      // first third.
      const float along = (u + (1.0f - v)) * 0.5f;
      const float core = std::clamp(1.0f - across / 0.05f, 0.0f, 1.0f);
      const float halo = std::clamp(1.0f - across / 0.16f, 0.0f, 1.0f) * std::clamp(along * 3.0f, 0.0f, 1.0f);
      // Sparks at the mouth of the shaft.
      const float dx = u - 0.82f;
      const float dy = v - 0.18f;
      // The sine makes seven rays, with factors from 0.2 to 1. As seven is a whole number, they
      // meet without a seam where atan2 jumps from pi to minus pi.
      const float spark = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy) / 0.16f, 0.0f, 1.0f) *
                          (0.6f + 0.4f * std::sin(std::atan2(dy, dx) * 7.0f));
      const float a = std::max({core, halo * 0.8f, spark});
      if (a <= 0.0f) continue;
      fb::Color c = glow * halo + beam.beam * core;
      c = glm::mix(c, beam.sparks, std::clamp(spark - halo * 0.5f, 0.0f, 1.0f));
      // White is mixed in last, so the sparks' colour does not cover the hot core.
      c = glm::mix(c, fb::Color(1.0f), core * 0.6f);
      const size_t at = (static_cast<size_t>(py) * static_cast<size_t>(size) + static_cast<size_t>(px)) * 4;
      rgba[at + 0] = Byte(c.r);
      rgba[at + 1] = Byte(c.g);
      rgba[at + 2] = Byte(c.b);
      rgba[at + 3] = Byte(a);
    }
  }
  return rgba;
}
