/*
 * Fills the appeal-card font with the glyphs of the catalogue's messages on the first preload,
 * then hands out the shared set.
 */
#include "ui/profile/appeal_card_font.h"

#include <string>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/registry.h"
#include "qz2d/text/font_ex.h"

namespace {

constexpr const char* kLogCategory = "GetAcmFont";
constexpr std::string_view kMessageStyle = "[ds:0][dsc:373737][sz:16][p:-1][c:ffffff]";
constexpr std::size_t kMostLaidOutBytes = 1024;

/// All messages of a card behind the style, as one text of at most 1024 bytes.
std::string JoinMessages(const AppealCardInfo& card) {
    std::string text(kMessageStyle);
    for (int message = 0; message < AppealCardInfo::kMessageCount; ++message)
        text += card.GetShownMessage(static_cast<std::size_t>(message));
    // The style prefix counts towards the limit, so the messages themselves get less than 1024
    // bytes.
    if (text.size() > kMostLaidOutBytes)
        text.resize(kMostLaidOutBytes);
    return text;
}

void LayOutCatalogueMessages(FontSet& set) {
    const auto* catalogue = gamedata::FindGameData<CAppealCardInfoGameData>();
    // Without a catalogue nothing is laid out, yet the caller still gets the font.
    if (!catalogue)
        return;
    for (const AppealCardInfo& listed : catalogue->GetDefaultList()) {
        // The entry found by id takes precedence; the default list's own entry is used when there
        // is none.
        const AppealCardInfo* card = catalogue->FindCard(listed.id);
        set.LayoutText(JoinMessages(card ? *card : listed));
    }
}

}  // namespace

FontSet& GetAcmFont() {
    // A null result means there is no preload to do, and the layout is skipped.
    if (FontSet* fresh = AppealCardFontUtility::BeginPreload())
        LayOutCatalogueMessages(*fresh);
    FontSet& set = AppealCardFontUtility::GetFont();
    set.LogUsage(kLogCategory, "AppealCardMessage Font ");
    return set;
}
