/*
 * Turns the stored value of an option into the state of clips in a layer. The constructor fetches
 * the layer and prepares its text and colour symbols. ShowInitialValue draws the value when the
 * window is built or opened, and Update then compares the current value with the last one shown
 * and redraws on a difference. GetShownValue and Show are two halves of one encoding, so a change
 * in one needs its match in the other. The drawing helpers use the layer without a check and rely
 * on their callers to return early when there is none.
 */
#include "ui/options/option_panel.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "gamedata/credit_state.h"
#include "gamedata/rules/play_options.h"
#include "gamedata/stage/stage_rules.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/shared_layer.h"

namespace {

using enum OptionKind;
using ItemList = std::span<const std::string_view>;

constexpr int kPackage = 343;
constexpr QZ2D::Priority kPanelPriority = 41;
constexpr QZ2D::Priority kBackPanelPriority = 32;
/// The value stands just in front of its panel.
constexpr QZ2D::Priority kTextInFront = 1;
constexpr const char* kNumberStyle = "[f:11][ol:6][olc:000000][c:FFFFFF][sz:32]";

// The place of a name in these tables is the index by which SelectItem and SelectColor pick its
// clip, so reordering a table changes which value lights which item.
constexpr std::string_view kRateItems[] = {"effective_usr", "excessive_usr", "excessive_ars_usr"};
constexpr std::string_view kNumberItems[] = {"num_usr"};
constexpr std::string_view kBarItems[] = {"bar_usr", "bar_fix_usr"};
constexpr std::string_view kEarlyLateItems[] = {"critical_usr", "near_usr", "off_usr"};
constexpr std::string_view kMillisecondItems[] = {"all_usr", "critical_usr", "near_usr", "off_usr"};
constexpr std::string_view kPositionItems[] = {"upper_vudo_usr", "upper_usr", "standard_usr", "lower_usr", "off_usr"};
constexpr std::string_view kPreviewItems[] = {"preview_usr"};
constexpr std::string_view kSwitchItems[] = {"on_usr", "off_usr"};
constexpr std::string_view kColorItems[] = {"brue_usr", "red_usr", "green_usr", "yellow_usr"};
// Runs parallel to kColorItems: the constructor gives clip i the symbol at place i, so both tables
// need the same length and order.
constexpr std::string_view kColorSymbols[] = {"button_blue", "button_red", "button_green", "button_yellow"};
constexpr std::string_view kRandomItems[] = {"off_usr", "random_usr", "mirror_usr", "random_mirror_usr",
                                             "random_s_usr"};
constexpr std::string_view kChallengeItems[] = {"off_usr", "target_usr", "puc_usr", "uc_usr"};
constexpr std::string_view kBackgroundItems[] = {"bg_100per_usr", "bg_75per_usr", "bg_50per_usr"};
constexpr std::string_view kScoreItems[] = {"score_nomal_usr", "score_ex_usr"};
constexpr std::string_view kTargetItems[] = {"matching_usr", "hiscore_usr", "s_usr", "aaa_vudo_usr", "aaa_usr"};

ItemList GetOptionItems(OptionKind kind) {
    switch (kind) {
        case RateStyle: return kRateItems;
        case HeadphoneVolume:
        case TimingSound:
        case TimingGraphics: return kNumberItems;
        case LaneSpeed: return kBarItems;
        case EarlyLateStyle: return kEarlyLateItems;
        case MillisecondStyle: return kMillisecondItems;
        case EarlyLatePosition: return kPositionItems;
        case LanePreview: return kPreviewItems;
        case LineColorLeft:
        case LineColorRight: return kColorItems;
        case RandomMirror: return kRandomItems;
        case PremiumChallenge: return kChallengeItems;
        case Background: return kBackgroundItems;
        case ScoreStyle: return kScoreItems;
        case Target: return kTargetItems;
        default: return kSwitchItems;
    }
}

bool HasNumber(OptionKind kind) {
    return kind == HeadphoneVolume || kind == LaneSpeed || kind == TimingSound || kind == TimingGraphics;
}

/// The frame between two labels for a share of the way, clamped to them.
std::uint32_t FrameBetween(const QZ2D::CMovieClip& clip, std::string_view first, std::string_view last, int part,
                           int whole) {
    const auto from = static_cast<int>(clip.GetLabelFrame(first));
    const auto to = static_cast<int>(clip.GetLabelFrame(last));
    // Multiplies before it divides, so that whole-number division doesn't lose the share: labels
    // at 10 and 30 with part 5 of 10 give 10 + 20 * 5 / 10 = 20. A whole of 0 gives the first
    // label's frame.
    const int frame = whole != 0 ? from + (to - from) * part / whole : from;
    return static_cast<std::uint32_t>(std::clamp(frame, std::min(from, to), std::max(from, to)));
}

constexpr int kLaneSpeedMin = 100;
constexpr int kLaneSpeedSpan = 900;
/// With the unit switch on, the shown value counts steps from here, so that a change of unit redraws the panel.
constexpr int kStepBase = 1000;

QZ2D::Priority GetPanelPriority(int mode) {
    constexpr int kBetweenTracksMode = 2;
    return mode == kBetweenTracksMode ? kBackPanelPriority : kPanelPriority;
}

/// As the panel counts it: an item index, or a number.
int GetShownValue(OptionKind kind) {
    switch (kind) {
        // Steps from -64 to 64 become 936 to 1064, which can't meet the plain range of -16 to 16.
        // Show takes the base off again.
        case TimingSound: return IsPlayOptionSwitch2On() ? GetPlayOffsetBStep() + kStepBase : GetPlayOffsetB();
        case TimingGraphics:
            return IsPlayOptionSwitch1On() ? GetPlayOffsetAStep() + kStepBase : ui::GetOptionValue(TimingGraphics);
        case SystemVoice:
        case CrossLink:
        case HalvorinEffect:
        // These kinds give 1 for on, while their item table lists on first, so the value is turned
        // round into an index: 1 becomes item 0.
        case SCritical: return 1 - ui::GetOptionValue(kind);
        default: return ui::GetOptionValue(kind);
    }
}

}  // namespace

