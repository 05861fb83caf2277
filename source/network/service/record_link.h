#pragma once

namespace gamedata {
class IServiceLink;
}  // namespace gamedata

namespace network {

/// The service client as the records see it.
gamedata::IServiceLink& GetRecordLink();

}  // namespace network
