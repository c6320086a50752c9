#pragma once
#include "platform/EngineInternal.h"

// Triggers that belong to no moving body live here instead of in Bullet's pair cache: they
// can only ever report against a body's shape, so each step the few body shapes ask this
// tree for what they touch, and the many triggers never meet each other or the level.

#include <BulletCollision/BroadphaseCollision/btDbvt.h>

namespace fb {

class TriggerTree {
 public:
  TriggerTree() = default;
  TriggerTree(const TriggerTree&) = delete;
  TriggerTree& operator=(const TriggerTree&) = delete;

  btDbvtNode* insert(int shapeSlot, const btVector3& aabbMin, const btVector3& aabbMax);
  void remove(btDbvtNode* leaf);

  // A leaf keeps a box a little larger than its shape, stretched along the way it last
  // moved, so a trigger sliding steadily is re-inserted only every several steps.
  void move(btDbvtNode* leaf, const btVector3& aabbMin, const btVector3& aabbMax, const btVector3& displacement);

  // Calls visit(shapeSlot) for every leaf whose box meets the given one.
  template <class Visit>
  void query(const btVector3& aabbMin, const btVector3& aabbMax, Visit&& visit) {
    Collector<Visit> collector(visit);
    tree_.collideTVNoStackAlloc(tree_.m_root, btDbvtVolume::FromMM(aabbMin, aabbMax), stack_, collector);
  }

  // A little rebalancing each step keeps queries short as leaves move around.
  void rebalance() { tree_.optimizeIncremental(1); }

  int size() const { return tree_.m_leaves; }

 private:
  template <class Visit>
  struct Collector : btDbvt::ICollide {
    explicit Collector(Visit& onLeaf) : visit(onLeaf) {}
    void Process(const btDbvtNode* leaf) override { visit(leaf->dataAsInt); }
    Visit& visit;
  };

  btDbvt tree_;
  btNodeStack stack_;
};

}  // namespace fb
