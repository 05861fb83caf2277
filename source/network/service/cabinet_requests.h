#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "network/service/request_core.h"

namespace platform {
class IDebugDumpSender;
}

// The requests that belong to the cabinet. Every setter gives true when its request was queued. Texts are code page
// 932.

class COrbServGameCommon final : public COrbServRequest<network::ServiceMethod::Common> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};

/// The members are named as the nodes are.
struct CabinetStatusRecord {
    std::int8_t appstate = 0;
    std::int8_t c_need = 0;
    std::int8_t c_credit = 0;
    std::int8_t s_credit = 0;
    bool free_p = false;
    bool close = false;
    std::int32_t close_t = 0;
    std::uint32_t playc = 0;
    std::uint32_t playn = 0;
    std::uint32_t playe = 0;
    std::uint32_t test_m = 0;
    std::uint32_t service = 0;
    bool vorlix = false;
    std::uint32_t update = 0;
    std::string shopname;
    bool newpc = false;
    std::int32_t s_vorlix = 0;
    std::int32_t monitor = 0;
    std::string romnumber;
    std::string etc;
};
/// Its reply is the time of the next report, in seconds since 1970.
class COrbServGameShop final
    : public COrbServRequest<network::ServiceMethod::Shop, CabinetStatusRecord, std::uint32_t> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameShop(const CabinetStatusRecord& record);

namespace network {

/// A range of music ids.
struct HiscorePage {
    std::uint32_t offset = 0;
    std::uint32_t limit = 0;
};

}  // namespace network

class COrbServGameHiscore final : public COrbServRequest<network::ServiceMethod::Hiscore, network::HiscorePage> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};

/// Its reply is the service's release text.
class COrbServGameSample final
    : public COrbServRequest<network::ServiceMethod::Sample, network::NoFields, std::string> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};

namespace network {

/// The limit of a dump or a log line.
inline constexpr std::size_t kMaxServiceLogBytes = 5120;

}  // namespace network

class COrbServGameException final : public COrbServRequest<network::ServiceMethod::Exception, std::string> {
    bool WriteNodes(platform::PropertyNode request) const override;
};

namespace network {

/// That request, for the dump reporters.
platform::IDebugDumpSender& GetDebugDumpSender();

struct DebugLogFields {
    std::string type;
    std::string text;
};

}  // namespace network

class COrbServGameDebugLog final : public COrbServRequest<network::ServiceMethod::DebugLog, network::DebugLogFields> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
/// Texts that are too long are cut.
bool OrbinetSetRequestGameDebugLog(std::string_view type, std::string_view text);