COptionPanel::COptionPanel(OptionKind kind, int mode)
    : m_layer(CreateSharedLayer(GraphicUtility::RequirePackage(kPackage), ui::GetOptionNames(kind).panel,
                                GetPanelPriority(mode))),
      m_kind(kind) {
    if (!m_layer)
        return;
    m_layer->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
    if (HasNumber(kind)) {
        m_text.SetupOnClip(m_layer.get(), kind == LaneSpeed ? "bar_usr/num_usr" : "num_usr",
                           GetPanelPriority(mode) - kTextInFront);
        m_text.SetOffset(0, -5);
    }
    if (kind == LineColorLeft || kind == LineColorRight) {
        for (std::size_t i = 0; i < std::size(kColorItems); ++i)
            GraphicUtility::SetClipSymbol(m_layer.get(), kColorItems[i], kPackage, kColorSymbols[i]);
    }
}

void COptionPanel::ShowInitialValue() {
    if (!m_layer)
        return;
    switch (m_kind) {
        case RateStyle:
            // The third rate item belongs to the listed start types. Elsewhere its clip and
            // caption are hidden, in line with the upper bound of 1 from GetOptionBounds.
            if (!IsListedStartType(CurrentStartType())) {
                m_layer->SetClipVisible("excessive_ars_usr", false);
                m_layer->SetClipVisible("text_excessive_ars_usr", false);
            }
            SelectItem(std::min(ui::GetOptionValue(RateStyle), ui::GetOptionBounds(RateStyle).highest));
            break;
        case HeadphoneVolume:
            m_layer->SetVisible(ui::GetOptionValue(HeadphoneVolume) != 0);
            ShowVolume(ui::GetOptionValue(HeadphoneVolume));
            break;
        // -1 lies outside the speeds, so the next Update draws both. A fixed speed of 0 needs this
        // too: it equals the field's starting value, and the fixed bar would otherwise not be
        // hidden.
        case LaneSpeed: m_shownValue = m_shownFixedSpeed = -1; break;
        case TimingSound: ShowOffset(ui::GetOptionValue(TimingSound), IsPlayOptionSwitch2On()); break;
        case TimingGraphics: ShowOffset(ui::GetOptionValue(TimingGraphics), IsPlayOptionSwitch1On()); break;
        case LanePreview: SelectItem(-1); break;
        case LineColorLeft:
        case LineColorRight: SelectColor(ui::GetOptionValue(m_kind)); break;
        case EarlyLateColor:
            SetEarlyLateColorTitle(ui::GetOptionValue(EarlyLateColor) != 0);
            SelectItem(ui::GetOptionValue(EarlyLateColor) != 0 ? 0 : 1);
            break;
        default: SelectItem(GetShownValue(m_kind)); break;
    }
}

void COptionPanel::Update() {
    if (!m_layer)
        return;
    if (const int value = GetShownValue(m_kind); value != m_shownValue) {
        m_shownValue = value;
        Show(value);
    }
    if (m_kind == LaneSpeed) {
        // The fixed speed has its own remembered value because it can change while the lane speed
        // stays the same. 0 means that none is set.
        if (const int fixed = GetPlayOptionHiSpeed(); fixed != m_shownFixedSpeed) {
            m_shownFixedSpeed = fixed;
            m_layer->SetClipVisible("bar_fix_usr", fixed != 0);
            if (fixed != 0)
                ShowBar("bar_fix_usr", fixed);
        }
    }
    m_text.UpdateFromClip();
}

