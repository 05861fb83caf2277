/*
 * Decides on each update which notices and warnings lie over the running scene. Attach creates
 * their layers hidden, and Update then switches them according to the application phase, the
 * cabinet settings and the state of the devices. The ticker is a shared object that this process
 * only drives, scrolling it in Update and drawing it in Draw. The eco notice alone carries a count
 * from frame to frame, because its condition has to hold for a while before it shows.
 */
#include "ui/overlays/network_information.h"

#include <algorithm>

#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "host/ulm/credit.h"
#include "host/zel/log.h"
#include "host/zel/time.h"
#include "io/input.h"
#include "platform/frame_pacer.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/layers/digit_clips.h"
#include "qzio/hub/device_hub.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/notice_ticker.h"

namespace {

using enum ApplicationPhase;

constexpr const char* kLogCategory = "notices";
constexpr int kCreditPackage = 72;
constexpr QZ2D::Priority kNoticePriority = 20;
constexpr QZ2D::Priority kWarningPriority = 25;

// These values index the layers created from kNoticeRows, so the enumerators and the rows must
// keep the same order.
enum Notice { kClosing, kEco, kGenerator };
constexpr CLayerSet::Row kNoticeRows[] = {
    {kCreditPackage, "close", 2}, {kCreditPackage, "eco", 5}, {kCreditPackage, "gene", 5}};

bool IsCameraFailing() {
    // A camera that is absent counts as failing, just like one that is not ready.
    const IO::ICamera* camera = IO::GetDeviceHub().GetCamera();
    return !camera || !camera->IsReady();
}

bool IsRecorderInJack() {
    return IOUtility::IsHeld(IO::Switch::Recorder);
}

// Each row shows its layer while the phase matches and the test holds. The recorder test serves
// two rows, so the same jack state brings up a different layer in Attract than in Playing. The
// loops run to kWarningCount, which must match the number of rows.
constexpr struct {
    int package;
    std::string_view symbol;
    std::string_view label;
    ApplicationPhase phase;
    bool (*isErrorCondition)();
} kWarnings[] = {{kCreditPackage, "camera", "", Attract, IsCameraFailing},
                 {kCreditPackage, "head_phopn_error", "", Attract, IsRecorderInJack},
                 {WidgetPackage::kWindow, "win_headphone_error", "in", Playing, IsRecorderInJack}};

bool IsEcoTime() {
    const ApplicationPhase phase = gamedata::GetApplicationPhase();
    if ((phase != Warning && phase != Attract) || !platform::IsJapanRegion())
        return false;
    const ZelDate now = zel_time_to_date(gamedata::GetCabinetTime());
    // The time of day is passed as minutes, so 23:30 becomes 1410. An empty answer from the credit
    // check counts as 0 and rules the eco time out.
    return ui::IsInEcoPeriod(gamedata::GameData<CCabinetSettingGameData>().eco, now.weekday,
                             now.hour * gamedata::kMinutesPerHour + now.minute) &&
           ulm_credit_confirm(UlmPlayType::kLightStart).value_or(0) != 0;
}

}  // namespace

namespace ui {

bool IsInEcoPeriod(const gamedata::EcoSettings& eco, int weekday, std::uint32_t minuteOfDay) {
    // The day's entry is an index into the patterns. One outside their range, including a negative
    // one that the cast makes huge, means no eco period on that day.
    const auto pattern = static_cast<std::size_t>(eco.days.at(weekday));
    return pattern < eco.patterns.size() &&
           std::ranges::any_of(eco.patterns[pattern], [=](gamedata::EcoSettings::Period period) {
               const bool begun = minuteOfDay >= period.start, notOver = minuteOfDay <= period.end;
               // Both ends belong to the period. One from 600 to 720 needs both tests, while one
               // from 1380 to 300 runs over midnight and needs either: 1400 has begun and 200 is
               // not over. With equal ends one of the two always holds, so the period lasts all
               // day.
               return period.start < period.end ? begun && notOver : begun || notOver;
           });
}

}  // namespace ui

bool CNetworkInformation::Attach() {
    bool complete = m_notices.Create(kNoticeRows, kNoticePriority);
    m_notices.SetVisible(false);
    for (int i = 0; i < kWarningCount; ++i) {
        m_warnings[i].reset(
            GraphicUtility::CreateLayerById(kWarnings[i].package, kWarnings[i].symbol, kWarningPriority));
        // A layer that could not be created makes the result false but does not stop the loop. Its
        // slot stays null, which UpdateDeviceWarnings passes over.
        if (m_warnings[i])
            m_warnings[i]->SetVisible(false);
        else
            complete = false;
    }
    return complete;
}

void CNetworkInformation::Detach() {
    m_warnings = {};
    m_notices.Release();
}

