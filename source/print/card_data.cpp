/*
 * Turns a memorial card's data into the flat block of texts and numbers that is stored, and back.
 * One map function for each of the two data types states which index holds which field. It runs
 * with BlockWriter to encode and with BlockReader to decode, so the two directions can't drift
 * apart. Blocks that were kept earlier are read by these same indices, so moving a field changes
 * what they say.
 */
#include "print/card_data.h"

#include <string_view>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/player/player_info.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"

namespace {

/// One byte for each gauge value from 0 to 100.
const std::string_view CardTextAlphabet =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾝ"_sjis;

// Without a zero byte `find` gives npos, and `substr` then takes the whole text.
std::string CutText(std::string_view text, std::size_t maxBytes) {
    return std::string(platform::CutToBytes(text.substr(0, text.find('\0')), maxBytes));
}

// Must offer the same Number, Name and Graph as BlockReader, as the map functions are templates
// over either.
struct BlockWriter {
    void Number(int index, int value) { block.option_int[index] = value; }
    void Name(const std::string& name) { block.option_str[0] = CutText(name, PlayerInfo::kMaxNameBytes); }
    void Graph(int index, const print::GaugeGraph& graph) {
        for (const int sample : graph) {
            // The first absent sample ends the text, so later ones are lost: 50, 100, -1, 30 is
            // written as "Oﾝ" and comes back as 50, 100 and then -1 throughout.
            if (sample < 0 || sample >= std::ssize(CardTextAlphabet))
                break;
            block.option_str[index] += CardTextAlphabet[sample];
        }
    }

    PrintOptionBlock block;
};

struct BlockReader {
    template <class T>
    void Number(int index, T& value) {
        // Narrows to the field's type: for the 16-bit appealCardId, 65537 becomes 1.
        value = static_cast<T>(block.option_int[index]);
    }
    void Name(std::string& name) { name = CutText(block.option_str[0], PlayerInfo::kMaxNameBytes); }
    void Graph(int index, print::GaugeGraph& graph) {
        const std::string& text = block.option_str[index];
        // Runs over the graph and not the text, so a short text leaves -1 in the rest and
        // characters beyond the 150th are ignored.
        for (std::size_t i = 0; i < graph.size(); ++i)
            graph[i] = static_cast<std::int8_t>(i < text.size() ? CardTextIndexOf(text[i]) : -1);
    }

    const PrintOptionBlock& block;
};

// Where each field lies in the block, for both directions.

void MapTrackMemorial(auto& io, auto& data) {
    io.Name(data.heading.playerName);
    io.Graph(1, data.track.graph);
    io.Number(0, data.track.musicId);
    io.Number(1, data.track.chart);
    io.Number(2, data.heading.appealCardId);
    io.Number(3, data.track.clearMark);
    io.Number(4, data.previousGrade);
    io.Number(5, data.track.grade);
    io.Number(6, data.heading.comment);
    io.Number(7, data.heading.imageCardId);
    io.Number(11, data.track.saved);
    io.Number(12, data.track.gaugeType);
    io.Number(14, data.heading.titleNameId);
    io.Number(15, data.heading.date);
    for (int i = 0; const int index : {8, 9, 10, 13})
        io.Number(index, data.furtherValues[i++]);
}

void MapMemorialCard(auto& io, auto& data) {
    io.Name(data.heading.playerName);
    io.Number(0, data.heading.imageCardId);
    io.Number(1, data.navigator);
    io.Number(2, data.heading.comment);
    io.Number(3, data.heading.appealCardId);
    io.Number(8, data.heading.titleNameId);
    io.Number(11, data.heading.date);
    io.Number(12, data.courseSeason);
    io.Number(13, data.courseId);
    // The list follows the order of furtherValues and not of the block: furtherValues[1] lies at 9
    // and furtherValues[3] at 5.
    for (int i = 0; const int index : {4, 9, 10, 5, 6, 7})
        io.Number(index, data.furtherValues[i++]);
    // Each field has three numbers in a row, one per track. The last track has its musicId at 16
    // and its saved at 31, the block's last number, and its graph in text 3, so a fourth track has
    // no room.
    for (int i = 0; i < std::ssize(data.tracks); ++i) {
        auto& track = data.tracks[i];
        io.Graph(1 + i, track.graph);
        io.Number(14 + i, track.musicId);
        io.Number(17 + i, track.chart);
        io.Number(20 + i, track.clearMark);
        io.Number(23 + i, track.grade);
        io.Number(26 + i, track.gaugeType);
        io.Number(29 + i, track.saved);
    }
}

}  // namespace

namespace print {

CardLayout GetCardLayout(const ZedizozCardEntry& card) {
    return static_cast<CardLayout>(card.volume_type);
}

const ZedizozCardEntry* FindPrintableCard(int cardId) {
    const ZedizozCardEntry* card = gamedata::FindZedizozCard(cardId);
    // An entry that comes back under another id counts as missing.
    return card && card->id == cardId ? card : nullptr;
}

}  // namespace print

void PrintOptionBlock::TerminateTexts() {
    // A full graph takes 150 bytes, so the limit of 255 never shortens one.
    for (std::string& text : option_str)
        text = CutText(text, kMaxTextBytes);
}

int CardTextIndexOf(char character) {
    // The position is the value: '0' is 0, 'a' is 10, 'A' is 36 and the last character is 100.
    const std::size_t position = CardTextAlphabet.find(character);
    return position == std::string_view::npos ? -1 : static_cast<int>(position);
}

namespace print {

PrintOptionBlock EncodeCardData(const TrackMemorialData& data) {
    // Starts with empty texts and zeros, so what the map doesn't write, such as numbers 16 to 31
    // here, stays 0.
    BlockWriter writer;
    MapTrackMemorial(writer, data);
    return writer.block;
}

PrintOptionBlock EncodeCardData(const MemorialCardData& data) {
    BlockWriter writer;
    MapMemorialCard(writer, data);
    return writer.block;
}

TrackMemorialData DecodeTrackMemorialData(const PrintOptionBlock& options) {
    TrackMemorialData data;
    BlockReader reader{options};
    MapTrackMemorial(reader, data);
    return data;
}

}  // namespace print

print::MemorialCardData DecodeMemorialCardData(const PrintOptionBlock& options) {
    print::MemorialCardData data;
    BlockReader reader{options};
    MapMemorialCard(reader, data);
    return data;
}
