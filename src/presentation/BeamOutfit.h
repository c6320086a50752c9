#pragma once
#include <string>

#include "platform/math/Math.h"

// The freezing beam's look: the shaft's colour, the glow of the blaster it comes from and
// the colour of the sparks at its mouth.
struct BeamOutfit {
  std::string outfitName;                      // the name the shop shows
  std::string nameKey;                         // the string tables' key of the name players read
  int id = 0;                                  // the item's number
  int price = 0;                               // coins it costs
  fb::Color beam{0.55f, 0.9f, 1.0f, 1.0f};     // the beam's colour
  fb::Vec3 glow{0.1f, 0.3f, 0.4f};             // the blaster's glow, as emitted light
  fb::Color sparks{0.75f, 0.95f, 1.0f, 1.0f};  // the colour of the beam's sparks

  template <class B>
  static void reflect(B& b) {
    b.field("outfitName", &BeamOutfit::outfitName);
    b.field("nameKey", &BeamOutfit::nameKey);
    b.field("id", &BeamOutfit::id);
    b.field("price", &BeamOutfit::price);
    b.field("beam", &BeamOutfit::beam);
    b.field("glow", &BeamOutfit::glow);
    b.field("sparks", &BeamOutfit::sparks);
  }
};
