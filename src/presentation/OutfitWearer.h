#pragma once
#include <cstdint>
#include <vector>

#include "platform/graphics/LaserBeam.h"
#include "platform/graphics/MeshRenderer.h"
#include "platform/graphics/ParticleBurst.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

struct BeamOutfit;
struct BodyOutfit;
struct HeadwearOutfit;
class Player;

// Dresses a runner's figure: recolours its parts, puts a hat on its head in place of its own
// cap, and tints its beam and sparks. On the runner it wears what is equipped and follows
// every change; the shop's preview switches `followEquipped` off and dresses it itself.
class OutfitWearer : public fb::Component {
 public:
  static void describe(fb::TypeBuilder<OutfitWearer>& type);

  std::vector<fb::Ref<fb::MeshRenderer>> shirt;
  std::vector<fb::Ref<fb::MeshRenderer>> trousers;
  // The figure's own cap: recoloured by the body look, hidden under any other headwear.
  std::vector<fb::Ref<fb::MeshRenderer>> cap;
  fb::Ref<fb::SceneObject> head;
  fb::Ref<fb::MeshRenderer> blaster;
  fb::Ref<fb::ParticleBurst> sparks;
  // A beam that is always there (the shop's preview), tinted with the rest.
  fb::Ref<fb::LaserBeam> beam;
  // Its beam copies are tinted as they appear.
  fb::Ref<Player> player;
  bool followEquipped = true;

  // A null look leaves that part as it is.
  void Wear(const BodyOutfit* bodyLook, const HeadwearOutfit* hatLook, const BeamOutfit* beamLook);
  void WearEquipped();
  // The hat now on the head, if any.
  fb::SceneObject* HatObject() const { return hatObject_.get(); }
  // A runner's ragdoll falls in the runner's clothes: its "Torso" takes the shirt, its
  // "LegL" and "LegR" the trousers, and its "Head" the hat. Does nothing for a runner
  // whose figure wears nothing.
  static void DressRagdoll(const Player& runner, fb::SceneObject& body);

  void onCreate() override;
  void onShow() override;
  void onLateUpdate() override;
  void onDestroy() override;

 private:
  void WearBody(const BodyOutfit& body);
  void WearHat(const HeadwearOutfit& hat);
  void WearBeam(const BeamOutfit& look);
  void TintBeam(fb::LaserBeam& beam) const;
  void Unsubscribe();
  // Dresses a ragdoll that stands in for the runner this wearer dresses.
  void OnRagdoll(const Player& runner, fb::SceneObject& body) const;

  void DressPart(fb::SceneObject& part) const;

  fb::Color shirtColor_{1.0f};
  fb::Color trousersColor_{1.0f};
  fb::TextureKind pattern_ = fb::TextureKind::None;
  bool bodyChosen_ = false;
  fb::Ref<fb::SceneObject> hatObject_;
  fb::Ref<fb::SceneObject> hatTemplate_;
  bool hatChosen_ = false;
  fb::Color beamColor_{0.0f};
  bool beamChosen_ = false;
  const fb::LaserBeam* lastBeam_ = nullptr;
  uint64_t subscription_ = 0;
  uint64_t ragdollSubscription_ = 0;
};
