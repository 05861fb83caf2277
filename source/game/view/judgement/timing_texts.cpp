/*
 * Keeps the EARLY/LATE text and the millisecond text of recent hits alive for 0.75 seconds each.
 * Update copies in the settings and counts both texts down; Record filters a hit by those settings
 * and fills the slots it qualifies for; GetLines filters again and formats whatever still has time
 * left. Nothing is drawn here: the caller gets tagged strings, an x for each and a height offset.
 */
#include "game/view/judgement/timing_texts.h"

#include <cmath>
#include <iterator>

#include "gamedata/player/player_params.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/player_options.h"
#include "platform/text/format.h"

namespace Game {
namespace {

constexpr float kShownSeconds = 0.75f;
constexpr int kWithCriticals = 1;
constexpr int kEarlyLateOff = 2;
constexpr int kAllMilliseconds = 2;
constexpr int kMillisecondsOff = 3;

constexpr std::uint32_t kPositionOff = 3;
constexpr int kOtherOffset = -1;
constexpr int kPositionOffsets[] = {0, -264, -489, kOtherOffset, 228};
constexpr float kLeftX = 450, kMiddleX = 540, kRightX = 630;

struct ColorTags {
    const char* nearHit;
    const char* critical;
};
/// Blue, red, green and yellow, for the codes from 1.
constexpr ColorTags kColors[] = {
    {"[c:A06699FF][olc:A06699FF]", "[c:A0CCFFFF][olc:A06699FF]"},
    {"[c:A0FF6666][olc:A0FF6699]", "[c:A0FFCCCC][olc:A0FF6699]"},
    {"[c:A066FF66][olc:A066FF99]", "[c:A0CCFFCC][olc:A066FF99]"},
    {"[c:A0EEEE66][olc:A0BBFF33]", "[c:A0EEEECC][olc:A0BBFF33]"},
};
constexpr char kWhiteTags[] = "[c:A0FFFFFF][olc:A0AAAAAA]";

// Record drops CriticalHold itself, so a recorded type is early below it in the enum and late
// above it. Reordering JudgeType would swap texts and colours.
bool IsEarly(JudgeType type) {
    return type < JudgeType::CriticalHold;
}

// A type that is not critical passes whatever the style, so callers must rule out their own off
// value first. A critical one needs style 1.
bool Qualifies(JudgeType type, int style) {
    return !IsCritical(type) || (style == kWithCriticals && !IsSCritical(type));
}

}  // namespace

TimingTextSettings TimingTextSettings::OfPlayer() {
    return {gamedata::GetPlayerSettings().earlyLateDisplay, gamedata::GetPlayerParam(gamedata::Param::EarlyLateStyle),
            gamedata::GetPlayerParam(gamedata::Param::MillisecondStyle), GetEarlyLateColor(0), GetEarlyLateColor(1)};
}

void TimingTexts::Update(const TimingTextSettings& settings, float elapsedSeconds) {
    m_settings = settings;
    for (Shown* shown : {&m_earlyLate, &m_milliseconds}) {
        if (shown->secondsLeft > 0)
            shown->secondsLeft -= elapsedSeconds;
    }
}

void TimingTexts::Record(JudgeType type, float offsetSeconds) {
    if (m_settings.position == kPositionOff || type == JudgeType::CriticalHold)
        return;
    // The slots are separate: with early/late style 0 and millisecond style 2, a critical hit
    // restarts the milliseconds and leaves an earlier EARLY to run out.
    if (WantsEarlyLate(type))
        m_earlyLate = {kShownSeconds, type, offsetSeconds};
    if (WantsMilliseconds(type))
        m_milliseconds = {kShownSeconds, type, offsetSeconds};
}

std::array<TimingTexts::Line, 2> TimingTexts::GetLines() const {
    // With one text switched off the other is centred at 540; with both on they sit 90 to either
    // side.
    const bool alone = m_settings.earlyLateStyle == kEarlyLateOff || m_settings.millisecondStyle == kMillisecondsOff;
    std::array<Line, 2> lines = {{{{}, alone ? kMiddleX : kLeftX}, {{}, alone ? kMiddleX : kRightX}}};
    if (const Shown& shown = m_earlyLate; shown.secondsLeft > 0 && WantsEarlyLate(shown.type))
        lines[0].text = FixedFormatString<>("[f:11]%s[sz:26][ol:3][tt:14]%s", GetColorTags(shown.type),
                                            IsEarly(shown.type) ? "EARLY" : "LATE");
    if (const Shown& shown = m_milliseconds; shown.secondsLeft > 0 && WantsMilliseconds(shown.type))
        lines[1].text = FixedFormatString<>("[f:11]%s[sz:26][ol:3]%s%.1fms", GetColorTags(shown.type),
                                            std::signbit(shown.offset) ? "+" : "-", std::abs(shown.offset * 1000.0f));
    return lines;
}

// The table has five entries, so position 4 gives 228, and 5 or more falls back to -1.
int TimingTexts::GetOffsetY() const {
    return m_settings.position < std::size(kPositionOffsets) ? kPositionOffsets[m_settings.position] : kOtherOffset;
}

bool TimingTexts::WantsEarlyLate(JudgeType type) const {
    return m_settings.earlyLateStyle != kEarlyLateOff && Qualifies(type, m_settings.earlyLateStyle);
}

bool TimingTexts::WantsMilliseconds(JudgeType type) const {
    const int style = m_settings.millisecondStyle;
    return style != kMillisecondsOff && (style == kAllMilliseconds || Qualifies(type, style));
}

const char* TimingTexts::GetColorTags(JudgeType type) const {
    const int code = IsEarly(type) ? m_settings.earlyColor : m_settings.lateColor;
    // Codes count from 1: code 2 reads kColors[1], the red pair, while 0 or anything above 4 gives
    // white.
    if (!IsHit(type) || IsSCritical(type) || code < 1 || code > std::ssize(kColors))
        return kWhiteTags;
    return IsNear(type) ? kColors[code - 1].nearHit : kColors[code - 1].critical;
}

}  // namespace Game
