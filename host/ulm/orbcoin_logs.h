#pragma once

#include "host/ulm/orbcoin.h"
#include "host/zel/property.h"

// The e-money logs as the service's replies hold them.

namespace ulm {

/// The cabinet's takings. A section that the reply lacks is one that the service is still aggregating.
VirtualCoinIncomeLog ReadIncomeLog(const ZelNode* reply);
/// A log's table: its row count within 0 to VirtualCoinLogDetail::kRows.
VirtualCoinLogDetail ReadDetail(const ZelNode* reply);

}  // namespace ulm
