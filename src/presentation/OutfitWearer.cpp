/*
 * Applies outfit looks to a figure's renderers, sparks and beam, and carries the runner's look
 * over to its ragdoll. onCreate subscribes to two static events: an outfit change leads through
 * WearEquipped to Wear, and a new ragdoll leads through OnRagdoll to DressRagdoll. Each step of
 * Wear changes the figure and also stores its choice in private fields, which DressPart and
 * onLateUpdate read later, for ragdolls and beams that appear after the look was chosen.
 */
#include "presentation/OutfitWearer.h"

#include <string>

#include "platform/object/Scene.h"
#include "platform/object/TypeBuilder.h"
#include "player/Player.h"
#include "presentation/OutfitManager.h"

void OutfitWearer::describe(fb::TypeBuilder<OutfitWearer>& type) {
  type.name("OutfitWearer")
      .field("shirt", &OutfitWearer::shirt)
      .field("trousers", &OutfitWearer::trousers)
      .field("cap", &OutfitWearer::cap)
      .field("head", &OutfitWearer::head)
      .field("blaster", &OutfitWearer::blaster)
      .field("sparks", &OutfitWearer::sparks)
      .field("beam", &OutfitWearer::beam)
      .field("player", &OutfitWearer::player)
      .field("followEquipped", &OutfitWearer::followEquipped);
}

void OutfitWearer::onCreate() {
  // Checked when the event comes, so a copy can be told to stop following after it is made.
  subscription_ = OutfitManager::OnChange.subscribe(
      [this] {
        if (followEquipped) WearEquipped();
      },
      this);
  ragdollSubscription_ = Player::RagdollSpawned.subscribe(
      [this](const Player& runner, fb::SceneObject& body) { OnRagdoll(runner, body); }, this);
}

void OutfitWearer::onShow() {
  if (followEquipped) WearEquipped();
}

// Both handlers hold this, and the static events outlive it; a handler left behind would run on a
// destroyed wearer.
void OutfitWearer::onDestroy() {
  Unsubscribe();
  if (ragdollSubscription_ != 0) Player::RagdollSpawned.unsubscribe(ragdollSubscription_);
}

void OutfitWearer::OnRagdoll(const Player& runner, fb::SceneObject& body) const {
  // The runner's figure has one wearer that answers for it; the others stay out.
  const fb::SceneObject* figure = runner.skin_01.get();
  // Every wearer hears the event, and each call to DressRagdoll adds a hat, so without this test
  // the head could end up with several.
  if (figure && figure->getComponent<OutfitWearer>() == this) DressRagdoll(runner, body);
}

void OutfitWearer::Unsubscribe() {
  if (subscription_ == 0) return;
  OutfitManager::OnChange.unsubscribe(subscription_);
  subscription_ = 0;
}

void OutfitWearer::WearEquipped() {
  const OutfitManager* outfits = OutfitManager::Instance();
  if (!outfits) return;
  Wear(outfits->EquippedBody(), outfits->EquippedHeadwear(), outfits->EquippedBeam());
}

void OutfitWearer::Wear(const BodyOutfit* bodyLook, const HeadwearOutfit* hatLook, const BeamOutfit* beamLook) {
  if (bodyLook) WearBody(*bodyLook);
  if (hatLook) WearHat(*hatLook);
  if (beamLook) WearBeam(*beamLook);
}

void OutfitWearer::WearBeam(const BeamOutfit& look) {
  if (fb::MeshRenderer* r = blaster.get()) {
    r->material.color = look.beam;
    r->material.emissive = look.glow;
  }
  if (fb::ParticleBurst* p = sparks.get()) {
    p->color = look.sparks;
    // The same colour with alpha 0 lets the sparks fade out without drifting towards another hue.
    p->endColor = fb::Color(look.sparks.r, look.sparks.g, look.sparks.b, 0.0f);
  }
  beamColor_ = look.beam;
  beamChosen_ = true;
  if (fb::LaserBeam* shaft = beam.get()) TintBeam(*shaft);
  // A beam already firing changes with the rest.
  lastBeam_ = nullptr;
}

