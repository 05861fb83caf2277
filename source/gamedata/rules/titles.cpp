#include "gamedata/rules/titles.h"

#include <algorithm>
#include <limits>

#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/data_table.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/localized_text.h"
#include "gamedata/text/translations.h"
#include "host/zel/log.h"
#include "host/zel/property.h"
#include "platform/text/code_page.h"
#include "platform/text/markup.h"

namespace {

constexpr int kExtendTypeTitleParts = 15;
/// The numbered flag of a title that has been given is its id plus this.
constexpr int kFirstTitleFlag = 100000;
/// The highest id whose flag is still a number.
constexpr int kLastTitleId = std::numeric_limits<int>::max() - kFirstTitleFlag;
constexpr char kTitleTablePath[] = "/data/others/akaname_unlock.xml";
constexpr char kLogCategory[] = "TitleTable";

std::vector<gamedata::TitleDefinition> LoadTitles() {
    std::vector<gamedata::TitleDefinition> titles;
    const ZelTree tree = zel_property_read_file(kTitleTablePath);
    for (const ZelNode* node : zel::FindAll(tree.get(), "akaname_unlock/title")) {
        // Below 0 its flag would be another's, past the last it would be no number.
        const int id = zel::ReadOr(node, "id@", 0);
        if (id < 0 || id > kLastTitleId) {
            zel_log_warning(kLogCategory, "%s: title %d is outside 0 to %d; it is left out", kTitleTablePath, id,
                            kLastTitleId);
            continue;
        }
        gamedata::TitleDefinition& title = titles.emplace_back();
        title.titleId = id;
        title.condition.kind = zel::ReadOr(node, "kind@", ConditionKind::Never);
        zel::ReadArray(node, "params@", std::span(title.condition.params));
        zel::ReadArray(node, "parts@", std::span(title.parts));
    }
    return titles;
}

gamedata::DataTable<std::vector<gamedata::TitleDefinition>> g_titles(LoadTitles);

const std::string& KoreanTag() {
    static const std::string tag = DecorateText("", TextLanguage::Korean);
    return tag;
}

/// A word that the service sends, as the region draws it. In Korea that is the Korean face, as for the Korean words of
/// the parts' table: the word's Korean translation where the translations table has one, else the word itself where
/// the Korean code page holds every character of it; a word that it cannot hold keeps its own face.
std::string WordInRegionsFont(const std::string& word) {
    if (CurrentTextLanguage() != TextLanguage::Korean)
        return word;
    const std::string_view translated = gamedata::TranslateText(word);
    if (translated.starts_with(KoreanTag()))
        return std::string(translated);
    const std::string utf8 = platform::SjisToUtf8(translated);
    std::string korean = DecorateText(utf8, TextLanguage::Korean);
    const bool held = ConvertCodePage(std::string_view(korean).substr(KoreanTag().size()), platform::CodePage::Korean,
                                      platform::CodePage::Utf8) == utf8;
    return held ? korean : std::string(translated);
}

}  // namespace

gamedata::TitleParts GetPlayerTitleParts() {
    gamedata::TitleParts parts;
    for (int n = 0; n < gamedata::Param::TitlePart.count; ++n)
        parts[n] = std::max(gamedata::GetPlayerParam(gamedata::Param::TitlePart[n]), 0);
    if (parts[0] == 0)
        parts[0] = gamedata::kDefaultAkaNamePartId;
    return parts;
}

namespace {

/// Joins the words of the parts. A word of code page 932 that follows a Korean one goes back to that code page's font.
std::string JoinWords(const gamedata::TitleParts& parts, bool escaped) {
    const std::string& koreanTag = KoreanTag();
    static const std::string ownTag = DecorateText("", TextLanguage::English);
    std::string title;
    bool afterKorean = false;
    for (const int part : parts) {
        const std::string& word = gamedata::GameData<CAkaNameGameData>().GetWord(part);
        if (word.empty())
            continue;
        const bool korean = word.starts_with(koreanTag);
        if (!korean && afterKorean)
            title += ownTag;
        afterKorean = korean;
        if (!escaped)
            title += word;
        else if (korean)
            title += koreanTag + platform::EscapeMarkup(std::string_view(word).substr(koreanTag.size()),
                                                        platform::CodePage::Korean);
        else
            title += platform::EscapeMarkup(word);
    }
    return title;
}

}  // namespace

std::string BuildTitle(const gamedata::TitleParts& parts) {
    return JoinWords(parts, false);
}

std::string BuildTitleMarkup(const gamedata::TitleParts& parts) {
    return JoinWords(parts, true);
}

void ApplyExtendTitleParts() {
    auto& words = gamedata::GameData<CAkaNameGameData>();
    words.Reset();
    const auto add = [&](int partId, const std::string& word) {
        if (partId > 0)
            words.SetWord(partId, WordInRegionsFont(word));
    };
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeTitleParts)) {
        add(entry.param_num_1, entry.param_str_1);
        add(entry.param_num_2, entry.param_str_2);
        add(entry.param_num_3, entry.param_str_3);
        add(entry.param_num_4, entry.param_str_4);
        add(entry.param_num_5, entry.param_str_5);
    }
}

std::span<const gamedata::TitleDefinition> GetTitleDefinitions() {
    return *g_titles;
}

namespace gamedata {

bool IsTitleGiven(const gamedata::TitleDefinition& title) {
    return gamedata::IsPlayerParamBitSet(kFirstTitleFlag + title.titleId);
}

}  // namespace gamedata
