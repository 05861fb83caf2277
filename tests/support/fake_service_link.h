/*
 * Plays the online service: requests are counted or noted, and the answers come from public
 * fields. A common request sets the status to Pending, where it stays until the test changes it,
 * for example from onUpdate, which runs on each UpdateServiceRequests.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "gamedata/service_link.h"

namespace test {

/// An online service whose answers the test gives.
class FakeServiceLink final : public gamedata::IServiceLink {
public:
    void EnqueueCommonRequest() override {
        ++requestCount;
        status = gamedata::ServiceRequestStatus::Pending;
    }
    gamedata::ServiceRequestStatus GetCommonRequestStatus() const override { return status; }
    void EnqueueLogRequest(std::string_view category, std::string_view message) override {
        logLines.push_back(std::string(category).append(": ").append(message));
    }
    void UpdateServiceRequests() override { onUpdate(); }
    std::string ReadStatusText(std::string_view item) const override {
        const auto found = statusTexts.find(std::string(item));
        return found == statusTexts.end() ? "" : found->second;
    }
    bool ReadCalendar(std::span<std::uint8_t> buffer) const override {
        // An empty calendar stands for one that is not there, and the buffer is left as it was.
        if (calendar.empty())
            return false;
        // The entries go over as raw 16-bit values, so 14 of them fill 28 bytes of the buffer.
        std::memcpy(buffer.data(), calendar.data(), calendar.size() * sizeof calendar[0]);
        return true;
    }

    int requestCount = 0;
    std::map<std::string, std::string> statusTexts;
    std::vector<std::string> logLines;
    gamedata::ServiceRequestStatus status = gamedata::ServiceRequestStatus::Failed;
    // Replace it only with something callable, since calling an empty std::function throws.
    std::function<void()> onUpdate = [] {};
    /// The year, the count and the days.
    std::vector<std::int16_t> calendar;
};

}  // namespace test
