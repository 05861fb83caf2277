#pragma once

#include <cstdint>
#include <vector>

#include "host/zel/net_info.h"

namespace network {

/// What a cabinet tells the service to be matched with others; the fields are those of the request.
struct MatchEntry {
    std::uint8_t c_ver = 0;
    std::uint8_t p_num = 0;   ///< Players in this entry.
    std::uint8_t p_rest = 0;  ///< Places still free.
    std::uint8_t filter = 0;
    std::uint32_t mid = 0;
    std::uint32_t sec = 0;
    ZelAddress gip{};
    ZelAddress lip{};
    std::uint16_t port = 0;
    std::uint8_t claim = 0;      ///< A MatchingRole.
    std::uint32_t entry_id = 0;  ///< 0 for a new entry.
};

struct MatchAnswer {
    enum class Status { Running, Done, Failed };
    struct Host {
        ZelAddress gip{};
        ZelAddress lip{};
        std::uint16_t port = 0;
    };

    Status status = Status::Failed;
    std::uint32_t entryId = 0;
    std::vector<Host> hosts;  ///< The entries that were matched; none means that this cabinet hosts.
};

/// The online service, as far as matching needs it.
class IMatchingService {
public:
    virtual ~IMatchingService() = default;

    /// Queues "entry_s"; false when that was refused.
    virtual bool StartEntry(const MatchEntry& entry) = 0;
    /// The state of the last entry that was started.
    virtual MatchAnswer GetAnswer() const = 0;
    /// Queues "entry_e".
    virtual void EndEntry(std::uint32_t entryId) = 0;
    /// Whether the service's matching event is on.
    virtual bool IsMatchingEnabled() const = 0;
};

}  // namespace network
