#pragma once
#include <string>

#include "platform/object/Prefab.h"

// Something to wear on the head, built from primitives in a template whose root sits at the
// centre of the head (in the head's own units: the head is a sphere of radius 0.5). No
// template means the runner's own cap.
struct HeadwearOutfit {
  std::string outfitName;  // the name the shop shows
  std::string nameKey;     // the string tables' key of the name players read
  int id = 0;              // the item's number
  int price = 0;           // coins it costs
  fb::Prefab hat;          // the hat template put on the head

  template <class B>
  static void reflect(B& b) {
    b.field("outfitName", &HeadwearOutfit::outfitName);
    b.field("nameKey", &HeadwearOutfit::nameKey);
    b.field("id", &HeadwearOutfit::id);
    b.field("price", &HeadwearOutfit::price);
    b.field("hat", &HeadwearOutfit::hat);
  }
};
