/*
 * Lets the game's records reach the online service through an interface, without knowing the
 * request classes. Most calls pass straight on to the request queue or the registration; the
 * calendar is the exception, as it is packed into bytes here.
 */
#include "network/service/record_link.h"

#include "host/orb3/status.h"
#include "network/service/cabinet_requests.h"
#include "network/service/request_nodes.h"

namespace {

class RecordLink final : public gamedata::IServiceLink {
    void EnqueueCommonRequest() override { network::GetServiceRequest<COrbServGameCommon>().Enqueue(); }
    gamedata::ServiceRequestStatus GetCommonRequestStatus() const override {
        return network::GetServiceRequest<COrbServGameCommon>().status;
    }
    void EnqueueLogRequest(std::string_view category, std::string_view message) override {
        OrbinetSetRequestGameDebugLog(category, message);
    }
    // The leading colons matter: without them the name would find this member again and recurse
    // without end.
    void UpdateServiceRequests() override { ::UpdateServiceRequests(); }
    std::string ReadStatusText(std::string_view item) const override { return network::GetRegistrationText(item); }

    bool ReadCalendar(std::span<std::uint8_t> buffer) const override {
        const std::optional<Orb3Calendar> calendar = zel_orb3_get_status(Orb3Holidays::Item);
        if (!calendar)
            return false;
        std::vector<int> words = {calendar->year, static_cast<int>(calendar->days.size())};
        words.insert(words.end(), calendar->days.begin(), calendar->days.end());
        // The size is checked before the first byte is written, so a short buffer stays untouched.
        // Three days make five words, year and count included, and need ten bytes.
        if (buffer.size() < words.size() * sizeof(std::int16_t))
            return false;
        // Low byte first: the year 2024, 0x07E8, becomes E8 07.
        for (auto byte = buffer.begin(); const int word : words) {
            *byte++ = static_cast<std::uint8_t>(word);
            *byte++ = static_cast<std::uint8_t>(word >> 8);
        }
        return true;
    }
};

}  // namespace

namespace network {

gamedata::IServiceLink& GetRecordLink() {
    static RecordLink link;
    return link;
}

}  // namespace network
