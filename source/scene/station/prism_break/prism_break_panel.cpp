/*
 * Builds and drives one panel of a carousel: a layer from the prism-break package, with texts,
 * gauges, a logo and a jacket bound to its clips when it stands for an event. A set-up call has to
 * come first, since it makes the layer and decides the kind by which the later calls skip the
 * event parts of a cancel panel. After that the panel's layers are moved, played and clipped
 * together, while Update refreshes the texts and the pulse and Draw the bound parts. The free
 * functions do the number arithmetic and the logo lookup, and share no state with the panel.
 */
#include "scene/station/prism_break/prism_break_panel.h"

#include <algorithm>
#include <cmath>

#include "assets/pictures/jacket_loader.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "host/zel/time.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/types.h"
#include "scene/station/station_assets.h"

namespace {

constexpr QZ2D::Priority kPanelPriority = 50;
constexpr QZ2D::Priority kBreakPriority = 47;
constexpr QZ2D::Priority kGaugeNowPriority = 48;
constexpr QZ2D::Priority kGaugeAddPriority = 49;
constexpr QZ2D::Priority kTextPriority = 50;
constexpr int kGaugeFrames = 100;
constexpr int kParked = 2160;
constexpr int kPulsePeriod = 60;
constexpr int kPulseHalf = 30;
constexpr float kPulseBase = 0.2f;
constexpr float kPulseScale = 180;
constexpr int kPulseMsPerStep = 16;
constexpr int kRollDivisor = 10;

constexpr const char* kLogos[] = {"pb_logo_00", "pb_logo_01", "pb_logo_02", "pb_logo_03", "pb_logo_04", "pb_logo_05",
                                  "pb_logo_06", "pb_logo_07", "pb_logo_08", "pb_logo_09", "pb_logo_10"};

// Gives null when the package or the layer cannot be had. Otherwise the caller owns the layer,
// which the panel takes over by resetting a LayerPtr with it. It stands at the parked position
// until Park or PlaceAt moves it.
QZ2D::CLayerBase* MakePanelLayer(std::string_view symbol, QZ2D::Priority priority) {
    const QZ2D::CFileData* package = GraphicUtility::RequirePackage(station::kPrismBreakPackage);
    QZ2D::CLayerBase* layer =
        package ? GraphicUtility::CreateLayer(package, symbol, priority, GraphicUtility::kCreateDefault, false)
                : nullptr;
    if (layer) {
        layer->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
        layer->SetPosition(kParked, kParked);
        layer->SetEffectFilter(QZ2D::kSmoothFilter);
    }
    return layer;
}

// Both times are broken down as UTC, with no shift to local time. The year counts from 1900 and
// the month from 0, so 124 and 0 are printed as 2024/01.
std::string FormatPeriod(std::uint32_t start, std::uint32_t end) {
    const ZelDate from = zel_time_to_date_utc(start);
    const ZelDate to = zel_time_to_date_utc(end);
    // The _sjis suffix on one of the adjacent literals applies to the whole joined format string,
    // not to the arrow alone.
    return FormatString(
        "[sz:20][c:000000][p:-1]%04d/%02d/%02d %2d:%02d "
        "→"_sjis
        " %04d/%02d/%02d %2d:%02d",
        from.year + 1900, from.month + 1, from.day, from.hour, from.minute, to.year + 1900, to.month + 1, to.day,
        to.hour, to.minute);
}

}  // namespace

