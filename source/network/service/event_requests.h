#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gamedata/course/course_result.h"
#include "network/service/request_core.h"

namespace network {

// What the events, the courses and the generated mixes save. Every setter gives true when its request was queued.

struct EventSaveRecord {
    std::string cardNumber;
    std::int32_t playId = 0;
    std::int32_t campaignId = 0;
    std::int32_t campaignCount = 0;
    bool paidWithVorlix = false;
    std::int32_t onlineCount = 0;
    std::int32_t localCount = 0;
    std::int32_t startOption = 0;
    std::int32_t printCount = 0;
    std::uint64_t startTime = 0;
    std::int32_t generatorCount = 0;
};

}  // namespace network

/// What its reply brings is in event_replies.h.
class COrbServGameSaveEvent final
    : public COrbServRequest<network::ServiceMethod::SaveEvent, network::EventSaveRecord> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveEvent(const network::EventSaveRecord& record);

namespace network {

struct EnergyFields {
    std::int32_t targetId = 0;
    std::int32_t energy = 0;
};
struct EnergyReply {
    std::int32_t result = 0;
    std::int32_t after = 0;
};

}  // namespace network

/// Gives energy to a target of one of the two events.
template <network::ServiceMethod Method>
class COrbServEnergyRequest final : public COrbServRequest<Method, network::EnergyFields, network::EnergyReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
using COrbServGameSavePrismBreak = COrbServEnergyRequest<network::ServiceMethod::SavePrismBreak>;
using COrbServGameSaveForumInflux = COrbServEnergyRequest<network::ServiceMethod::SaveForumInflux>;
extern template class COrbServEnergyRequest<network::ServiceMethod::SavePrismBreak>;
extern template class COrbServEnergyRequest<network::ServiceMethod::SaveForumInflux>;

class COrbServGameSaveCourse final : public COrbServRequest<network::ServiceMethod::SaveCourse, CourseRecord> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
bool OrbinetSetRequestGameSaveCourse(const CourseRecord& record);

struct MegamixRecord {
    static constexpr std::size_t kTurnCount = 12;
    enum class Result : std::uint8_t { Lost = 0, Drawn = 1, Won = 2 };

    std::uint32_t megamix_id = 0;
    std::uint32_t play_id = 0;
    std::array<std::uint32_t, kTurnCount> music_id{};
    std::array<std::uint32_t, kTurnCount> music_type{};
    std::array<std::uint32_t, kTurnCount> score{};
    std::array<std::uint8_t, kTurnCount> star{};
    std::array<std::uint8_t, kTurnCount> gear_level{};
    Result result = Result::Lost;
    std::string etc;
};
class COrbServGameSaveMegamix final : public COrbServRequest<network::ServiceMethod::SaveMegamix, MegamixRecord> {
    bool WriteNodes(platform::PropertyNode request) const override;
};
bool OrbinetSetRequestGameSaveMegamix(const MegamixRecord& record);

namespace network {

/// Its texts are sent as they are.
struct GeneratedMixRecord {
    std::string mixName;
    std::string generateParam;
    std::int32_t tagBits = 0;
    std::int32_t jacketId = 0;
};
struct MixReply {
    static constexpr std::int32_t kUnreadable = 2;
    std::int32_t result = 0;
    std::int32_t mixId = 0;
};

}  // namespace network

class COrbServGameSaveAutomation final
    : public COrbServRequest<network::ServiceMethod::SaveAutomation, network::GeneratedMixRecord, network::MixReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveAutomation(const network::GeneratedMixRecord& record);

class COrbServGameLoadAutomation final
    : public COrbServRequest<network::ServiceMethod::LoadAutomation, std::string, network::MixReply> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
/// A mix code has 12 characters.
bool OrbinetSetRequestGameLoadAutomation(std::string_view mixCode);

/// Its reply is the link id.
class COrbServGameSaveRuvoLink final
    : public COrbServRequest<network::ServiceMethod::SaveRuvoLink, std::int32_t, std::string> {
    bool WriteNodes(platform::PropertyNode request) const override;
    bool ReadNodes(platform::PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveRuvoLink(std::int32_t pin);
