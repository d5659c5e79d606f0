/*
 * Starts with the offline service and passes each frame's time to whichever service is set.
 */
#include "platform/ads/Adverts.h"

#include "platform/ads/OfflineAdService.h"

namespace platform {

Adverts::Adverts(Engine& engine) : engine_(engine), service_(std::make_unique<OfflineAdService>(engine)) {}

Adverts::~Adverts() = default;

void Adverts::BeginFrame(float unscaledDeltaTime) { service_->Tick(unscaledDeltaTime); }

// 1000 divides down to 1 and is reported; 20 stops at 2.
bool Adverts::IsReportedFailure(long count) {
  while (count >= 10 && count % 10 == 0) count /= 10;
  return count == 1;
}

}  // namespace platform
