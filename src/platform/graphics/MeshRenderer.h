#pragma once
#include <span>
#include <string>

#include "platform/math/Math.h"
#include "platform/object/Component.h"

namespace fb {

enum class Primitive { Cube, Sphere, Capsule, Cylinder, Plane, Quad };
std::span<const char* const> enumNames(Primitive);
// Half the size of a primitive's mesh along its own axes, before the object's scale.
Vec3 primitiveHalfExtents(Primitive primitive);

// FrostMarks1..3: ice crossed by bold white crystal lines, sparse to dense, so a freeze stage
// reads by its pattern and brightness as well as its tint; LavaBanded: lava with dark
// diagonal bands, the lava that kills set apart from lava that freezes.
enum class TextureKind { None, Lava, Ice, Stripes, Checker, FrostMarks1, FrostMarks2, FrostMarks3, LavaBanded };
std::span<const char* const> enumNames(TextureKind);

// A renderer's look. Each renderer holds its own copy, so fading or scrolling one never
// changes another.
struct Material {
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  TextureKind texture = TextureKind::None;
  Vec2 mainTextureOffset{0.0f};  // "_MainTex"
  Vec2 mainTextureScale{1.0f, 1.0f};
  Vec3 emissive{0.0f};
  bool transparent = false;
  template <class B>
  static void reflect(B& b) {
    b.field("color", &Material::color);
    b.field("texture", &Material::texture);
    b.field("offset", &Material::mainTextureOffset);
    b.field("tiling", &Material::mainTextureScale);
    b.field("emissive", &Material::emissive);
    b.field("transparent", &Material::transparent);
  }

  // The offset of a named texture property; only "_MainTex" exists.
  void setTextureOffset(std::string_view property, Vec2 offset);
  Vec2 getTextureOffset(std::string_view property) const;
};

// Draws a primitive at this object's placement and size. Switching it off hides it.
class MeshRenderer : public Component {
 public:
  static void describe(TypeBuilder<MeshRenderer>& type);
  Primitive mesh = Primitive::Cube;
  Material material;
  bool castShadow = false;

  Material& getMaterial() { return material; }
};

}  // namespace fb
