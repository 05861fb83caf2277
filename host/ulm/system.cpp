#include "host/ulm/system.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "host/service/settings.h"
#include "host/ulm/internal.h"
#include "host/ulm/net.h"
#include "host/ulm/orbcoin.h"
#include "host/ulm/state_file.h"
#include "host/ulm/state_saver.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

using service::LineState;

namespace {

constexpr const char* kStatePath = "/dev/nvram/ulm_state.xml";
constexpr std::string_view kAgreedTerms = "agreed_terms";

/// The update that the service announces, as the seconds that fetching it takes at full speed.
class Download {
public:
    UlmUpdateStatus GetStatus() {
        Advance();
        const zel::Duration whole = std::chrono::seconds(service::GetSetting("update_seconds"));
        if (whole <= zel::Duration::zero())
            return {};
        return {m_fetched >= whole ? UlmUpdateState::Complete : UlmUpdateState::Downloading,
                static_cast<int>(std::min(m_fetched, whole) * 100 / whole)};
    }
    void Pause(int seconds) {
        Advance();
        m_resumeAt = zel::Now() + std::chrono::seconds(seconds);
    }
    void SetUnlimited(bool unlimited) {
        Advance();
        m_unlimited = unlimited;
    }

private:
    void Advance() {
        constexpr int kLimitedSlowdown = 10;
        const zel::Duration now = zel::Now();
        if (now <= m_resumeAt)
            return;
        if (service::GetLineState() == LineState::Up)
            m_fetched += (now - m_resumeAt) / (m_unlimited ? 1 : kLimitedSlowdown);
        m_resumeAt = now;
    }

    zel::Duration m_fetched{};
    zel::Duration m_resumeAt{};
    bool m_unlimited = false;
};

struct Library {
    ZelTree stored;
    /// The stored numbers as the file holds them, read again from the saver after each write that passes.
    ZelTree kept;
    std::uint64_t keptWrites = 0;
    std::unique_ptr<ulm::StateSaver> saver;
    /// When the stored numbers were last written, if they were.
    std::optional<zel::Duration> lastWrite;
    std::optional<ulm::Operation> start;
    UlmLastError lastError;
    Download download;
    std::optional<service::Call> keepAlive;
    KeepAliveTestResult keepAliveTotals;
} g_library;

/// A process that ends without its destructors, as one whose display went away does, keeps what waits for the disc.
void FinishSavingOnQuickExit() {
    static const bool registered = std::at_quick_exit([] {
                                       if (g_library.saver)
                                           g_library.saver->Finish();
                                   }) == 0;
    (void)registered;
}

ZelNode* GetStoredState() {
    if (!g_library.stored) {
        FinishSavingOnQuickExit();
        g_library.stored = ulm::ReadStateFile(kStatePath);
        std::string held = zel_property_write(g_library.stored.get());
        g_library.kept = zel_property_read_memory(held);
        g_library.saver = std::make_unique<ulm::StateSaver>(kStatePath, std::move(held));
    }
    return zel_property_node_create(g_library.stored.get(), ZelType::Void, "ulm");
}

/// Hands the numbers to the saver; a frame does not wait for the disc.
void WriteStoredState() {
    GetStoredState();
    g_library.saver->Save(zel_property_write(g_library.stored.get()));
    g_library.lastWrite = zel::Now();
}

/// Gives the saver its first write, unless one has been given: that write shows whether coins can be kept.
void StartFirstWrite() {
    GetStoredState();
    if (!g_library.lastWrite)
        WriteStoredState();
}

bool AreTermsPending() {
    return ulm::LoadNumber(kAgreedTerms) < service::GetSetting("terms_version");
}

void Tally(KeepAliveTestResult::Hop& hop, bool reachable) {
    constexpr int kLinkSteps = 3;
    hop.reachable = reachable;
    ++hop.sent;
    hop.answered += reachable;
    hop.link = reachable ? hop.link % kLinkSteps + 1 : 0;
}

void LogEvent(std::string_view name) {
    service::Notify("cabinet.event", service::Message().With("name", name));
}

}  // namespace

