#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "gamedata/course/course_result.h"
#include "network/service/request_core.h"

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
/// What its reply brings is in event_replies.h.
class COrbServGameSaveEvent final : public COrbServRequest<ServiceMethod::SaveEvent, EventSaveRecord> {
    bool WriteNodes(PropertyNode request) const override;
    bool ReadNodes(PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveEvent(const EventSaveRecord& record);

struct EnergyFields {
    std::int32_t targetId = 0;
    std::int32_t energy = 0;
};
struct EnergyReply {
    std::int32_t result = 0;
    std::int32_t after = 0;
};
/// Gives energy to a target of one of the two events.
template <ServiceMethod Method>
class COrbServEnergyRequest final : public COrbServRequest<Method, EnergyFields, EnergyReply> {
    bool WriteNodes(PropertyNode request) const override;
    bool ReadNodes(PropertyNode reply) override;
};
using COrbServGameSavePrismBreak = COrbServEnergyRequest<ServiceMethod::SavePrismBreak>;
using COrbServGameSaveForumInflux = COrbServEnergyRequest<ServiceMethod::SaveForumInflux>;
extern template class COrbServEnergyRequest<ServiceMethod::SavePrismBreak>;
extern template class COrbServEnergyRequest<ServiceMethod::SaveForumInflux>;

class COrbServGameSaveCourse final : public COrbServRequest<ServiceMethod::SaveCourse, CourseRecord> {
    bool WriteNodes(PropertyNode request) const override;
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
class COrbServGameSaveMegamix final : public COrbServRequest<ServiceMethod::SaveMegamix, MegamixRecord> {
    bool WriteNodes(PropertyNode request) const override;
};
bool OrbinetSetRequestGameSaveMegamix(const MegamixRecord& record);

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
class COrbServGameSaveAutomation final
    : public COrbServRequest<ServiceMethod::SaveAutomation, GeneratedMixRecord, MixReply> {
    bool WriteNodes(PropertyNode request) const override;
    bool ReadNodes(PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveAutomation(const GeneratedMixRecord& record);

class COrbServGameLoadAutomation final : public COrbServRequest<ServiceMethod::LoadAutomation, std::string, MixReply> {
    bool WriteNodes(PropertyNode request) const override;
    bool ReadNodes(PropertyNode reply) override;
};
/// A mix code has 12 characters.
bool OrbinetSetRequestGameLoadAutomation(std::string_view mixCode);

/// Its reply is the link id.
class COrbServGameSaveRuvoLink final : public COrbServRequest<ServiceMethod::SaveRuvoLink, std::int32_t, std::string> {
    bool WriteNodes(PropertyNode request) const override;
    bool ReadNodes(PropertyNode reply) override;
};
bool OrbinetSetRequestGameSaveRuvoLink(std::int32_t pin);
