#include "platform/physics/TriggerTree.h"

#include <algorithm>

namespace fb {

namespace {

constexpr btScalar kLeafMargin = 0.1f;
// How many steps of the last displacement a leaf reaches ahead, and how far at most: a
// trigger that slides along is re-inserted only every dozen steps or so.
constexpr btScalar kLookahead = 16.0f;
constexpr btScalar kMaxReach = 2.0f;

}  // namespace

btDbvtNode* TriggerTree::insert(int shapeSlot, const btVector3& aabbMin, const btVector3& aabbMax) {
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  volume.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
  btDbvtNode* leaf = tree_.insert(volume, nullptr);
  leaf->dataAsInt = shapeSlot;
  return leaf;
}

void TriggerTree::remove(btDbvtNode* leaf) { tree_.remove(leaf); }

void TriggerTree::move(btDbvtNode* leaf, const btVector3& aabbMin, const btVector3& aabbMax,
                       const btVector3& displacement) {
  btDbvtVolume volume = btDbvtVolume::FromMM(aabbMin, aabbMax);
  if (leaf->volume.Contain(volume)) return;
  if (!Intersect(leaf->volume, volume)) {
    // A jump, not a slide: nothing to predict from.
    volume.Expand(btVector3(kLeafMargin, kLeafMargin, kLeafMargin));
    tree_.update(leaf, volume);
    return;
  }
  btVector3 reach = displacement * kLookahead;
  for (int axis = 0; axis < 3; ++axis) reach[axis] = std::clamp(reach[axis], -kMaxReach, kMaxReach);
  tree_.update(leaf, volume, reach, kLeafMargin);
}

}  // namespace fb