namespace ulm {

std::optional<service::Result> Operation::Poll() {
    constexpr int kMaxSends = 3;
    const auto result = m_call.Poll();
    if (!result)
        return std::nullopt;
    m_inDoubt = result == service::kTimedOut || (m_inDoubt && result == service::kBusy);
    if (result != service::kTimedOut && result != service::kBusy)
        return result;
    if (m_sends == kMaxSends) {
        if (m_patience == Patience::ThreeSends || !m_inDoubt)
            return result;
        if (!m_askedAgain)
            zel_log_warning("ulm",
                            "%s: no answer came to %d sends; it is sent again under the same token until the service "
                            "answers, which acts on it at most once",
                            m_method.c_str(), kMaxSends);
        m_askedAgain = true;
    } else {
        ++m_sends;
    }
    m_call.Repeat();
    return std::nullopt;
}

int LoadNumber(std::string_view name, int most) {
    const int value = zel::ReadOr(GetStoredState(), name, 0);
    if (value >= 0 && value <= most)
        return value;
    const std::string aside = zel::SetFileAside(kStatePath);
    const std::string where = aside.empty() ? "it cannot be copied aside, so it is left where it is and nothing is "
                                              "written over it until a copy can be made; until then the counts last "
                                              "only until a restart, and no coin is taken"
                                            : "the file is kept as " + aside;
    zel_log_warning("ulm", "%s holds %.*s %d, outside 0 to %d; it starts again from 0; %s", kStatePath,
                    static_cast<int>(name.size()), name.data(), value, most, where.c_str());
    StoreNumbers({{name, 0}});
    return 0;
}

void StoreNumbers(std::initializer_list<std::pair<std::string_view, int>> numbers) {
    for (const auto& [name, value] : numbers)
        zel::Write(GetStoredState(), name, value);
    WriteStoredState();
}

int LoadKeptNumber(std::string_view name, int most) {
    const int counted = LoadNumber(name, most);
    const StateSaver& saver = *g_library.saver;
    if (!saver.IsWaiting() || saver.IsFailing())
        return counted;
    if (std::string held; saver.ReadKept(g_library.keptWrites, held))
        g_library.kept = zel_property_read_memory(held);
    const ZelNode* kept = zel_property_search(g_library.kept.get(), "ulm");
    return std::clamp(zel::ReadOr(kept, name, 0), 0, most);
}

bool IsStoredStateKept() {
    constexpr zel::Duration kRetry = std::chrono::seconds(5);
    // Before the first coin is taken, a write shows whether it can be kept, and with room kept beside it; that one,
    // and each try again while the file cannot be written or that room not kept, is waited for.
    // The first is given as the service starts, so that it has been made by the time a frame asks.
    StartFirstWrite();
    StateSaver& saver = *g_library.saver;
    const auto isKept = [&saver] { return !saver.IsFailing() && saver.KeepsRoom(); };
    if (!saver.HasTried() || (!isKept() && zel::Now() - *g_library.lastWrite >= kRetry)) {
        if (saver.HasTried())
            WriteStoredState();
        saver.Finish();
    }
    return isKept();
}

}  // namespace ulm

int ulm_init() {
    StartFirstWrite();
    g_library.start.emplace("cabinet.alive", service::Message());
    return 0;
}

UlmInit ulm_init_wait() {
    if (!g_library.start)
        return UlmInit::NotStarted;
    const auto result = g_library.start->Poll();
    if (!result)
        return UlmInit::Starting;
    if (result != service::kSucceeded && service::GetOpenFailure())
        g_library.lastError = {"SVCDATA", -result->code, result->detail};
    else if (result != service::kSucceeded)
        g_library.lastError = {result == service::kMaintenance ? "APSMAINT" : "COMSERV", -result->code, result->detail};
    else
        g_library.lastError = {AreTermsPending() ? "PCONFIRM" : ""};
    return g_library.lastError.name.empty() ? UlmInit::Succeeded : UlmInit::ServiceError;
}

void ulm_init_error() {
    g_library.start.reset();
}

void ulm_exit() {
    ulm_orbcoin_reset();
    ulm::ForgetCard();
    service::Disconnect();
    g_library = {};
}

