#include "network/service/cabinet_requests.h"

#include <algorithm>
#include <limits>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/course/skill_courses.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/events/blaster_info_game_data.h"
#include "gamedata/events/kelfest_info_game_data.h"
#include "gamedata/mix/automation_game_data.h"
#include "gamedata/music/hit_chart_game_data.h"
#include "gamedata/music/music_hiscore_game_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/play_context.h"
#include "gamedata/node_reader.h"
#include "gamedata/progress/extend_commands.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/orb3/status.h"
#include "host/ulm/net.h"
#include "host/zel/env.h"
#include "host/zel/log.h"
#include "network/peer/discovery.h"
#include "network/service/request_nodes.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/text/characters.h"
#include "platform/text/code_page.h"
#include "platform/text/format.h"

namespace {

constexpr std::size_t kMaxLogTypeBytes = 31;
constexpr std::size_t kMaxReleaseBytes = 31;
constexpr std::uint32_t kDefaultReportInterval = 1800;
constexpr std::uint64_t kLastSecond = std::numeric_limits<std::uint32_t>::max();

platform::PropertyNode PutCodes(platform::PropertyNode request) {
    return request.Put("cstcode", network::GetRegistrationText("location/customercode"))
        .Put("cpycode", network::GetRegistrationText("location/companycode"));
}

platform::PropertyNode PutSerialNumbers(platform::PropertyNode request) {
    const auto serial = [](const char* name) {
        return zel_env_read_string(std::string("/env/profile/") + name).value_or("");
    };
    return request.Put("hadid", serial("hardware_id"))
        .Put("licid", serial("license_id"))
        .Put("actid", serial("account_id"));
}

std::string ToReportedName(std::string_view name) {
    constexpr std::size_t kMaxBytes = 80;
    return std::string(platform::CutToBytes(platform::SjisToUtf8(name), kMaxBytes, platform::CodePage::Utf8));
}

void WriteLocation(platform::PropertyNode request) {
    const auto byte = [](std::string_view name) { return zel_orb3_get_status(Orb3Byte::Item, name).value_or(0); };
    const auto number = [](std::string_view name) { return zel_orb3_get_status(Orb3Number::Item, name).value_or(0); };
    request.Put("locid", network::GetRegistrationText("location/id"))
        .Put("regcode", network::GetRegistrationText("location/region"))
        .Put("locname", ToReportedName(network::GetRegistrationText("location/name")))
        .Put("loctype", byte("location/type"));
    PutCodes(request)
        .Put("latde", number("location/latitude"))
        .Put("londe", number("location/longitude"))
        .Put("accu", byte("location/accuracy"))
        .Put("linid", network::GetRegistrationText("line/id"))
        .Put("linclass", byte("line/class"))
        .PutAddress("ipaddr", ulm_net_property_get().value_or(UlmNetProperty{}).local.address);
    PutSerialNumbers(request);
}

template <class Values, class Format>
std::string JoinSettings(const Values& values, Format format, std::size_t maxBytes = 15) {
    std::string text;
    for (const auto& value : values)
        text += (text.empty() ? "" : ",") + format(value);
    return text.substr(0, maxBytes);
}

void WriteSettings(platform::PropertyNode request, const CCabinetSettingGameData& settings) {
    constexpr std::size_t kMaxServiceTimeBytes = 63;
    using Pattern = VirtualCoinPattern;
    const auto& patterns = settings.virtualCoin.patterns;
    const auto decimal = [](auto value) { return std::to_string(static_cast<int>(value)); };
    const auto ofPatterns = [&](auto field) {
        return JoinSettings(patterns, [&](const Pattern& pattern) { return decimal(pattern.*field); });
    };
    const auto window = [](const Pattern& pattern) {
        const auto time = [](int minute) {
            return FormatString("%02d:%02d", minute / gamedata::kMinutesPerHour, minute % gamedata::kMinutesPerHour);
        };
        return time(pattern.serviceTimeStart) + '-' + time(pattern.serviceTimeEnd);
    };
    request.Child("setting")
        .Put("coin_slot", settings.coin.coinRate)
        .Put("game_start", settings.coin.lightStart)
        .Put("schedule", JoinSettings(std::span(settings.virtualCoin.choices).first(gamedata::kDaysPerWeek), decimal))
        .Put("reference", ofPatterns(&Pattern::referenceToCredit))
        .Put("basic_rate", ofPatterns(&Pattern::basicRate))
        .Put("tax_rate", static_cast<std::int32_t>(settings.tax.mode))
        .Put("time_service", ofPatterns(&Pattern::premiumStart))
        .Put("service_value", ofPatterns(&Pattern::serviceValue))
        .Put("service_limit", ofPatterns(&Pattern::serviceLimit))
        .Put("service_time", JoinSettings(patterns, window, kMaxServiceTimeBytes));

    const platform::PropertyNode counts = request.Child("button_count");
    for (int index = 0; const char* name : {"start", "bt_a", "bt_b", "bt_c", "bt_d", "fx_l", "fx_r"})
        counts.Put(name, settings.switchCounters.presses[index++]);
}

class DebugDumpSender final : public platform::IDebugDumpSender {
    bool Send(std::string_view text) override {
        return network::GetServiceRequest<COrbServGameException>().Enqueue(
            std::string(platform::CutToBytes(text, network::kMaxServiceLogBytes)));
    }
    Status GetStatus() const override {
        const auto& request = network::GetServiceRequest<COrbServGameException>();
        if (request.IsPending())
            return Status::Running;
        return request.HasSucceeded() ? Status::Done : Status::Failed;
    }
};

}  // namespace