void OutfitWearer::WearBody(const BodyOutfit& body) {
  shirtColor_ = body.shirt;
  trousersColor_ = body.trousers;
  pattern_ = body.pattern;
  bodyChosen_ = true;
  for (const auto& r : shirt) {
    if (fb::MeshRenderer* m = r.get()) {
      m->material.color = body.shirt;
      m->material.texture = body.pattern;
      // The engine's patterns are made for long kerbs; a shirt needs them finer to show.
      m->material.mainTextureScale = body.pattern == fb::TextureKind::None ? fb::Vec2(1.0f) : fb::Vec2(3.0f);
    }
  }
  for (const auto& r : trousers) {
    if (fb::MeshRenderer* m = r.get()) m->material.color = body.trousers;
  }
  // Recoloured even while hidden under a hat, so it is right when WearHat shows it again.
  for (const auto& r : cap) {
    if (fb::MeshRenderer* m = r.get()) m->material.color = body.cap;
  }
}

void OutfitWearer::WearHat(const HeadwearOutfit& hat) {
  const bool ownCap = !hat.hat;
  for (const auto& r : cap) {
    if (fb::MeshRenderer* m = r.get()) m->object().setActive(ownCap);
  }
  // An outfit change puts all the equipped looks on again, so an unchanged hat is left alone
  // instead of being built anew. The hatObject_ test lets a copy that has gone be made again.
  if (hatChosen_ && hatTemplate_ == hat.hat.root && (ownCap || hatObject_)) return;
  hatChosen_ = true;
  hatTemplate_ = hat.hat.root;
  if (fb::SceneObject* old = hatObject_.get()) scene().destroy(*old);
  // Cleared here because the return below may leave the head bare. hatTemplate_ stays set even
  // when there is no head to put the hat on, as the ragdoll still needs it.
  hatObject_ = {};
  fb::SceneObject* onto = head.get();
  if (ownCap || !onto) return;
  hatObject_ = scene().instantiate(*hat.hat.root, onto);
}

void OutfitWearer::DressRagdoll(const Player& runner, fb::SceneObject& body) {
  const fb::SceneObject* figure = runner.skin_01.get();
  const OutfitWearer* wearer = figure ? figure->getComponent<OutfitWearer>() : nullptr;
  if (!wearer) return;
  for (fb::SceneObject* part : body.children()) wearer->DressPart(*part);
}

void OutfitWearer::DressPart(fb::SceneObject& part) const {
  fb::MeshRenderer* r = part.getComponent<fb::MeshRenderer>();
  const std::string& name = part.name();
  // Parts are matched by their exact names. Until a body look is worn the stored colours are only
  // defaults, and bodyChosen_ keeps those off the ragdoll.
  if (r && bodyChosen_ && name == "Torso") {
    r->material.color = shirtColor_;
    r->material.texture = pattern_;
  }
  if (r && bodyChosen_ && (name == "LegL" || name == "LegR")) r->material.color = trousersColor_;
  const fb::SceneObject* hat = hatTemplate_.get();
  if (hat && name == "Head") scene().instantiate(*hat, &part);
}

void OutfitWearer::onLateUpdate() {
  if (!beamChosen_) return;
  const Player* runner = player.get();
  fb::LaserBeam* firing = runner ? runner->LaserScript.get() : nullptr;
  // The pointers are only compared, so lastBeam_ may outlive its beam. A frame without a beam sets
  // it to null, and the next beam is then tinted even if it sits at the same address.
  if (firing == lastBeam_) return;
  lastBeam_ = firing;
  if (firing) TintBeam(*firing);
}

void OutfitWearer::TintBeam(fb::LaserBeam& shaft) const { shaft.color = beamColor_; }
