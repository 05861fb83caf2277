#include "gamedata/text/translations.h"

#include <map>
#include <string>

#include "gamedata/data_table.h"
#include "gamedata/text/localized_text.h"
#include "platform/property.h"
#include "platform/text/code_page.h"

namespace {

constexpr std::string_view kTablePath = "/data/others/translations.xml";

/// By the Japanese text, in code page 932; English only, as the texts are drawn with the faces of that code page.
using Translations = std::map<std::string, std::string, std::less<>>;

Translations LoadTranslations() {
    Translations table;
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode node : tree.All("translations/text")) {
        std::string english;
        if (node.Read("en", english))
            table[ConvertCodePage(node.GetText("ja"), platform::CodePage::Utf8, platform::CodePage::ShiftJis)] =
                ConvertCodePage(english, platform::CodePage::Utf8, platform::CodePage::ShiftJis);
    }
    return table;
}

gamedata::DataTable<Translations> g_table(LoadTranslations);

}  // namespace

namespace gamedata {

std::string_view TranslateText(std::string_view japanese) {
    if (CurrentTextLanguage() == TextLanguage::Japanese)
        return japanese;
    const auto found = g_table->find(japanese);
    return found == g_table->end() ? japanese : std::string_view(found->second);
}

}  // namespace gamedata
