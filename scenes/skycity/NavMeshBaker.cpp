/*
 * Has the engine's NavMesh service build its surface at Start.
 */
#include "scenes/skycity/NavMeshBaker.h"

#include "platform/nav/NavMesh.h"

namespace scenes {

void NavMeshBaker::Start() { engine->Service<platform::NavMesh>().Build(); }

}  // namespace scenes