void CNetworkInformation::Update() {
    // The three notice updates use their layers without a null test, so they run only when the set
    // has some. The ticker and the warnings do not depend on it.
    if (m_notices.GetCount() > 0) {
        UpdateClosingNotice();
        UpdateEcoNotice();
        UpdateGeneratorDisplay();
    }
    ui::GetNoticeTicker().Scroll();
    UpdateDeviceWarnings();
}

void CNetworkInformation::Draw() {
    // Called in every phase, since passing false is what hides the ticker's box outside Attract.
    ui::GetNoticeTicker().Draw(gamedata::GetApplicationPhase() == Attract);
}

void CNetworkInformation::UpdateClosingNotice() {
    const int notice = static_cast<int>(ShopClosingUtilitySpace::GetShopClosingWatch().GetState());
    // The watch's state is both the switch and the picture number: 0 shows nothing, 3 selects
    // "notice_03".
    const bool shown =
        notice != 0 && (gamedata::GetApplicationPhase() == Title || gamedata::GetApplicationPhase() == Attract);
    QZ2D::CLayerBase& layer = *m_notices.GetLayer(kClosing);
    if (shown)
        layer.SetClipTexture("close_usr", FormatString("notice_%02d", notice));
    layer.SetVisible(shown);
}

void CNetworkInformation::UpdateEcoNotice() {
    constexpr int kDelaySeconds = 180;
    const int delayFrames = kDelaySeconds * GetDisplayRefreshRate().FramesPerSecond();
    // Counts up to the delay and stays there; at 60 frames per second that is 10800 frames. A
    // single frame outside the eco time resets the count, and the whole wait begins again.
    m_ecoFrames = IsEcoTime() ? std::min(m_ecoFrames + 1, delayFrames) : 0;
    const bool shown = m_ecoFrames == delayFrames;
    // Compared before m_ecoShown is overwritten, so the log gets one entry per change and not one
    // per frame.
    if (shown != m_ecoShown)
        zel_log_misc(kLogCategory, shown ? "eco notice shown" : "eco notice hidden");
    m_ecoShown = shown;
    m_notices.GetLayer(kEco)->SetVisible(m_ecoShown);
}

void CNetworkInformation::UpdateGeneratorDisplay() {
    constexpr const char* kDigitClips[] = {"suji_100_usr", "suji_010_usr", "suji_001_usr"};
    constexpr const char* kDigits[] = {"gene_msuji_0", "gene_msuji_1", "gene_msuji_2", "gene_msuji_3", "gene_msuji_4",
                                       "gene_msuji_5", "gene_msuji_6", "gene_msuji_7", "gene_msuji_8", "gene_msuji_9"};
    const gamedata::PrinterSettings& settings = gamedata::GameData<CCabinetSettingGameData>().printer;
    const bool shown = gamedata::GetApplicationPhase() == Attract && GetEffectivePrinterUse(settings);
    QZ2D::CLayerBase& layer = *m_notices.GetLayer(kGenerator);
    layer.SetVisible(shown);
    if (!shown)
        return;

    const bool available = IsCardPrinterAvailable();
    layer.SetClipTexture("gene", available ? "gene" : "gene_not");
    const IO::ICardPrinter* printer = IO::GetDeviceHub().GetPrinter();
    // -1 means that there is no count to show, either for want of a printer or because the setting
    // turns the display off.
    const int cardsLeft = printer && settings.remainDisplay ? printer->GetRemainingCount() : -1;
    layer.SetClipVisible("gene_mai_usr", cardsLeft >= 0);
    if (cardsLeft < 0)
        return;
    GraphicUtility::SetClipSymbol(&layer, "gene_mai_usr", kCreditPackage, "gene_mai");
    // There are three digit places, hundreds first, and zeros are kept: 7 cards show as 007.
    GraphicUtility::SetDigitClips(cardsLeft, layer.GetMovieClip("gene_mai_usr"), kDigitClips, kDigits,
                                  /*keepLeadingZeros=*/true);
}

void CNetworkInformation::UpdateDeviceWarnings() {
    for (int i = 0; i < kWarningCount; ++i) {
        const auto& warning = kWarnings[i];
        QZ2D::CLayerBase* layer = m_warnings[i].get();
        const bool wanted = gamedata::GetApplicationPhase() == warning.phase && warning.isErrorCondition();
        // Acts only when the visibility has to change. Going on in each frame would set the
        // animation back to its start every time.
        if (!layer || wanted == layer->IsShown())
            continue;
        layer->SetVisible(wanted);
        layer->SetFrame(0, /*withChildren=*/true, /*play=*/true);
        if (!warning.label.empty())
            layer->SetFrameLabel(warning.label, /*withChildren=*/true, /*play=*/true);
    }
}
