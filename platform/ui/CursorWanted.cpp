/*
 * Hands each newly enabled component to the application through its service.
 */
#include "platform/ui/CursorWanted.h"

#include "platform/app/Application.h"
#include "platform/core/Engine.h"

namespace platform {

void CursorWanted::OnEnable() { engine->Service<Application>().NoteCursorWanted(this); }

}  // namespace platform
