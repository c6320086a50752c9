/*
 * Supplies the sizes of the primitive meshes, the names of the enum values and access to a
 * material's texture offset by property name.
 */
#include "platform/graphics/MeshRenderer.h"

#include "platform/object/TypeBuilder.h"

namespace fb {

Vec3 primitiveHalfExtents(Primitive primitive) {
  switch (primitive) {
    case Primitive::Cube:
    case Primitive::Sphere:
      return {0.5f, 0.5f, 0.5f};
    case Primitive::Capsule:
    case Primitive::Cylinder:
      return {0.5f, 1.0f, 0.5f};
    case Primitive::Plane:
      // Flat in y and ten units square, unlike the quad, which is one unit square and flat in z.
      return {5.0f, 0.0f, 5.0f};
    case Primitive::Quad:
      return {0.5f, 0.5f, 0.0f};
  }
  // Reached only by a value outside the enumerators, which gets the cube's size.
  return {0.5f, 0.5f, 0.5f};
}

std::span<const char* const> enumNames(Primitive) {
  static const char* const names[] = {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"};
  return names;
}

std::span<const char* const> enumNames(TextureKind) {
  // In the enumerators' order, so a value is the index of its name; insert new ones at the same
  // place in both.
  static const char* const names[] = {"None",        "Lava",        "Ice",         "Stripes",   "Checker",
                                      "FrostMarks1", "FrostMarks2", "FrostMarks3", "LavaBanded"};
  return names;
}

void Material::setTextureOffset(std::string_view property, Vec2 offset) {
  if (property == "_MainTex") mainTextureOffset = offset;
}

Vec2 Material::getTextureOffset(std::string_view property) const {
  // An unknown property reads as zero, and setting one changes nothing.
  return property == "_MainTex" ? mainTextureOffset : Vec2(0.0f);
}

void MeshRenderer::describe(TypeBuilder<MeshRenderer>& type) {
  type.name("MeshRenderer")
      .field("mesh", &MeshRenderer::mesh)
      .field("material", &MeshRenderer::material)
      .field("castShadow", &MeshRenderer::castShadow);
}

}  // namespace fb