bool COrbServGameCommon::WriteNodes(platform::PropertyNode request) const {
    PutSerialNumbers(PutCodes(request.Put("locid", network::GetRegistrationText("location/id"))))
        .Put("regioncode", network::GetRegistrationText("location/region"));
    return true;
}

bool COrbServGameCommon::ReadNodes(platform::PropertyNode answer) {
    auto& musics = gamedata::GameData<CMusicInfoGameData>();
    network::FreshGameData<CCommonGameData>().ReadCommon(answer);
    musics.ReadOverrides(answer);
    network::FreshGameData<CHitChartGameData>().ReadHitChart(answer);
    gamedata::GameData<CAppealCardInfoGameData>().UpdateFromService(answer);
    network::FreshGameData<CExtendGameData>().ReadExtend(answer);
    // Before the mixes are read: whether each can be generated depends on the allowed sources.
    gamedata::RebuildTrackGeneratorState();
    network::FreshGameData<CSkillAnalyzerCourseData>().ReadCommonReply(answer);
    network::FreshGameData<CAutomationTrackGameData>().ReadTracks(answer);
    network::FreshGameData<CKelfestInfoGameData>().ReadCommonReply(answer);
    network::FreshGameData<CHalGeneInfoGameData>().UpdateFromService(answer);
    network::FreshGameData<CArenaInfoGameData>().ReadArenaNode(answer);
    musics.UpdateNewestFixedDate();
    gamedata::ReapplyExtendCommands();
    if (const auto version = gamedata::GetExtendValues().matchingVersion)
        network::SetMatchingVersion(*version);
    gamedata::GameData<CBlasterInfoGameData>().Reset();
    return true;
}

bool COrbServGameShop::WriteNodes(platform::PropertyNode request) const {
    const CabinetStatusRecord& record = m_sent.fields;
    WriteLocation(request);
    request.Put("appstate", record.appstate)
        .Put("c_need", record.c_need)
        .Put("c_credit", record.c_credit)
        .Put("s_credit", record.s_credit)
        .Put("free_p", record.free_p)
        .Put("close", record.close)
        .Put("close_t", record.close_t)
        .Put("playc", record.playc)
        .Put("playn", record.playn)
        .Put("playe", record.playe)
        .Put("test_m", record.test_m)
        .Put("service", record.service)
        .Put("vorlix", record.vorlix)
        .Put("update", record.update)
        .Put("shopname", ToReportedName(record.shopname))
        .Put("newpc", record.newpc)
        .Put("s_vorlix", record.s_vorlix)
        .Put("monitor", record.monitor)
        .Put("romnumber", record.romnumber)
        .Put("etc", record.etc);
    WriteSettings(request, gamedata::GameData<CCabinetSettingGameData>());
    return true;
}

bool COrbServGameShop::ReadNodes(platform::PropertyNode answer) {
    // A time past the clock's last second would wrap into the past and make every frame's report due at once.
    const std::uint32_t interval = answer.Get("nxt_time", kDefaultReportInterval);
    const std::uint64_t due = std::uint64_t{gamedata::GetWallClockTime()} + interval;
    if (due > kLastSecond)
        zel_log_warning("CabinetReport",
                        "qm6_shop: nxt_time %u s passes the clock's last second; the next report waits for it",
                        interval);
    m_received = static_cast<std::uint32_t>(std::min(due, kLastSecond));
    return true;
}

bool OrbinetSetRequestGameShop(const CabinetStatusRecord& record) {
    return network::GetServiceRequest<COrbServGameShop>().Enqueue(record);
}

bool COrbServGameHiscore::WriteNodes(platform::PropertyNode request) const {
    return network::PutLocationId(request) &&
           request.Put("limit", m_sent.fields.limit).Put("offset", m_sent.fields.offset);
}

bool COrbServGameHiscore::ReadNodes(platform::PropertyNode answer) {
    return gamedata::GameData<CMusicHiscoreGameData>().ReadHiscore(answer);
}

bool COrbServGameSample::WriteNodes(platform::PropertyNode request) const {
    request.Put("ref_id", "dummy");
    return true;
}

bool COrbServGameSample::ReadNodes(platform::PropertyNode answer) {
    m_received = gamedata::ReadStoredText(answer, "release@", kMaxReleaseBytes);
    return true;
}

bool COrbServGameException::WriteNodes(platform::PropertyNode request) const {
    return network::PutLocationId(request.PutSjis("text", m_sent.fields), "lid");
}

namespace network {

platform::IDebugDumpSender& GetDebugDumpSender() {
    static DebugDumpSender sender;
    return sender;
}

}  // namespace network

bool COrbServGameDebugLog::WriteNodes(platform::PropertyNode request) const {
    return network::PutLocationId(request.PutSjis("type", m_sent.fields.type).PutSjis("log", m_sent.fields.text),
                                  "loc_id");
}

bool OrbinetSetRequestGameDebugLog(std::string_view type, std::string_view text) {
    return network::GetServiceRequest<COrbServGameDebugLog>().Enqueue(
        {std::string(platform::CutToBytes(type, kMaxLogTypeBytes)),
         std::string(platform::CutToBytes(text, network::kMaxServiceLogBytes))});
}
