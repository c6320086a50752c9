#pragma once
#include <string>

#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Math.h"

// A body look: the colours of the shirt, the trousers and the cap, and the shirt's pattern.
struct BodyOutfit {
  std::string outfitName;  // in the design events; the shop shows nameKey
  std::string nameKey;     // the string tables' key of the name players read
  int id = 0;
  int price = 0;
  fb::Color shirt{1.0f, 0.55f, 0.12f, 1.0f};
  fb::Color trousers{0.2f, 0.3f, 0.75f, 1.0f};
  fb::Color cap{0.15f, 0.55f, 0.95f, 1.0f};
  fb::TextureKind pattern = fb::TextureKind::None;

  template <class B>
  static void reflect(B& b) {
    b.field("outfitName", &BodyOutfit::outfitName);
    b.field("nameKey", &BodyOutfit::nameKey);
    b.field("id", &BodyOutfit::id);
    b.field("price", &BodyOutfit::price);
    b.field("shirt", &BodyOutfit::shirt);
    b.field("trousers", &BodyOutfit::trousers);
    b.field("cap", &BodyOutfit::cap);
    b.field("pattern", &BodyOutfit::pattern);
  }
};
