#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "network/peer/matching_service.h"
#include "network/service/request_core.h"

namespace network {

// Matching, purchases and printed cards. Every setter gives true when its request was queued.

struct EntryStartReply {
    static constexpr std::size_t kMaxEntries = 16;
    std::uint32_t entryId = 0;
    std::vector<MatchAnswer::Host> entries;
};

}  // namespace network

class COrbServGameEntryStart final
    : public COrbServRequest<network::ServiceMethod::EntryStart, network::MatchEntry, network::EntryStartReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};

/// Its field is the entry id.
class COrbServGameEntryEnd final : public COrbServRequest<network::ServiceMethod::EntryEnd, std::uint32_t> {
    bool WriteNodes(platform::PropertyNode request) const override;
};

namespace network {

/// The two requests above, for the network system.
std::unique_ptr<IMatchingService> MakeMatchingService();

struct LoungeReply {
    static constexpr std::size_t kMaxMusics = 1024;
    std::uint32_t interval = 0;           ///< Seconds until it is worth asking again.
    std::vector<std::uint32_t> musicIds;  ///< One for each entry that waits.
};

}  // namespace network

class COrbServGameLounge final
    : public COrbServRequest<network::ServiceMethod::Lounge, std::uint8_t, network::LoungeReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameLounge(std::uint8_t filter);

struct PurchaseRecord {
    static constexpr std::size_t kMaxItems = 1024;
    struct Item {
        std::uint32_t type = 0;
        std::uint32_t id = 0;
        std::uint32_t param = 0;
        std::uint32_t price = 0;
    };

    std::uint8_t catalogType = 0;
    std::uint32_t catalogId = 0;
    /// Not saved so far. A purchase that succeeds has saved them.
    std::int32_t earnedPackets = 0;
    std::int32_t earnedBlocks = 0;
    std::uint32_t currencyType = 0;
    std::vector<Item> items;
};

namespace network {

struct BuyReply {
    std::int32_t result = 0;  ///< 0 when bought.
    std::uint32_t packets = 0;
    std::uint32_t blocks = 0;
};

}  // namespace network

class COrbServGameBuy final : public COrbServRequest<network::ServiceMethod::Buy, PurchaseRecord, network::BuyReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameBuy(const PurchaseRecord& record);

namespace network {

struct GeneratorRecord {
    std::uint32_t halgeneId = 0;
    std::uint32_t playId = 0;
    std::uint32_t itemId = 0;
    std::uint32_t itemType = 0;
    std::uint32_t itemParam = 0;
    std::int32_t consumeType = 0;
    std::int32_t price = 0;
    bool useTicket = false;
};
struct HalgeneReply {
    std::int32_t result = 0;
    std::int32_t ticketCount = 0;
    std::uint32_t limitDate = 0;  ///< Seconds since 1970.
};

}  // namespace network

class COrbServGameSaveHalgene final
    : public COrbServRequest<network::ServiceMethod::SaveHalgene, network::GeneratorRecord, network::HalgeneReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveHalgene(const network::GeneratorRecord& record);

class COrbServGamePrint final : public COrbServRequest<network::ServiceMethod::Print> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGamePrint();

/// Its field is a reference id.
class COrbServGamePrintHistory final : public COrbServRequest<network::ServiceMethod::PrintHistory, std::string> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
/// For the card that is logged in at the card manager.
bool OrbinetSetRequestGamePrintHistory();

namespace network {

struct CampaignRecord {
    struct Goods {
        std::uint8_t factory_id = 0;
        std::int32_t goods_id = 0;
        std::int32_t num = 0;
    };

    std::int32_t id = 0;
    std::int32_t before = 0;
    std::int32_t after = 0;
    std::int32_t num = 0;
    std::array<Goods, 16> goods;  ///< One with a 0 in it is left out.
};

}  // namespace network

/// Its reply is the result, 0 when stored.
class COrbServGameSaveCampaign final
    : public COrbServRequest<network::ServiceMethod::SaveCampaign, network::CampaignRecord, std::int32_t> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveCampaign(const network::CampaignRecord& record);
