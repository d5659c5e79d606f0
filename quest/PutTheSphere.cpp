/*
 * Takes the pedestal through its stages: sphere missing, sphere placed, ritual started. What a
 * player is offered on entry depends on PutSphere and on rocks, which the rock slots raise from
 * outside. PutRock ends the first stage and StartRitual the second, once rocks is 4; from then on
 * entry is ignored.
 */
#include "quest/PutTheSphere.h"

#include "platform/anim/Animation.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "player/Player.h"

using namespace platform;

namespace {

void Show(const Ref<Button>& b, bool on) {
  if (b) b->gameObject->SetActive(on);
}

}  // namespace

void PutTheSphere::OnTriggerEnter(Collider& other) {
  if (ritual || !other.gameObject->CompareTag("Player")) return;
  player = other.gameObject->GetComponent<Player>();
  if (!PutSphere) {
    if (PutText) {
      PutText->gameObject->SetActive(true);
      PutText->text = "Press to colocate the sphere";
    }
    Show(PutButton, true);
  } else if (rocks == 4) {
    if (PutText) {
      PutText->text = "Press to start the ritual";
      PutText->gameObject->SetActive(true);
    }
    Show(RitualButton, true);
  }
}

void PutTheSphere::OnTriggerExit(Collider& other) {
  if (!other.gameObject->CompareTag("Player")) return;
  if (PutText) PutText->gameObject->SetActive(false);
  player = nullptr;
  Show(PutButton, false);
  Show(RitualButton, false);
}

void PutTheSphere::PutRock() {
  if (!player) return;
  Show(PutButton, false);
  if (!player->FindedSphere) {
    if (PutText) PutText->text = "You don't have the sphere";
    return;
  }
  PutSphere = true;
  // Sphere and rocks can come in either order. With rocks at 4 the ritual is offered at once; at 3
  // the text is hidden, and the offer waits for an entry after the fourth slot is filled.
  if (rocks == 4) {
    Show(RitualButton, true);
    if (PutText) PutText->text = "Press to start the ritual";
  } else if (PutText) {
    PutText->gameObject->SetActive(false);
  }
  if (putRock) putRock->SetActive(true);
}

void PutTheSphere::StartRitual() {
  // The button is offered only with the sphere placed and the four slots filled; a stray call
  // (another key, a second press) must not start it early or twice.
  if (ritual || !PutSphere || rocks != 4) return;
  ritual = true;
  Show(RitualButton, false);
  if (PutText) PutText->gameObject->SetActive(false);
  if (StartAnimation) StartAnimation->Play("RitualAnimation");
}

const OperationTable* PutTheSphere::Operations() const {
  static const OperationTable table = OperationTable::Of<PutTheSphere>({
      {"PutRock", &PutTheSphere::PutRock},
      {"StartRitual", &PutTheSphere::StartRitual},
  });
  return &table;
}
