/*
 * Loads the game's texts in several languages, stores each in its language's code page behind a
 * font tag, and fills in their arguments. BuildLocalizedTextTable makes the table and keeps only
 * translations that take the same arguments as the Japanese text. GetLocalizedText looks a text
 * up, and FormatLocalizedText checks the given arguments against its directives before replacing
 * them one by one.
 */
#include "gamedata/text/localized_text.h"

#include <algorithm>
#include <map>

#include "gamedata/data_table.h"
#include "host/zel/log.h"
#include "platform/property.h"
#include "platform/region.h"
#include "platform/text/code_page.h"
#include "platform/worker_pool.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/localized_text.xml";

/// Japanese comes first: the others are checked against it.
constexpr struct {
    TextLanguage language;
    const char* node;
    platform::CodePage codePage;
    const char* fontTag;
} kLanguages[] = {
    {TextLanguage::Japanese, "ja", platform::CodePage::ShiftJis, "[f:12]"},
    {TextLanguage::English, "en", platform::CodePage::ShiftJis, "[f:12]"},
    {TextLanguage::Korean, "ko", platform::CodePage::Korean, "[f:14]"},
    {TextLanguage::SimplifiedChinese, "zh", platform::CodePage::SimplifiedChinese, "[f:9]"},
    {TextLanguage::TraditionalChinese, "zt", platform::CodePage::TraditionalChinese, "[f:8]"},
};

using LocalizedTextTable = std::map<gamedata::TextId, std::map<TextLanguage, std::string>>;

/// Where the next "%d" or "%s" is. Any other percent sign is plain text, and none is the second byte of a character.
std::size_t FindDirective(std::string_view text) {
    // npos is the largest value, so the minimum is the nearer of the two, or npos when neither is
    // there.
    return std::min(text.find("%d"), text.find("%s"));
}

/// The letters of a text's directives, as in "ds".
std::string ListDirectives(std::string_view text) {
    std::string letters;
    // A directive is two bytes long, so each round drops the text up to and including it. "%d of
    // %s" gives "ds", and "100%" gives nothing.
    for (std::size_t at; (at = FindDirective(text)) != text.npos; text.remove_prefix(at + 2))
        letters += text[at + 1];
    return letters;
}

LocalizedTextTable BuildLocalizedTextTable() {
    LocalizedTextTable table;
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode node : tree.All("texts/text")) {
        const auto id = node.Get<gamedata::TextId>("id@");
        const std::string directives = ListDirectives(node.GetText("ja"));
        for (const auto& language : kLanguages) {
            std::string text;
            if (!node.Read(language.node, text))
                continue;
            // Arguments are filled in by position, so the order counts as well: a translation with
            // "%s" before "%d" is left out where the Japanese has them the other way round.
            if (ListDirectives(text) != directives) {
                zel_log_warning("LocalizedText", "text %d takes other arguments in \"%s\".", static_cast<int>(id),
                                language.node);
                continue;
            }
            // The style is joined on before the conversion, so it follows the font tag in the
            // stored text.
            table[id][language.language] = DecorateText(node.GetText("style@") + text, language.language);
        }
    }
    return table;
}

gamedata::DataTable<LocalizedTextTable> g_table(BuildLocalizedTextTable);

}  // namespace

void ReadLocalizedTextsAhead() {
    // The dereference is there only for its effect on the table; its result is dropped.
    GetBackgroundWorkerPool().Post([] { *g_table; });
}

std::string DecorateText(std::string_view utf8, TextLanguage language) {
    const auto found = std::ranges::find_if(kLanguages, [&](const auto& entry) { return entry.language == language; });
    // A language that is not in the list is treated as Japanese, with its font tag and code page.
    const auto& chosen = found != std::end(kLanguages) ? *found : kLanguages[0];
    return chosen.fontTag + ConvertCodePage(utf8, platform::CodePage::Utf8, chosen.codePage);
}

TextLanguage CurrentTextLanguage() {
    switch (GetRegionCode()) {
        case platform::RegionCode::J: return TextLanguage::Japanese;
        case platform::RegionCode::K: return TextLanguage::Korean;
        // Any region but J and K reads English; the two Chinese languages are had only by asking
        // for them by name.
        default: return TextLanguage::English;
    }
}

const char* GetLocalizedText(gamedata::TextId id, TextLanguage language) {
    const auto entry = g_table->find(id);
    if (entry == g_table->end())
        return "";
    const auto& texts = entry->second;
    const auto text = texts.find(language);
    // An id enters the table only together with a text, so there is a first one to fall back on.
    // First means lowest in the order of TextLanguage. The pointer leads into the table and is not
    // the caller's to free.
    return (text == texts.end() ? texts.begin() : text)->second.c_str();
}

namespace gamedata {

std::string FormatLocalizedText(TextId id, std::initializer_list<TextArgument> arguments) {
    std::string_view format = GetLocalizedText(id);
    std::string given;
    for (const TextArgument& argument : arguments)
        given += std::holds_alternative<int>(argument) ? 'd' : 's';
    // The kinds must match in number and order. Otherwise the text goes back with its directives
    // still in it, and the loop below can rely on finding one for each argument.
    if (given != ListDirectives(format)) {
        zel_log_warning("LocalizedText", "text %d does not take the arguments \"%s\".", static_cast<int>(id),
                        given.c_str());
        return std::string(format);
    }

    std::string text;
    for (const TextArgument& argument : arguments) {
        const std::size_t at = FindDirective(format);
        text += format.substr(0, at);
        const int* number = std::get_if<int>(&argument);
        // "%d of %s" with 3 and "A" becomes "3 of A". An inserted string is not searched again, so
        // a "%d" inside it stays, and it is not converted, so it must already be in the text's
        // code page.
        text += number ? std::to_string(*number) : std::string(std::get<std::string_view>(argument));
        format.remove_prefix(at + 2);
    }
    return text.append(format);
}

}  // namespace gamedata
