#pragma once
#include <string>

#include "platform/graphics/MeshRenderer.h"
#include "platform/math/Math.h"

// A body look: the colours of the shirt, the trousers and the cap, and the shirt's pattern.
struct BodyOutfit {
  std::string outfitName;                           // the name the shop shows
  std::string nameKey;                              // the string tables' key of the name players read
  int id = 0;                                       // the item's number
  int price = 0;                                    // coins it costs
  fb::Color shirt{1.0f, 0.55f, 0.12f, 1.0f};        // the shirt's colour
  fb::Color trousers{0.2f, 0.3f, 0.75f, 1.0f};      // the trousers' colour
  fb::Color cap{0.15f, 0.55f, 0.95f, 1.0f};         // the colour of the cap the figure wears with it
  fb::TextureKind pattern = fb::TextureKind::None;  // the shirt's texture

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
