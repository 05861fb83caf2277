#pragma once

class IServiceLink;

namespace network {

/// The service client as the records see it.
IServiceLink& GetRecordLink();

}  // namespace network
