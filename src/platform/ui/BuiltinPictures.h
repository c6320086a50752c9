#pragma once

namespace fb {

class PictureCatalog;

// The pictures every game gets without art files, drawn in code with smooth edges: "White"
// 4x4, "Circle" 64x64, "Coin" 96x96 (a gold disc), "Key" 96x96, "Chest" 192x192 and "Panel"
// 128x128 (a white rounded rectangle to tint). A PNG of the same name replaces each.
void addBuiltinPictures(PictureCatalog& catalog);

}  // namespace fb
