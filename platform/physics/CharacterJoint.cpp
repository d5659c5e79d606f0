/*
 * Registers the joint with Physics while it is enabled.
 */
#include "platform/physics/CharacterJoint.h"

#include "platform/core/Engine.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

// Leaves proxy_ null, so the copy registers a proxy of its own instead of sharing one that
// Unregister deletes.
CharacterJoint::CharacterJoint(const CharacterJoint& o)
    : Component(o),
      connectedBody(o.connectedBody),
      anchor(o.anchor),
      axis(o.axis),
      swingLimit(o.swingLimit),
      twistLimit(o.twistLimit) {}

void CharacterJoint::OnEnable() { engine->Service<Physics>().Register(this); }

void CharacterJoint::OnDisable() {
  if (Physics* p = engine->FindService<Physics>()) p->Unregister(this);
}

}  // namespace platform