void COptionPanel::Show(int value) {
    switch (m_kind) {
        case HeadphoneVolume: ShowVolume(value); break;
        case LaneSpeed:
            ShowBar("bar_usr", value);
            // The value counts hundredths: 650 reads 6.50, and 605 reads 6.05 thanks to the
            // padding zero.
            m_text.SetTextF("%s%d.%02d", kNumberStyle, value / 100, value % 100);
            break;
        case TimingSound:
            ShowOffset(IsPlayOptionSwitch2On() ? value - kStepBase : value, IsPlayOptionSwitch2On());
            break;
        case TimingGraphics:
            ShowOffset(IsPlayOptionSwitch1On() ? value - kStepBase : value, IsPlayOptionSwitch1On());
            break;
        case LanePreview: break;
        case LineColorLeft:
        case LineColorRight: SelectColor(value); break;
        case EarlyLateColor:
            SetEarlyLateColorTitle(value != 0);
            // Item 0 is on and item 1 is off, the reverse of the value. GetShownValue leaves this
            // kind unturned, so the title can use the value as it is.
            SelectItem(value == 0 ? 1 : 0);
            break;
        default: SelectItem(value); break;
    }
}

void COptionPanel::SelectItem(int item) {
    const ItemList items = GetOptionItems(m_kind);
    // Puts out the whole table first, so that at most one item stays lit. The precision in the
    // format bounds the name, since a string_view need not end in a terminator.
    for (const std::string_view name : items)
        m_layer->SetClipVisible(FormatString("%.*s/on_usr", static_cast<int>(name.size()), name.data()), false);
    // A stored value outside the table lights nothing.
    if (item >= 0 && item < static_cast<int>(items.size())) {
        const std::string_view name = items[static_cast<std::size_t>(item)];
        m_layer->SetClipVisible(FormatString("%.*s/on_usr", static_cast<int>(name.size()), name.data()), true);
    }
}

void COptionPanel::SelectColor(int item) {
    const ItemList items = GetOptionItems(m_kind);
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        // Colours show their state by a label of their own clip, unlike the other items, which
        // have an inner clip to show or hide.
        if (QZ2D::CMovieClip* clip = m_layer->GetMovieClip(items[static_cast<std::size_t>(i)]))
            clip->SetFrameLabel(i == item ? "select" : "no_select", false, false);
    }
}

void COptionPanel::ShowVolume(int step) {
    constexpr int kLowest = 1;
    constexpr int kStepSpan = 9;
    QZ2D::CMovieClip& root = m_layer->RootClip();
    // Step 1 lies on vol_01 and step 10 on vol_10, nine steps apart. Step 0 gives a part of -1,
    // which the clamp brings back to vol_01.
    root.SetFrame(FrameBetween(root, "vol_01", "vol_10", step - kLowest, kStepSpan), false, false);
    m_text.SetTextF("%s%d", kNumberStyle, step);
}

void COptionPanel::ShowBar(std::string_view clip, int speed) {
    if (QZ2D::CMovieClip* bar = m_layer->GetMovieClip(clip))
        bar->SetFrame(FrameBetween(*bar, "min", "max", speed - kLaneSpeedMin, kLaneSpeedSpan), false, false);
}

void COptionPanel::ShowOffset(int offset, bool inSteps) {
    // The ranges must agree with those of GetOptionBounds, or the picture and the knob would reach
    // their ends at different offsets. Offset 0 is 16 of 32 or 64 of 128, halfway in both units.
    const ui::OptionBounds bounds = inSteps ? ui::OptionBounds{-64, 64} : ui::OptionBounds{-16, 16};
    QZ2D::CMovieClip& root = m_layer->RootClip();
    root.SetFrame(FrameBetween(root, "min", "max", offset - bounds.lowest, bounds.highest - bounds.lowest), false,
                  false);
    // The format supplies a minus sign but no plus, so the plus is added from 1 up; 0 stands
    // without a sign.
    m_text.SetTextF("[f:11][ol:6][c:FFFFFF][sz:32][olc:000000]%s%d%s", offset >= 1 ? "+" : "", offset,
                    inSteps ? "ms" : "");
}

void COptionPanel::SetEarlyLateColorTitle(bool on) {
    m_layer->SetClipTexture("title_usr", on ? "mainop_panel_early_late_color_on" : "mainop_panel_early_late_color_off");
}
