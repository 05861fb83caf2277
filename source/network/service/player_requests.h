#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "network/service/request_core.h"

namespace network {

// The requests of a player's visit. Every setter gives true when its request was queued. Texts are code page 932.

struct NewPlayerFields {
    std::string cardId;
    std::string name;
};

}  // namespace network

class COrbServGameNew final : public COrbServRequest<network::ServiceMethod::New, network::NewPlayerFields> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
bool OrbinetSetRequestGameNew(std::string_view name);

namespace network {

struct LoadFields {
    std::string cardNumber;
    std::string cardId;
};

}  // namespace network

class COrbServGameLoad final : public COrbServRequest<network::ServiceMethod::Load, network::LoadFields> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
/// Also stores the identity of the card that is logged in.
bool OrbinetSetRequestGameLoad(std::string_view cardNumber, std::string_view cardId);

class COrbServGameLoadMusic final : public COrbServRequest<network::ServiceMethod::LoadMusic> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameMusicDataLoad();

class COrbServGameLoadRival final : public COrbServRequest<network::ServiceMethod::LoadRival> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameRivalDataLoad();

/// Fails for a guest.
class COrbServGameSave final : public COrbServRequest<network::ServiceMethod::Save> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
bool OrbinetSetRequestGameSave();

class COrbServGameSaveMusic final : public COrbServRequest<network::ServiceMethod::SaveMusic> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
bool OrbinetSetRequestGameSaveMusic();

namespace network {

struct FrozenReply {
    static constexpr std::uint8_t kRefused = 1;  ///< The card is in play at another cabinet.
    std::uint8_t result = kRefused;
};

}  // namespace network

class COrbServGameFrozen final
    : public COrbServRequest<network::ServiceMethod::Frozen, std::uint32_t, network::FrozenReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};

namespace network {

inline constexpr std::uint32_t kFreezeSeconds = 900;

}  // namespace network

/// Keeps the card from other cabinets for that long; 0 lets it go. Refused without a card.
bool OrbinetSetRequestGameFrozen(std::uint32_t seconds);

/// Its reply sets the credit's play id.
class COrbServGamePlayStart final : public COrbServRequest<network::ServiceMethod::PlayStart> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};

struct PlayEndRecord {
    std::int8_t mode = 0;
    std::int8_t startType = 0;
    std::uint32_t playId = 0;
    std::int16_t trackCount = 0;
    std::int32_t coinAmount = 0;
    std::int32_t vorlixAmount = 0;
    std::uint32_t printedCards = 0;
    std::uint32_t printedResults = 0;
    std::uint32_t generatorItems = 0;
    std::uint32_t surgingStages = 0;
    std::uint32_t todayCount = 0;
    std::uint32_t playChain = 0;
    std::uint32_t weekPlayCount = 0;
    std::uint32_t weekChain = 0;
    std::uint16_t dropFrame = 0;
    std::uint16_t dropFrameMax = 0;
    std::uint16_t dropCount = 0;
    std::string etc;
};
class COrbServGamePlayEnd final : public COrbServRequest<network::ServiceMethod::PlayEnd, PlayEndRecord> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
bool OrbinetSetRequestGamePlayEnd(const PlayEndRecord& record);
