#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <variant>

struct ZedizozCardEntry;

namespace print {

// What a card says about a play, and the form in which jobs, histories and the service keep it.

/// Which page a card is drawn on; a catalogue entry's volume type.
enum class CardLayout : std::uint32_t {
    Normal = 0,
    Special = 1,
    Extra = 2,  ///< A collection card like the two above, without a code.
    TrackMemorial = 3,
    TotalMemorial = 4,
    Certification = 5,
};
CardLayout GetCardLayout(const ZedizozCardEntry& card);
/// The catalogue's built-in card, which the operator's test prints.
inline constexpr int kTestCardId = 0;
/// Null for an id that the catalogue lacks or leaves out.
const ZedizozCardEntry* FindPrintableCard(int cardId);

}  // namespace print

/// Its content may come from a file or the service, so nothing in it is trusted.
struct PrintOptionBlock {
    static constexpr std::size_t kMaxTextBytes = 255;

    std::array<std::string, 4> option_str;  ///< Code page 932.
    std::array<std::int32_t, 32> option_int{};

    /// Ends each text at its first zero byte, and within kMaxTextBytes.
    void TerminateTexts();
    bool operator==(const PrintOptionBlock&) const = default;
};

namespace print {

/// The gauge through a track, in percent; a negative sample is absent.
using GaugeGraph = std::array<std::int8_t, 150>;

}  // namespace print

/// A sample's value for its character in the card text alphabet; -1 for any other character.
int CardTextIndexOf(char character);

namespace print {

struct MemorialTrack {
    static constexpr int kNone = -1;

    int musicId = kNone;
    int chart = 0;
    int clearMark = 0;
    int grade = 0;
    int gaugeType = 0;
    int saved = 0;
    GaugeGraph graph{};

    bool operator==(const MemorialTrack&) const = default;
};

/// What every memorial card says.
struct MemorialHeading {
    int imageCardId = 0;
    int comment = 0;  ///< A kind of navigator comment.
    std::string playerName;
    std::uint16_t appealCardId = 0;
    int titleNameId = 0;
    int date = 0;  ///< yyyymmdd

    bool operator==(const MemorialHeading&) const = default;
};

struct TrackMemorialData {
    MemorialHeading heading;
    MemorialTrack track;
    int previousGrade = 0;
    std::array<int, 4> furtherValues{};  ///< Stored and reported, but not drawn.

    bool operator==(const TrackMemorialData&) const = default;
};

/// For the total memorial and the certification.
struct MemorialCardData {
    MemorialHeading heading;
    int navigator = 0;  ///< A slot of the navigator comment table.
    int courseSeason = 0;
    int courseId = 0;
    std::array<MemorialTrack, 3> tracks;
    std::array<int, 6> furtherValues{};  ///< Stored and reported, but not drawn.

    bool operator==(const MemorialCardData&) const = default;
};

/// Nothing for a collection card, the history entry's block for a reprint, else the data of the card's layout.
using CardData = std::variant<std::monostate, PrintOptionBlock, TrackMemorialData, MemorialCardData>;

PrintOptionBlock EncodeCardData(const TrackMemorialData& data);
PrintOptionBlock EncodeCardData(const MemorialCardData& data);
TrackMemorialData DecodeTrackMemorialData(const PrintOptionBlock& options);

}  // namespace print

print::MemorialCardData DecodeMemorialCardData(const PrintOptionBlock& options);
