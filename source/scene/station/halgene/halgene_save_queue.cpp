/*
 * Converts credit prices to yen and works through the queued generator records with one service
 * request in flight. Add only appends. Step first settles the request in flight, by success, retry
 * or giving up, and may then start the next record in the same call. Send and the retry path share
 * the current entry, whose send count decides when a record is dropped.
 */
#include "scene/station/halgene/halgene_save_queue.h"

#include <algorithm>
#include <array>

#include "gamedata/player/player_info.h"
#include "host/ulm/options.h"
#include "host/zel/log.h"

namespace station {
namespace {

constexpr char kLogCategory[] = "HalGeneSave";
constexpr std::uint32_t kMostSends = 3;
constexpr std::size_t kCoinRateByte = 59;

struct CoinRate {
    std::uint32_t coins;
    std::uint32_t credits;
};
constexpr std::array<CoinRate, 32> kCoinRates = {
    {{1, 1}, {1, 2}, {1, 3}, {1, 4},  {1, 5},  {1, 6},  {1, 7},  {2, 1},  {2, 3},  {2, 5}, {3, 1},
     {3, 2}, {3, 4}, {4, 1}, {4, 3},  {4, 5},  {5, 1},  {5, 2},  {6, 1},  {6, 5},  {7, 1}, {7, 2},
     {8, 1}, {8, 3}, {9, 1}, {10, 1}, {11, 1}, {12, 1}, {13, 1}, {14, 1}, {15, 1}, {16, 1}}};
constexpr std::uint32_t kYenPerCoin = 100;

}  // namespace

// Multiplies before dividing, so the integer division cuts off just the end result: at {2, 3} a
// price of 1 gives 2 * 1 * 100 / 3 = 66.
std::uint32_t CreditsToYen(std::uint32_t price) {
    CreditOptionRecord options{};
    // If the option cannot be read, setting 1 applies, which is one coin for one credit.
    const int setting = ulm_credit_get_option_blocking(options) == 0 ? options[kCoinRateByte] : 1;
    // Settings count from 1 and rows from 0, so setting 9 takes row 8, {2, 3}. The clamp sends 0
    // to the first row and 33 or more to the last.
    const CoinRate rate = kCoinRates[std::clamp(setting - 1, 0, static_cast<int>(kCoinRates.size()) - 1)];
    return rate.coins * price * kYenPerCoin / rate.credits;
}

void HalGeneSaveQueue::Add(const network::GeneratorRecord& record) {
    m_pending.push_back({record, 0});
}

// Needs an entry in m_current. Used for the first send and for retries, so the count covers both.
void HalGeneSaveQueue::Send() {
    OrbinetSetRequestGameSaveHalgene(m_current->record);
    ++m_current->sends;
}

void HalGeneSaveQueue::Step() {
    if (m_inFlight) {
        const auto& request = network::GetServiceRequest<COrbServGameSaveHalgene>();
        const network::GeneratorRecord& record = m_current->record;
        if (request.HasSucceeded()) {
            SetHalGeneTicket(gamedata::GetPlayerInfo(), request.reply.ticketCount, request.reply.limitDate);
            m_lastResult = request.reply.result;
            m_lastOutcome = Outcome::Saved;
            m_inFlight = false;
        } else if (request.HasFailed()) {
            // The count includes the send that just failed: a paid record is sent again at 1 and
            // 2, and dropped at 3.
            if (record.useTicket || m_current->sends >= kMostSends) {
                zel_log_misc(kLogCategory, "Failed: vid:%d, type:%d, id:%d", static_cast<int>(record.halgeneId),
                             static_cast<int>(record.itemType), static_cast<int>(record.itemId));
                m_lastOutcome = Outcome::Failed;
                m_inFlight = false;
            } else {
                zel_log_misc(kLogCategory, "Retry(%d): vid:%d, type:%d, id:%d", static_cast<int>(m_current->sends),
                             static_cast<int>(record.halgeneId), static_cast<int>(record.itemType),
                             static_cast<int>(record.itemId));
                Send();
            }
        }
    }
    // Not an else branch, so a record settled above makes room for the next one at once, and
    // IsIdle stays false between two queued records.
    if (!m_inFlight && !m_pending.empty()) {
        m_current = m_pending.front();
        m_pending.pop_front();
        m_inFlight = true;
        // Clears the previous record's outcome, while the last result stays until another record
        // is saved.
        m_lastOutcome = Outcome::None;
        Send();
        const network::GeneratorRecord& record = m_current->record;
        zel_log_misc(kLogCategory, "Start: vid:%d, type:%d, id:%d", static_cast<int>(record.halgeneId),
                     static_cast<int>(record.itemType), static_cast<int>(record.itemId));
    }
}

}  // namespace station
