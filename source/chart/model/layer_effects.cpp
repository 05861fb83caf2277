/*
 * Turns the effect number of a chart row into timed events, each holding the steps for one
 * background layer; nothing is played here. A number from 47 to 52 gives two events for the same
 * moment and any other number gives one. The layer comes from a table of ranges, and the steps
 * come from a table of fixed actions or, for a number not in it, from a table of frame labels. No
 * state is kept between calls that could change a result, so rows can be converted in any order.
 */
#include "chart/model/layer_effects.h"

#include <array>
#include <iterator>
#include <map>

#include "platform/text/format.h"

// The names of clips, labels and symbols are the contract with the background layouts, odd spellings included.
namespace Game {
namespace {

using Op = LayerStep::Op;

/// The effects that do more than play a label on the root clip, named as charts name them.
enum Effect : int32_t {
    kOff = 0,
    kOn = 1,
    kRestart = 2,
    kFirstTwoLayerEffect = 47,
    kLastTwoLayerEffect = 52,
    kKastromaskIn = 53,
    kKastromaskInWithoutVelka = 54,
    kSoraneIn = 55,
    kSoraneIn1 = 56,
    kSoraneIn2 = 57,
    kXrg2MonitorIn = 59,
    kXrg2ScreenIn = 60,
    kEx2Off = 71,
    kEx2On = 72,
    kEx3Off = 73,
    kEx3On = 74,
    kSoulIntro = 75,
    kSoulSpeedHalf = 76,
    kSoulSpeedNormal = 77,
    kSoulPhaseA = 78,
    kSoulPhaseB = 79,
    kSoulCharaOpen = 80,
    kSoulBluescreen = 81,
    kSoulReboot = 82,
    kSoulWaveChange = 83,
    kSoulAppear = 84,
    kSoulFinalAttack = 85,
    kSoulAttackOut = 86,
};

constexpr uint32_t kFirstExLayer = 1;
constexpr uint32_t kSecondExLayer = 2;
constexpr uint32_t kThirdExLayer = 3;

/// Every other effect goes to the first EX layer.
constexpr struct {
    // Both ends are inclusive. The ranges do not overlap, so their order does not matter. Number
    // 45 lies in 40 to 46 and goes to the third EX layer; 75 lies in none and goes to the first.
    int32_t first, last;
    uint32_t layer;
} kTargetLayers[] = {
    {21, 39, kSecondExLayer},          {40, 46, kThirdExLayer},          {58, 70, kMainBackgroundLayer},
    {kEx2Off, kEx2On, kSecondExLayer}, {kEx3Off, kEx3On, kThirdExLayer},
};

// clang-format off
constexpr std::array<std::string_view, 71> kLabels = {
    /*  0 */ "", "", "",
    /*  3 */ "in", "in1", "in2", "in3", "in4", "in5", "in6", "in7", "in8", "in9",
    /* 13 */ "out", "out1", "out2", "out3", "out4", "out5", "out6", "out7",
    /* 21 */ "in", "in1", "in2", "in3", "in4", "in5", "in6", "in7", "in8", "in9",
    /* 31 */ "out", "out1", "out2", "out3", "out4", "out5", "out6", "out7", "non",
    /* 40 */ "in", "out", "in1", "out1", "in2", "out2", "in3",
    /* 47 */ "red", "red_blue", "red_out", "blue", "blue_red", "blue_out",
    /* 53 */ "in", "in", "in", "in1", "in2", "in2", "", "",
    /* 61 */ "in1", "in2", "in3", "in4", "in5", "in6", "in7", "in8", "in9", "out",
};
// clang-format on

constexpr const char* kChara = "chara_usr";
constexpr const char* kWave = "wave_usr";
constexpr const char* kBackdrop = "bg_usr";
constexpr const char* kUpperMonitor = "moni_usr/moni_upper_usr";
constexpr const char* kLowerMonitor = "moni_usr/moni_lower_usr";
constexpr const char* kVelka = "waku_usr/velka_usr";
// Effects 55 to 57 play their label on each of these clips, in this order.
constexpr const char* kSoraneClips[] = {"effect_on_usr", "sorane_1_usr", "sorane_2_usr", "sorane_3_usr", "effect_usr"};

/// By the format key of an "EXBGTEX" row; any other key takes the first.
constexpr std::array ExBgTextureFormats = {"tex%02d", "text_%02d"};

LayerStep RootLabel(std::string_view label, bool recursive) {
    return {.op = Op::RootLabel, .name = std::string(label), .recursive = recursive};
}

// This helper and the three below fill a step by position, so they depend on `op`, `clip` and
// `name` being the first fields of LayerStep, in that order. The fields after them keep their
// defaults.
LayerStep Label(const char* clip, std::string_view label) {
    return {Op::ClipLabel, clip, std::string(label)};
}

LayerStep Swap(const char* clip, const char* symbol) {
    return {Op::SwapSymbol, clip, symbol};
}

LayerStep Show(const char* clip) {
    return {Op::ShowClip, clip};
}

LayerStep Hide(const char* clip) {
    return {Op::HideClip, clip};
}

/// The effects that are the same whatever their row says.
const std::map<int32_t, LayerAction>& FixedActions() {
    // Built on the first call and shared from then on; ActionOf hands out copies, so changing a
    // returned action leaves the table as it was. Steps are carried out in list order, which is
    // why a symbol is swapped before the step that shows its clip.
    static const std::map<int32_t, LayerAction> actions = {
        {kOff, {{Op::Stop}}},
        {kEx2Off, {{Op::Stop}}},
        {kEx3Off, {{Op::Stop}}},
        {kRestart, {{Op::Start}}},
        {kXrg2MonitorIn, {Label("bg_xrg_usr", "in")}},
        {kXrg2ScreenIn, {Label("bg_xrg_usr/monitor_usr", "in")}},
        {kSoulIntro, {Label(kLowerMonitor, "out"), Swap(kWave, "wave_in_red"), Show(kWave)}},
        {kSoulSpeedHalf, {{.op = Op::SetRate, .rate = 0.5f}}},
        {kSoulSpeedNormal, {{.op = Op::SetRate, .rate = 1.0f}}},
        {kSoulPhaseA, {Swap(kWave, "wave_in_green"), Show(kWave)}},
        {kSoulPhaseB,
         {Label(kWave, "out"), Show(kWave), Swap(kLowerMonitor, "moni_in_red_bug"), Show(kLowerMonitor),
          LayerStep{Op::PlayClip, kChara}, Label(kChara, "in_chara")}},
        {kSoulCharaOpen, {Label(kChara, "chara_open")}},
        {kSoulBluescreen,
         {Label(kChara, "in_bluescleen"), Swap(kLowerMonitor, "moni_in_bluescleen"), Show(kLowerMonitor), Hide(kWave),
          Label(kBackdrop, "in_bluescleen")}},
        {kSoulReboot,
         {Swap(kUpperMonitor, "moni_in_reboot"), Show(kUpperMonitor), Swap(kWave, "wave_in_reboot"), Show(kWave)}},
        {kSoulWaveChange, {Label(kWave, "in_wave_red"), Show(kWave), Label(kBackdrop, "in_reboot")}},
        {kSoulAppear, {Label(kChara, "in_reboot")}},
        {kSoulFinalAttack,
         {Hide(kLowerMonitor), Label(kUpperMonitor, "in_eff_flash"), Label("chara_usr/chara_usr/face_usr", "in_egao")}},
        {kSoulAttackOut, {Label(kUpperMonitor, "out_eff_flash"), Label(kChara, "out")}},
    };
    return actions;
}

// Fixed actions win and take no notice of `recursive`. A number in neither table, such as 90,
// still gives one root step, with an empty name, so the result is never empty.
LayerAction ActionOf(int32_t number, bool recursive) {
    if (const auto fixed = FixedActions().find(number); fixed != FixedActions().end())
        return fixed->second;

    const std::string_view label = GetLayerEffectLabel(number);
    switch (number) {
        // These three have no frame label, so they rewind the root to frame 0 and then start the
        // layer. The rewind comes first, so that the layer does not start from the frame where it
        // last stood. Number 2 differs: its fixed action starts the layer without a rewind.
        case kOn:
        case kEx2On:
        case kEx3On: return {{.op = Op::RewindRoot, .recursive = recursive}, {Op::Start}};
        // This effect and the next play the same label, "in", and differ only in whether the clips
        // at kVelka end up shown or hidden.
        case kKastromaskIn: return {RootLabel(label, recursive), {Op::ShowEveryClip, kVelka}};
        case kKastromaskInWithoutVelka: return {RootLabel(label, recursive), {Op::HideEveryClip, kVelka}};
        // No root step here: the label goes to each clip by itself, so `recursive` has no effect.
        // Number 56 gives five steps, all with "in1".
        case kSoraneIn:
        case kSoraneIn1:
        case kSoraneIn2: {
            LayerAction action;
            for (const char* clip : kSoraneClips)
                action.push_back(Label(clip, label));
            return action;
        }
        default: return {RootLabel(label, recursive)};
    }
}

uint32_t TargetLayerOf(int32_t number) {
    for (const auto& range : kTargetLayers) {
        if (number >= range.first && number <= range.last)
            return range.layer;
    }
    return kFirstExLayer;
}

}  // namespace

// Negative numbers and those from 71 up give an empty view instead of reading outside the table.
// The view points into constant data, so it stays valid for the whole run.
std::string_view GetLayerEffectLabel(int32_t number) {
    return number >= 0 && number < std::ssize(kLabels) ? kLabels[number] : "";
}

std::vector<LayerEffectEvent> MakeLayerEffectEvents(float time, int32_t number, bool recursive) {
    // One label drives two places at the same time: the kChara clip on the first EX layer and the
    // root clip of the second. Number 50 plays "blue" on both. `recursive` is not used for these.
    if (number >= kFirstTwoLayerEffect && number <= kLastTwoLayerEffect) {
        const std::string_view label = GetLayerEffectLabel(number);
        return {{time, kFirstExLayer, {Label(kChara, label)}}, {time, kSecondExLayer, {RootLabel(label, false)}}};
    }
    return {{time, TargetLayerOf(number), ActionOf(number, recursive)}};
}

LayerEffectEvent MakeLayerTextureEvent(float time, int32_t number, int32_t formatKey) {
    // An unknown key must not index the array, so it falls back to entry 0. Number 7 gives
    // "text_07" with key 1, and "tex07" with key 0 or 5.
    const bool isKnown = formatKey >= 0 && formatKey < std::ssize(ExBgTextureFormats);
    const char* format = ExBgTextureFormats[isKnown ? formatKey : 0];
    return {time, kFirstExLayer, {{Op::SetTexture, "text_usr", FormatString(format, number)}}};
}

}  // namespace Game
