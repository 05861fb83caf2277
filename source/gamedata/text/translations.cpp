#include "gamedata/text/translations.h"

#include <map>
#include <string>

#include "gamedata/data_table.h"
#include "gamedata/text/localized_text.h"
#include "platform/property.h"
#include "platform/text/code_page.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/translations.xml";

/// By the Japanese text, in code page 932: the English in that code page too, as it is drawn with the faces of that
/// code page, and the Korean, where there is one, ready to draw with its own font.
struct Translation {
    std::string english;
    std::string korean;
};
using Translations = std::map<std::string, Translation, std::less<>>;

Translations LoadTranslations() {
    Translations table;
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode node : tree.All("translations/text")) {
        std::string english, korean;
        if (!node.Read("en", english))
            continue;
        Translation& translation =
            table[ConvertCodePage(node.GetText("ja"), platform::CodePage::Utf8, platform::CodePage::ShiftJis)];
        translation.english = ConvertCodePage(english, platform::CodePage::Utf8, platform::CodePage::ShiftJis);
        if (node.Read("ko", korean))
            translation.korean = DecorateText(korean, TextLanguage::Korean);
    }
    return table;
}

gamedata::DataTable<Translations> g_table(LoadTranslations);

}  // namespace

namespace gamedata {

std::string_view TranslateText(std::string_view japanese) {
    const TextLanguage language = CurrentTextLanguage();
    if (language == TextLanguage::Japanese)
        return japanese;
    const auto found = g_table->find(japanese);
    if (found == g_table->end())
        return japanese;
    const Translation& translation = found->second;
    return language == TextLanguage::Korean && !translation.korean.empty() ? translation.korean : translation.english;
}

}  // namespace gamedata
