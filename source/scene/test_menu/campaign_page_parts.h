#pragma once

#include <cstdint>
#include <string>

// What the three campaign pages share: the fresh list from the service, the save request and the card numbers.

namespace network {
struct CampaignRecord;
}

namespace test_menu {

/// How long a failure is shown before the page returns.
inline constexpr std::uint32_t kCampaignFailureFrames = 180;

enum class CampaignPoll { Waiting, Done, Failed };

/// Asks the service for its common data again.
void RequestCampaignData();
/// Done once the data came, Failed when the service did not answer.
CampaignPoll PollCampaignData();

/// False when the request could not be queued.
bool SendCampaignSave(const network::CampaignRecord& record);
/// Done when the service stored it, with a reply of 0.
CampaignPoll PollCampaignSave();

/// "通信中" with its dots, while a request runs.
void DrawCampaignProgress(std::uint32_t frames);

/// A card number of 16 characters in four groups of four, blanks for an empty one; each group shorter than four stands
/// at the right of its place.
std::string GroupCardNumber(const std::string& number);
/// "YYYY/MM/DD hh:mm:ss" of a time in seconds.
std::string FormatCampaignTime(std::uint32_t seconds);

}  // namespace test_menu
