/*
 * Gives a chart a numeric group key and a header text for the current sort. Both start from the
 * same looked-up chart facts and branch on the sort type, so a change to how one of them splits
 * charts has to be made in the other as well. Keys are built to ascend in display order, which is
 * why clear marks, grades and rates are subtracted from a maximum. Kana tables serve the title and
 * artist sorts, while mixes take their labels from their track.
 */
#include "scene/music_select/model/sort_groups.h"

#include <array>
#include <cstdio>

#include "gamedata/mix/automa_music_data.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/progress/music_folders.h"
#include "gamedata/registry.h"
#include "gamedata/text/translations.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"
#include "scene/music_select/model/chart_facts.h"
#include "scene/music_select/model/sort_orders.h"

namespace MusicSelect {

namespace {

/// The half-width kana in their order, each with its full-width form; positions count from 1.
constexpr std::string_view KanaOrder = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅﾆﾇﾈﾉﾊﾋﾌﾍﾎﾏﾐﾑﾒﾓﾔﾕﾖﾗﾘﾙﾚﾛﾜｦﾝｧｨｩｪｫｯｬｭｮ"_sjis;
// Two bytes per character, in the same order as KanaOrder, so position 6 (ｶ) is found at byte (6 -
// 1) * 2 = 10. Both strings must be edited together.
constexpr std::string_view kFullWidthKana =
    "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンァィゥェォッャュョ"_sjis;
// One past the last position, 55, so readings that don't start with a kana come after the kana in
// the fine key.
constexpr std::int32_t kNotInKanaOrder = 56;

struct KanaRow {
    const char* label;
    std::string_view members;
    // The half-width byte of the row's first member. Its position in KanaOrder becomes the group
    // key, so the rows ascend as listed.
    unsigned char head;
};

const std::array<KanaRow, 10> KanaRows = {{
    {"ア行"_sjis, "ｱｲｳｴｵｧｨｩｪｫ"_sjis, 0xB1},
    {"カ行"_sjis, "ｶｷｸｹｺ"_sjis, 0xB6},
    {"サ行"_sjis, "ｻｼｽｾｿ"_sjis, 0xBB},
    {"タ行"_sjis, "ﾀﾁﾂﾃﾄ"_sjis, 0xC0},
    {"ナ行"_sjis, "ﾅﾆﾇﾈﾉ"_sjis, 0xC5},
    {"ハ行"_sjis, "ﾊﾋﾌﾍﾎ"_sjis, 0xCA},
    {"マ行"_sjis, "ﾏﾐﾑﾒﾓ"_sjis, 0xCF},
    {"ヤ行"_sjis, "ﾔﾕﾖｬｭｮ"_sjis, 0xD4},
    {"ラ行"_sjis, "ﾗﾘﾙﾚﾛ"_sjis, 0xD7},
    {"ワ行"_sjis, "ﾜｦﾝ"_sjis, 0xDC},
}};

// Indexed by clear mark. The group key subtracts the mark from 5, the last index here, so a new
// entry changes that too.
constexpr const char* kClearMarkLabels[] = {"NO MEDAL", "PLAYED", "COMPLETE", "[c:AF78E0]COMPLETE", "UC", "PUC"};
constexpr const char* kGradeLabels[] = {"NO GRADE", "D", "C", "B", "A", "A+", "AA", "AA+", "AAA", "AAA+", "S"};

// Tenths of a percent, so 98 %. The EX-score order in sort_orders.cpp switches at the same value,
// and the two must agree for groups to stay in display order.
constexpr int kNearPerfectRate = 980;
constexpr std::uint32_t kFullClearRate = 10000;
constexpr std::size_t kLabelBytes = 32;
// One below the lowest shortfall key, (0 - 100) * 10 = -1000, so that a perfect score leads.
constexpr std::int32_t kPerfectExKey = -1001;

/// 1 to 55, or 0 when the byte is no half-width kana of the table.
std::int32_t KanaPosition(unsigned char byte) {
    const std::size_t at = KanaOrder.find(static_cast<char>(byte));
    return at == std::string_view::npos ? 0 : static_cast<std::int32_t>(at + 1);
}

const KanaRow* FindKanaRow(unsigned char byte) {
    for (const KanaRow& row : KanaRows) {
        if (row.members.find(static_cast<char>(byte)) != std::string_view::npos)
            return &row;
    }
    return nullptr;
}

unsigned char FirstByte(const std::string& text) {
    return text.empty() ? 0 : static_cast<unsigned char>(text.front());
}

// For ｷ the fine key is its position, 7, and the grouped key that of its row's head ｶ, 6. A byte
// outside the tables gives 56 ungrouped and 0 grouped.
std::int32_t KanaKey(unsigned char byte, bool grouped) {
    if (!grouped) {
        const std::int32_t position = KanaPosition(byte);
        return position ? position : kNotInKanaOrder;
    }
    const KanaRow* row = FindKanaRow(byte);
    return row ? KanaPosition(row->head) : 0;
}

// Rates below 98 % group by whole percent: 975 gives (100 - 97) * 10 = 30. From there on the
// shortfall counts in tens: 25 gives (2 - 100) * 10 = -980, which puts it ahead of the
// percentages.
std::int32_t ExScoreKey(const ChartFacts& facts) {
    const int rate = facts.ExScoreRate();
    if (rate < kNearPerfectRate)
        return (100 - rate / 10) * 10;
    const int shortfall = facts.ExScoreShortfall();
    return shortfall < 1 ? kPerfectExKey : (shortfall / 10 - 100) * 10;
}

bool IsLevelFolder(std::uint32_t folderId) {
    return GetMusicFolderKind(static_cast<int>(folderId)) == gamedata::MusicFolderKind::Level;
}

template <class... Args>
std::string Label(const char* format, Args... args) {
    // snprintf cuts longer text at 31 bytes and still terminates it.
    char text[kLabelBytes];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// 20240315 reads 2024/03 when grouped and 24/03/15 otherwise.
std::string DateLabel(std::uint32_t date, bool grouped) {
    return grouped ? Label("%04d/%02d", date / 10000, date % 10000 / 100)
                   : Label("%02d/%02d/%02d", date % 1000000 / 10000, date % 10000 / 100, date % 100);
}

std::string MixLabel(const ChartFacts& facts, std::uint32_t sort, bool grouped) {
    if (!facts.track || !facts.trackRecord)
        return {};
    switch (static_cast<SortType>(sort)) {
        case SortType::FolderOwn:
        case SortType::Title: return GetLeadCharacter(facts.track->mix_name);
        case SortType::Artist: return GetLeadCharacter(facts.track->player_name);
        case SortType::Level:
            return Label("Lv.%d", GetMixLevel(*facts.track, gamedata::GameData<CMusicInfoGameData>()));
        case SortType::ReleaseDate: return DateLabel(facts.MixDate(), grouped);
        case SortType::ClearMark: return GetClearMarkLabel(facts.MixClear());
        case SortType::ScoreGrade: return GetGradeLabel(facts.MixGrade());
        default: return {};
    }
}

std::string ExScoreLabel(const ChartFacts& facts) {
    const int rate = facts.ExScoreRate();
    if (rate < kNearPerfectRate)
        return Label("%d%%", rate / 10);
    const int shortfall = facts.ExScoreShortfall();
    if (shortfall < 1)
        return "[c:FFF000]S-PUC";
    if (shortfall > 9)
        return Label("[c:FFF000]MAX -%d", shortfall / 10 * 10);
    return Label("%s", gamedata::TranslateText("[c:FFF000]MAX -1～9"_sjis).data());
}

}  // namespace

std::int32_t GetSortGroupKey(const ChartSelection& chart, std::uint32_t sort, std::uint32_t folderId, bool grouped) {
    return GetSortGroupKey(GetChartFacts(chart), sort, folderId, grouped);
}

std::int32_t GetSortGroupKey(const ChartFacts& facts, std::uint32_t sort, std::uint32_t folderId, bool grouped) {
    // The sort is range-checked before it is cast to SortType. kNoGroupKey is the largest 32-bit
    // value, so such charts fall behind the other groups.
    if (!facts.music || !facts.record || sort >= kSortCount)
        return kNoGroupKey;
    switch (static_cast<SortType>(sort)) {
        case SortType::FolderOwn:
        case SortType::Title: return KanaKey(FirstByte(facts.music->title_yomigana), grouped);
        case SortType::Artist: return KanaKey(FirstByte(facts.music->artist_yomigana), grouped);
        case SortType::Level:
            if (facts.isMix)
                return facts.MixLevel();
            // In a level folder the clear rate splits the charts instead of the level. It counts
            // hundredths of a percent: 8595 gives 100 - (8595 + 5) / 100 = 14, so higher rates
            // come first.
            if (IsLevelFolder(folderId))
                return 100 - static_cast<std::int32_t>((facts.ClearRate() + 5) / 100);
            return gamedata::IsChartLevel(facts.Level()) ? facts.Level() : gamedata::kNoLevel;
        case SortType::ReleaseDate: {
            const auto date = static_cast<std::int32_t>(facts.ReleaseDate());
            // Drops the day: 20240315 becomes 20240300.
            return grouped ? date / 100 * 100 : date;
        }
        case SortType::ClearMark:
            return 5 - static_cast<std::int32_t>(facts.isMix ? facts.MixClear() : facts.BestClear());
        case SortType::ScoreGrade:
            return 10 - static_cast<std::int32_t>(facts.isMix ? facts.MixGrade() : facts.BestGrade());
        case SortType::ExScoreRate: return ExScoreKey(facts);
    }
    return kNoGroupKey;
}

std::string GetSortGroupLabel(const ChartSelection& chart, std::uint32_t sort, std::uint32_t folderId, bool grouped) {
    if (chart.musicId == gamedata::kParadiseMusicId ||
        (chart.musicId == gamedata::kGeneratedMusicId && !chart.HasMix()))
        return {};
    const ChartFacts facts = GetChartFacts(chart);
    if (facts.isMix)
        return sort < kSortCount ? MixLabel(facts, sort, grouped) : std::string();
    if (!facts.music || !facts.record || sort >= kSortCount)
        return {};
    switch (static_cast<SortType>(sort)) {
        case SortType::FolderOwn:
        case SortType::Title: {
            const unsigned char byte = FirstByte(facts.music->title_yomigana);
            return grouped ? GetKanaRowLabel(byte) : GetKanaLabel(byte);
        }
        case SortType::Artist: {
            const unsigned char byte = FirstByte(facts.music->artist_yomigana);
            return grouped ? GetKanaRowLabel(byte) : GetKanaLabel(byte);
        }
        case SortType::Level: {
            if (IsLevelFolder(folderId)) {
                const std::uint32_t rate = facts.ClearRate();
                // The translated format must keep exactly one %d, as it gets one argument.
                return rate == kFullClearRate
                           ? Label("CLEAR RATE 100%%")
                           : Label(gamedata::TranslateText("CLEAR RATE %d%%～"_sjis).data(), (rate + 5) / 100);
            }
            const int level = facts.Level();
            // Levels are stored from 0 and shown from 1; one out of range reads Lv.0.
            return Label("Lv.%d", gamedata::IsChartLevel(level) ? level + 1 : 0);
        }
        case SortType::ReleaseDate: return DateLabel(facts.ReleaseDate(), grouped);
        case SortType::ClearMark: return GetClearMarkLabel(facts.BestClear());
        case SortType::ScoreGrade: return GetGradeLabel(facts.BestGrade());
        case SortType::ExScoreRate: return ExScoreLabel(facts);
    }
    return {};
}

std::string GetKanaLabel(unsigned char firstByte) {
    const std::int32_t position = KanaPosition(firstByte);
    if (position == 0)
        return "etc.";
    return std::string(gamedata::TranslateText(kFullWidthKana.substr(static_cast<std::size_t>(position - 1) * 2, 2)));
}

std::string GetKanaRowLabel(unsigned char firstByte) {
    const KanaRow* row = FindKanaRow(firstByte);
    return row ? std::string(gamedata::TranslateText(row->label)) : "etc.";
}

std::string GetLeadCharacter(std::string_view text) {
    if (text.empty())
        return {};
    // A lead byte with nothing after it is returned alone rather than read past the end.
    const std::size_t size = IsShiftJisLeadByte(text.front()) && text.size() > 1 ? 2 : 1;
    return std::string(text.substr(0, size));
}

std::string GetClearMarkLabel(std::uint32_t clearMark) {
    return clearMark < std::size(kClearMarkLabels) ? kClearMarkLabels[clearMark] : "";
}

std::string GetGradeLabel(std::uint32_t grade) {
    return grade < std::size(kGradeLabels) ? kGradeLabels[grade] : "";
}

}  // namespace MusicSelect
