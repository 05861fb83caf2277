#pragma once

#include <memory>

class CProcess;

namespace app {

// For the rows of the scene registry whose class this build does not have. Each logs that when it attaches.

/// Returns 0 at once, so that its flow goes on.
std::unique_ptr<CProcess> MakeAbsentScene();
/// Does nothing.
std::unique_ptr<CProcess> MakeAbsentResident();

}  // namespace app