UlmLastError ulm_get_last_error() {
    return g_library.lastError;
}

std::string ulm_soft_info_get() {
    return zel_env_read_string("/env/profile/soft_id_code").value_or("");
}

std::int64_t ulm_time_get_clock() {
    return zel_time_now_msec() / 1000;
}

UlmServiceStatus ulm_orb3_get_status() {
    constexpr UlmUpdateStatus kNothingToFetch = {UlmUpdateState::Complete, 100};
    const UlmUpdateStatus update = ulm_orb3_get_online_update_status();
    if (const LineState line = service::GetLineState(); line != LineState::Up)
        return {UlmServiceResult::Offline, line == LineState::Down ? UlmNetworkState::Down : UlmNetworkState::Held,
                update};
    // A service that answers and announces no update has given the check its answer.
    const UlmUpdateStatus checked = update.state == UlmUpdateState::None ? kNothingToFetch : update;
    if (AreTermsPending())
        return {UlmServiceResult::TermsPending, UlmNetworkState::Held, checked};
    return {UlmServiceResult::Ready, UlmNetworkState::Online, checked};
}

std::optional<UlmStorageDamage> ulm_orb3_get_storage_damage() {
    const std::optional<service::Damage> damage = service::GetFileDamage();
    if (!damage)
        return std::nullopt;
    return UlmStorageDamage{.keptAs = damage->asidePath, .reason = damage->reason};
}

std::string ulm_orb3_get_storage_fault() {
    return service::GetOpenFailure().value_or(service::GetStorageFailure().value_or(""));
}

void ulm_orb3_license_agree(bool agree) {
    ulm::StoreNumbers({{kAgreedTerms, agree ? static_cast<int>(service::GetSetting("terms_version")) : 0}});
    g_library.lastError = {AreTermsPending() ? "PCONFIRM" : ""};
}

UlmUpdateStatus ulm_orb3_get_online_update_status() {
    return g_library.download.GetStatus();
}

bool ulm_get_pp_application_status() {
    return ulm_orb3_get_online_update_status().state != UlmUpdateState::None;
}

void ulm_orb3_download_pause(int seconds) {
    g_library.download.Pause(seconds);
}

void ulm_orb3_download_unlimit(bool unlimited) {
    g_library.download.SetUnlimited(unlimited);
}

UlmParticipation ulm_orb3_get_pp_status() {
    if (AreTermsPending())
        return UlmParticipation::Disabled;
    return service::GetLineState() == LineState::Up ? UlmParticipation::Available : UlmParticipation::NotAvailable;
}

UlmNetworkOption ulm_network_opt_get() {
    return ulm_net_property_get() ? UlmNetworkOption::Automatic : UlmNetworkOption::None;
}

void ulm_keepalive_test_request(bool restart) {
    if (restart)
        g_library.keepAliveTotals = {};
    g_library.keepAlive.emplace("cabinet.alive", service::Message());
}

UlmWait ulm_keepalive_test_request_wait(KeepAliveTestResult& result) {
    if (!g_library.keepAlive)
        return UlmWait::Failed;
    const auto answer = g_library.keepAlive->Poll();
    if (!answer)
        return UlmWait::Busy;
    g_library.keepAlive.reset();
    KeepAliveTestResult& totals = g_library.keepAliveTotals;
    Tally(totals.router, ulm_net_property_get().has_value());
    Tally(totals.center, answer != service::kUnreachable && answer != service::kTimedOut);
    Tally(totals.server, answer == service::kSucceeded);
    result = totals;
    return UlmWait::Done;
}

void ulm_eventlog_request_init() {
    LogEvent("init");
}

void ulm_eventlog_request_otdemo() {
    LogEvent("demo");
}

void ulm_eventlog_request_testmode() {
    LogEvent("test_mode");
}

void ulm_eventlog_request_game_start() {
    LogEvent("game_start");
}

void ulm_eventlog_request_game_end() {
    LogEvent("game_end");
}

void ulm_orb3_send_pp_event(int event, int count) {
    service::Notify("cabinet.count",
                    service::Message().With("name", "/play_event/" + std::to_string(event)).With("amount", count));
}