namespace station {

std::string_view GetPrismBreakLogo(int targetId) {
    return targetId >= 0 && targetId < static_cast<int>(std::size(kLogos)) ? kLogos[targetId] : "";
}

// With 900 experience, 300 energy and a maximum of 1000, the sum 1200 is cut to 1000, so add is
// 100 and rest is 200. Experience already above the maximum gives add 0 and leaves all the energy
// as rest. The sum is made in 64 bits so that it cannot wrap, and add cannot exceed energy, so
// neither can the last subtraction.
PrismBreakAmounts GetPrismBreakAmounts(std::uint32_t experience, std::uint32_t energy, std::uint32_t maximum) {
    const std::uint64_t reach = std::min<std::uint64_t>(std::uint64_t{experience} + energy, maximum);
    const std::uint64_t add = reach > experience ? reach - experience : 0;
    return {energy, static_cast<std::uint32_t>(add), static_cast<std::uint32_t>(energy - add)};
}

// From 0 to 250 the first step is 25. Below a distance of 10 the tenth is 0, so the number moves
// by one on some frames: every 10th for a distance of 1, every 3rd for 3, each one from 6 up. The
// early return keeps the distance from being 0 in that division, and a step never passes the
// target.
std::uint32_t StepShownValue(std::uint32_t shown, std::uint32_t target, std::uint32_t frame) {
    if (shown == target)
        return shown;
    const std::uint32_t distance = shown > target ? shown - target : target - shown;
    std::uint32_t step = distance / kRollDivisor;
    if (step == 0)
        step = frame % (kRollDivisor / distance) == 0 ? 1 : 0;
    return shown > target ? shown - step : shown + step;
}

// Leaves kind, eventId and reach alone, so a new panel keeps the defaults that mark it as the
// cancel panel.
bool PrismBreakPanel::SetUpCancel() {
    layer.reset(MakePanelLayer("pb_cancel", kPanelPriority));
    return layer != nullptr;
}

// An unknown entry or a failed layer returns before kind, entry or the ids change, but the old
// layer is gone by then.
bool PrismBreakPanel::SetUpEvent(int eventEntry) {
    const std::optional<gamedata::PrismBreakSummary> summary = GetPrismBreakEntry(eventEntry);
    layer.reset(summary ? MakePanelLayer("pb_menu_frame", kPanelPriority) : nullptr);
    if (!layer)
        return false;
    kind = Kind::Breakable;
    entry = eventEntry;
    const auto experience = static_cast<std::int64_t>(summary->experience);
    const auto maximum = static_cast<std::int64_t>(summary->highestPoint);
    const std::int64_t gathered = experience + summary->energy;
    eventId = summary->id;
    reach = static_cast<std::int32_t>(std::min<std::int64_t>(gathered, INT32_MAX));
    // Completion is tested before energy, so a full event with energy left counts as Completed.
    // Only a breakable event keeps its gathered sum as reach.
    if (experience >= maximum) {
        kind = Kind::Completed;
        reach = 0;
    } else if (summary->energy < 1) {
        kind = Kind::NoEnergy;
        reach = 0;
    }
    layer->SetClipVisible("no_break_usr", false);
    layer->SetClipVisible("break_zumi_usr", false);
    logoTexture.Init(layer.get(), "pb_logo_usr", station::GetPrismBreakLogo(summary->targetId));
    const int music = summary->nextMusicId.value_or(gamedata::kNoMusic);
    // The member holds the texture whose bitmap info is handed to jacketTexture below; without a
    // jacket the clip gets no bitmap from here.
    jacket = CIndividualJacketLoader::GetInstance().GetJacket(music, 0, assets::JacketSize::Normal);
    jacketTexture.Init(layer.get(), "jacket_usr");
    if (jacket)
        jacketTexture.SetBitmapInfo(jacket->GetBitmapInfo());
    const MusicInfoEntry* entryOfMusic = FindMusic(music);
    // The names of the music's first chart, which are its own where a chart has names of its own.
    titleText.SetupOnClip(layer.get(), "title_usr", kTextPriority,
                          entryOfMusic ? "[sz:22]" + GetChartTitle(*entryOfMusic, 0, true) : "", vem::kWhite, true);
    artistText.SetupOnClip(layer.get(), "artist_usr", kTextPriority,
                           entryOfMusic ? "[sz:16]" + GetChartArtist(*entryOfMusic, 0) : "", vem::kWhite, true);
    dateText.SetupOnClip(layer.get(), "date_usr", kTextPriority, FormatPeriod(summary->start, summary->end));
    for (CULKazariFont* text : {&titleText, &artistText, &dateText})
        text->SetFont(FontEx::GetStaticFontSet());
    titleText.SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    artistText.SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    // A hundredth of the maximum, but at least 1: 50000 gives 500, while 60 would divide to 0.
    const int step = std::max<int>(static_cast<int>(maximum / kGaugeFrames), 1);
    const auto clampedMaximum = static_cast<int>(std::min<std::int64_t>(maximum, INT32_MAX));
    gaugeNow.CreateGauge(layer.get(), "gauge_now_usr", {station::kPrismBreakPackage, "pb_gauge_now", kGaugeNowPriority},
                         {kGaugeFrames, clampedMaximum, static_cast<int>(std::min(experience, maximum)), 0, step});
    // Takes the experience and the energy together, so it differs from the first gauge by what a
    // break would add: 400 with 300 energy gives 400 and 700 of 1000.
    gaugeAdd.CreateGauge(layer.get(), "gauge_add_usr", {station::kPrismBreakPackage, "pb_gauge_add", kGaugeAddPriority},
                         {kGaugeFrames, clampedMaximum, static_cast<int>(std::min(gathered, maximum)), 0, step});
    if (kind == Kind::Completed)
        breakLayer.reset(MakePanelLayer("pb_menu_break", kBreakPriority));
    else if (kind == Kind::NoEnergy)
        noBreakLayer.reset(MakePanelLayer("pb_menu_nobreak", kBreakPriority));
    return true;
}

void PrismBreakPanel::Update(std::uint32_t nowMs) {
    if (!IsEvent())
        return;
    for (CULKazariFont* text : {&titleText, &artistText, &dateText})
        text->UpdateFromClip();
    gaugeNow.Update();
    gaugeAdd.Update();
    // A triangle wave over 60 steps of 16 ms, so 960 ms: it falls from about 0.37 at 0 ms to 0.2
    // at 480 ms and climbs back.
    const float p =
        kPulseBase +
        static_cast<float>(std::abs(static_cast<int>((nowMs / kPulseMsPerStep) % kPulsePeriod) - kPulseHalf)) /
            kPulseScale;
    if (QZ2D::CLayerBase* add = gaugeAdd.GetLayer())
        add->SetColorAddPercent(0, p, p, p);
}

// The clip is set before the event check because the cancel panel's layer needs it too.
void PrismBreakPanel::Draw(const QZ2D::Rect& clip) {
    for (QZ2D::CLayerBase* each : {layer.get(), breakLayer.get(), noBreakLayer.get()}) {
        if (each)
            each->RootClip().SetClipRect(&clip);
    }
    if (!IsEvent())
        return;
    for (CULKazariFont* text : {&dateText, &titleText, &artistText}) {
        text->SetClipRect(clip);
        text->Draw();
    }
    gaugeNow.UpdateParts();
    gaugeAdd.UpdateParts();
    logoTexture.Update();
    jacketTexture.Update();
}

void PrismBreakPanel::Park(int x, int y) {
    for (QZ2D::CLayerBase* each : {layer.get(), breakLayer.get(), noBreakLayer.get()}) {
        if (each)
            each->SetPosition(x, y);
    }
}

void PrismBreakPanel::PlaceAt(int x, int y) {
    Park(x, y);
}

// Rewinds the overlay with the main layer so that they run from the same frame.
void PrismBreakPanel::Start() {
    for (QZ2D::CLayerBase* each : {layer.get(), breakLayer.get(), noBreakLayer.get()}) {
        if (each) {
            each->SetFrame(0, true, true);
            each->SetPlayRate(1);
            each->Play(true);
        }
    }
}

void PrismBreakPanel::Stop() {
    for (QZ2D::CLayerBase* each : {layer.get(), breakLayer.get(), noBreakLayer.get()}) {
        if (each)
            each->Stop(false);
    }
}

void PrismBreakPanel::PlayFrom(std::string_view label) {
    for (QZ2D::CLayerBase* each : {layer.get(), breakLayer.get(), noBreakLayer.get()}) {
        if (each)
            each->SetFrameLabel(label, true, true);
    }
}

}  // namespace station
