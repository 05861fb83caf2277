/*
 * Turns a mission's kind, parameter and text into one sentence for display. The kind selects a
 * template, the parameter becomes a name, a number or a title, and both are translated before one
 * is put into the other. Genre, contest and edition names come from the adventure table, the
 * others from constants, localized texts or the music list. If either half cannot be found, the
 * result is an empty string.
 */
#include <optional>

#include "gamedata/adventure/mission.h"
#include "gamedata/data_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "platform/property.h"
#include "platform/text/characters.h"
#include "platform/text/sjis.h"

namespace PawletAdventure {
namespace {

/// By kind.
constexpr std::string_view kConditions[] = {
    "",
    "楽曲を%sする"_sjis,
    "現在のベストスコア以上のスコアを出す(未プレーの楽曲は対象外)"_sjis,
    "スコアグレード%sでクリアする"_sjis,
    "NEAR %d 以下でクリアする"_sjis,
    "ERROR %d 以下でクリアする"_sjis,
    "%sをつけてプレーする"_sjis,
    "ジャンル「%s[f:12]」の楽曲をプレーする"_sjis,
    "マッチングする"_sjis,
    "エフェクトレーダーで%sの値が最も高い楽曲をプレーする"_sjis,
    "「%s」の楽曲をプレーする"_sjis,
    "バージョン「%s」の楽曲をプレーする"_sjis,
    "SKILL ANALYZERの課題曲をプレーする(SKILL LEVELフォルダより選曲可能)"_sjis,
    "EXTRACKを出現させる"_sjis,
    "楽曲プレー中に画面を回転させる"_sjis,
    "「%s」をプレーする"_sjis,
    "楽曲名に「%s」を含む楽曲をプレーする"_sjis,
    "アーティスト名に「%s」を含む楽曲をプレーする"_sjis,
    "曲中の最大BPMが「%d」以上の楽曲をプレーする"_sjis,
    "曲中の最小BPMが「%d」以下の楽曲をプレーする"_sjis,
    "曲中でBPMが変化する楽曲をプレーする"_sjis,
    "「初めての方へオススメ」フォルダの楽曲をプレーする"_sjis,
};

// Index 0 holds an empty name because the parameters for this table and the next two start at 1.
constexpr std::string_view kPlayResults[] = {
    "",
    "プレー"_sjis,
    "クリア"_sjis,
    "EXCESSIVE COMPLETE以上でクリア"_sjis,
    "ULTIMATE CHAIN以上でクリア"_sjis,
    "PERFECT ULTIMATE CHAINでクリア"_sjis,
};
constexpr std::string_view kGrades[] = {
    "",
    "D以上"_sjis,
    "C以上"_sjis,
    "B以上"_sjis,
    "A以上"_sjis,
    "A+以上"_sjis,
    "AA以上"_sjis,
    "AA+以上"_sjis,
    "AAA以上"_sjis,
    "AAA+以上"_sjis,
    "S",
};
constexpr std::string_view kOptions[] = {"", "RANDOM OPTION", "MIRROR OPTION", "RANDOM + MIRROR OPTION",
                                         "S-RANDOM OPTION"};
// Here the parameter starts at 0, which is NOTES.
constexpr std::string_view kRadarAxes[] = {"NOTES", "PEAK", "TSUMAMI", "TRICKY", "ONE-HAND", "HAND-TRIP"};

// These genres take their name from the localized texts, ahead of any name that the adventure
// table gives them.
constexpr std::pair<int, gamedata::TextId> kLocalizedGenres[] = {{2, gamedata::TextId::GenreFolkTales},
                                                                 {5, gamedata::TextId::GenreOriginal},
                                                                 {6, gamedata::TextId::GenrePopAndAnime},
                                                                 {7, gamedata::TextId::GenreSyntheticVoices}};

// The sizes set which ids can have a name: 0 to 7 for genres, 0 to 41 for contests, and up to the
// latest edition. A new id beyond them needs a larger size as well as a node in the table.
struct NameTables {
    std::vector<std::string> genres = std::vector<std::string>(8);
    std::vector<std::string> contests = std::vector<std::string>(42);
    std::vector<std::string> editions = std::vector<std::string>(gamedata::kLatestEdition + 1);
};

NameTables LoadNames() {
    const auto tree = CZelProperty::Load(kAdventureTablePath);
    const auto read = [&](std::string_view path, std::vector<std::string>& names) {
        for (platform::PropertyNode node : tree.All(path)) {
            // Ids beyond the vector are ignored and do not make it grow; when an id repeats, the
            // later name wins.
            if (const auto id = node.Get<std::uint32_t>("id@"); id < names.size())
                names[id] = node.GetText("name@");
        }
    };
    NameTables tables;
    read("adventure/genre", tables.genres);
    read("adventure/contest", tables.contests);
    read("adventure/edition", tables.editions);
    return tables;
}

gamedata::DataTable<NameTables> g_names(LoadNames);

template <class Table>
std::optional<std::string> At(const Table& table, int index) {
    // An index outside the table gives nothing, which suppresses the whole sentence, while an
    // empty entry is still a value and only leaves a gap in it.
    if (index < 0 || index >= std::ssize(table))
        return std::nullopt;
    return std::string(table[index]);
}

std::optional<std::string> GetGenreName(int genre) {
    for (const auto& [number, text] : kLocalizedGenres) {
        if (number == genre)
            return std::string(GetLocalizedText(text));
    }
    return At(g_names->genres, genre);
}

/// What the condition has in the place of its "%s" or "%d"; nothing when the parameter is out of range.
std::optional<std::string> DescribeParam(MissionKind kind, int param, std::string_view text) {
    using enum MissionKind;
    switch (kind) {
        case PlayResult: return At(kPlayResults, param);
        case ClearWithGrade: return At(kGrades, param);
        case PlayWithOption: return At(kOptions, param);
        case Genre: return GetGenreName(param);
        case StrongestRadarAxis: return At(kRadarAxes, param);
        case Contest: return At(g_names->contests, param);
        case Edition: return At(g_names->editions, param);
        case NearAtMost:
        case ErrorAtMost:
        case MaxBpmAtLeast:
        case MinBpmAtMost: return param < 0 ? std::nullopt : std::optional(std::to_string(param));
        case Music: {
            const MusicInfoEntry* music = FindMusic(param);
            return music ? std::optional(GetChartTitle(*music, gamedata::kChartNovice, true)) : std::nullopt;
        }
        // TitleContains and ArtistContains insert the mission's own text. Kinds whose template has
        // no placeholder never show this value, but it must exist, or MakeMissionText would return
        // an empty string.
        default: return std::string(text);
    }
}

}  // namespace

std::string MakeMissionText(MissionKind kind, int param, std::string_view text) {
    // The number of the kind is the index, so the templates must stay in the order of the enum.
    const std::optional<std::string> condition = At(kConditions, static_cast<int>(kind));
    const std::optional<std::string> argument = DescribeParam(kind, param, text);
    if (!condition || !argument)
        return {};
    const std::string translated(gamedata::TranslateText(*condition));
    // Turning %d into %s first lets one replacement serve both sorts of template. The argument
    // goes in last, so a %d inside a title stays as it is.
    return StrReplaceSjis(StrReplaceSjis(translated, "%d", "%s"), "%s",
                          std::string(gamedata::TranslateText(*argument)));
}

}  // namespace PawletAdventure
