#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "game/core/judge/judge_type.h"
#include "platform/text/format.h"

namespace Game {

/// The player's choices for the texts under the chain, as they are stored.
struct TimingTextSettings {
    static TimingTextSettings OfPlayer();

    std::uint32_t position = 0;
    int earlyLateStyle = 0;    ///< 0 near hits, 1 also criticals, 2 off
    int millisecondStyle = 0;  ///< 0 near hits, 1 also criticals, 2 all, 3 off
    int earlyColor = 2;
    int lateColor = 1;
};

/// EARLY or LATE, and the error in milliseconds, for a short while after a hit.
class TimingTexts {
public:
    struct Line {
        FixedFormatString<> text;  ///< decorated; empty for none; made every frame, so held in itself
        float x = 0;
    };

    /// Every glyph that the lines can show, in their fonts: laid out as the play attaches, so that the first hit of a
    /// play makes no glyph. An outline is laid out only in a colour, and its glyphs are the thicker ones of its weight.
    static constexpr std::string_view kEveryGlyph =
        "[f:11][olc:FFFFFFFF][sz:26][ol:3][tt:14]EARLYLATE[f:11][sz:26][ol:3]+-.0123456789ms";

    void Update(const TimingTextSettings& settings, float elapsedSeconds);
    /// A negative offset is early.
    void Record(JudgeType type, float offsetSeconds);

    std::array<Line, 2> GetLines() const;
    /// From their usual place.
    int GetOffsetY() const;

private:
    struct Shown {
        float secondsLeft = 0;
        JudgeType type = JudgeType::None;
        float offset = 0;
    };

    bool WantsEarlyLate(JudgeType type) const;
    bool WantsMilliseconds(JudgeType type) const;
    const char* GetColorTags(JudgeType type) const;

    TimingTextSettings m_settings;
    Shown m_earlyLate, m_milliseconds;
};

}  // namespace Game
