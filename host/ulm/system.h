#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The service library's start-up, its view of the network, the update state and the event log. All of the library
// belongs to the main thread. The cabinet has one player, so no call takes a player number.

enum class UlmInit { Succeeded = 0, Starting = 1, NotStarted = 2, ServiceError = 4 };

/// Begins to reach the service; 0 when that has begun.
int ulm_init();
UlmInit ulm_init_wait();
/// Acknowledges a failed start. The cabinet goes on without the service, and uses it once it answers.
void ulm_init_error();
/// Lets the calls under way end, closes the line to the service and forgets the player.
void ulm_exit();

struct UlmLastError {
    std::string name;  ///< The error class, such as "COMSERV", "APSMAINT" or "SVCDATA"; empty for none.
    int firstCode = 0;
    int secondCode = 0;
};
UlmLastError ulm_get_last_error();

/// The soft id as it is shown, such as "QXR:A:F:A:2026010100".
std::string ulm_soft_info_get();
/// Seconds since 1970.
std::int64_t ulm_time_get_clock();

enum class UlmServiceResult { Ready = 0, Offline = 1, TermsPending = 2 };
enum class UlmNetworkState { Down = 0, Held = 2, Online = 3 };
enum class UlmUpdateState { None = 0, Downloading = 1, Complete = 3 };

struct UlmUpdateStatus {
    UlmUpdateState state = UlmUpdateState::None;
    int percent = 0;
};

struct UlmServiceStatus {
    UlmServiceResult result = UlmServiceResult::Offline;
    UlmNetworkState network = UlmNetworkState::Down;
    /// What the update check has found: None while the service has not answered, Complete once it has and there is
    /// nothing (more) to fetch. The download itself is ulm_orb3_get_online_update_status.
    UlmUpdateStatus update;
};
UlmServiceStatus ulm_orb3_get_status();

/// The room that the cabinet's storage needs at boot for its settings and the credits: with less free, the boot stops
/// at the backup data.
inline constexpr std::int64_t kUlmReservedStorageBytes = std::int64_t{1} << 20;

/// The service's file as the service found it when it opened it: damaged, and kept aside untouched.
struct UlmStorageDamage {
    std::string keptAs;  ///< Where the damaged file now lies.
    std::string reason;
};
/// Nothing while the service's file has been sound.
std::optional<UlmStorageDamage> ulm_orb3_get_storage_damage();
/// Why the service's file cannot be opened, as "service.db is a folder", which the start reports as the error
/// "SVCDATA", or why the last request that wrote it could not, as "service.db: database or disk is full": a fault of
/// the cabinet's own storage. Empty once the file opened and a write passed.
std::string ulm_orb3_get_storage_fault();
/// The operator's answer to the service's terms, which is kept.
void ulm_orb3_license_agree(bool agree);

UlmUpdateStatus ulm_orb3_get_online_update_status();
/// Whether an online update exists.
bool ulm_get_pp_application_status();
/// Holds a download for that long; 0 lets it go on.
void ulm_orb3_download_pause(int seconds);
void ulm_orb3_download_unlimit(bool unlimited);

enum class UlmParticipation { Disabled = 1, NotAvailable = 2, Available = 3 };
UlmParticipation ulm_orb3_get_pp_status();

/// How the cabinet came by its address.
enum class UlmNetworkOption { Automatic = 0, None = 1 };
UlmNetworkOption ulm_network_opt_get();

/// How a call that is polled stands.
enum class UlmWait { Done = 0, Failed = 1, Busy = 2 };

struct KeepAliveTestResult {
    struct Hop {
        bool reachable = false;
        std::uint32_t sent = 0;
        std::uint32_t answered = 0;
        int link = 0;  ///< Runs from 1 to 3 over the answered tests.
    };
    Hop router, center, server;
};
/// With `restart` the counters begin at 0.
void ulm_keepalive_test_request(bool restart);
/// Writes the record only when it gives Done.
UlmWait ulm_keepalive_test_request_wait(KeepAliveTestResult& result);

// The event log. An event is lost while the service is away.
void ulm_eventlog_request_init();
void ulm_eventlog_request_otdemo();
void ulm_eventlog_request_testmode();
void ulm_eventlog_request_game_start();
void ulm_eventlog_request_game_end();
void ulm_orb3_send_pp_event(int event, int count);
