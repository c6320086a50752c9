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

  std::vector<fb::Ref<fb::MeshRenderer>> shirt;     // the renderers that take the shirt's colour
  std::vector<fb::Ref<fb::MeshRenderer>> trousers;  // the renderers that take the trousers' colour
  // The figure's own cap: recoloured by the body look, hidden under any other headwear.
  std::vector<fb::Ref<fb::MeshRenderer>> cap;
  fb::Ref<fb::SceneObject> head;      // where a hat goes
  fb::Ref<fb::MeshRenderer> blaster;  // the blaster's renderer, tinted with a beam item
  fb::Ref<fb::ParticleBurst> sparks;  // the beam's sparks, tinted with a beam item
  // A beam that is always there (the shop's preview), tinted with the rest.
  fb::Ref<fb::LaserBeam> beam;
  // Its beam copies are tinted as they appear.
  fb::Ref<Player> player;
  bool followEquipped = true;  // wear what is equipped and follow every change of it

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

  fb::Color shirtColor_{1.0f};                       // the shirt colour chosen, for the ragdoll too
  fb::Color trousersColor_{1.0f};                    // the trousers colour chosen, for the ragdoll too
  fb::TextureKind pattern_ = fb::TextureKind::None;  // the shirt's texture chosen
  bool bodyChosen_ = false;                          // a body item has been worn
  fb::Ref<fb::SceneObject> hatObject_;               // the hat copy on the head
  fb::Ref<fb::SceneObject> hatTemplate_;             // the hat worn, for the ragdoll's head
  bool hatChosen_ = false;                           // a hat item has been worn
  fb::Color beamColor_{0.0f};                        // the beam colour chosen
  bool beamChosen_ = false;                          // a beam item has been worn
  const fb::LaserBeam* lastBeam_ = nullptr;          // the beam copy last tinted; a new copy is tinted as it appears
  uint64_t subscription_ = 0;                        // this wearer's handler on the outfit change event
  uint64_t ragdollSubscription_ = 0;                 // this wearer's handler on the character's RagdollSpawned event
};
