/*
 * Decides which play modes are offered and condenses each one into the data its panel shows.
 * BuildModeList sets the order, BuildModePanel collects the prices of a mode's payment kinds and
 * derives the panel's state from them, and the remaining functions turn a finished panel into
 * picture names and price texts. Nothing is kept between calls: event switches, credit state and
 * player info are read afresh, so a panel is a snapshot that goes stale when they change.
 */
#include "scene/card_entry/mode_select/mode_panels.h"

#include <algorithm>

#include "gamedata/player/player_info.h"
#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/translations.h"
#include "network/service/library_calls.h"
#include "platform/config.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "ui/pay/pay_kinds.h"
#include "ui/pay/vorlix_messages.h"

namespace {

struct ModeLook {
    gamedata::GameMode mode;
    const char* letter;
};

// Searched by mode and not by position, so the rows may stand in any order. A mode without a row
// keeps the panel's empty letter and so gets no pictures.
constexpr ModeLook kLooks[] = {
    {gamedata::GameMode::Normal, "a"},
    {gamedata::GameMode::Friend, "b"},
    {gamedata::GameMode::SkillAnalyzer, "f"},
    {gamedata::GameMode::Blaster, "e"},
    {gamedata::GameMode::ZudorizidiRuzurazo, "c"},
    {gamedata::GameMode::PremiumTime, "g"},
    {gamedata::GameMode::MegamixBattle, "d"},
    {gamedata::GameMode::ArenaBattle, "h"},
    {gamedata::GameMode::SingleBattle, "i"},
};

// Calling an empty std::function throws, so an absent callback is caught first and answers false.
bool Ask(const auto& question, auto argument) {
    return question && question(argument);
}

// Stricter than the list: Blaster and SkillAnalyzer are listed whatever their switches say and
// only become Unavailable here. Megamix needs both its switch and the generator's flag; Normal and
// Friend fall to the default.
bool IsAvailable(gamedata::GameMode mode, const scene::ModeAvailability& availability) {
    switch (mode) {
        case gamedata::GameMode::SkillAnalyzer: return IsEventEnabled(EventSwitchId::SKILL_ANALYZER_ABLE);
        case gamedata::GameMode::Blaster: return IsEventEnabled(EventSwitchId::BLASTER_ABLE);
        case gamedata::GameMode::ZudorizidiRuzurazo:
            return Ask(availability.isGeneratorReady, scene::kGeneratedPlaysReady);
        case gamedata::GameMode::PremiumTime: return IsEventEnabled(EventSwitchId::PREMIUM_TIME_ENABLE);
        case gamedata::GameMode::MegamixBattle:
            return IsEventEnabled(EventSwitchId::MEGAMIX_ENABLE) &&
                   Ask(availability.isGeneratorReady, scene::kMegamixReady);
        case gamedata::GameMode::ArenaBattle: return IsEventEnabled(EventSwitchId::ARENA_ENABLE);
        case gamedata::GameMode::SingleBattle: return IsEventEnabled(EventSwitchId::SINGLE_BATTLE_ENABLE);
        default: return true;
    }
}

}  // namespace

namespace scene {

std::vector<gamedata::GameMode> BuildModeList() {
    std::vector<gamedata::GameMode> modes{gamedata::GameMode::Normal, gamedata::GameMode::Friend};
    if (IsAppModeWLK()) {
        if (IsEventEnabled(EventSwitchId::MEGAMIX_ENABLE))
            modes.push_back(gamedata::GameMode::MegamixBattle);
        if (IsEventEnabled(EventSwitchId::ARENA_ENABLE))
            modes.push_back(gamedata::GameMode::ArenaBattle);
        if (IsEventEnabled(EventSwitchId::SINGLE_BATTLE_ENABLE))
            modes.push_back(gamedata::GameMode::SingleBattle);
    }
    modes.push_back(gamedata::GameMode::Blaster);
    modes.push_back(gamedata::GameMode::SkillAnalyzer);
    if (IsEventEnabled(EventSwitchId::PREMIUM_TIME_ENABLE))
        modes.push_back(gamedata::GameMode::PremiumTime);
    return modes;
}

ModePanel BuildModePanel(gamedata::GameMode mode, const ModeAvailability& availability) {
    ModePanel panel;
    panel.mode = mode;
    const auto look = std::ranges::find(kLooks, mode, &ModeLook::mode);
    if (look != std::end(kLooks))
        panel.letter = look->letter;

    bool hasCredit = false;
    bool hasVorlix = false;
    // Both ranges start inverted, so the first price sets both ends: credit prices 1 and 3 turn
    // 9999 and -1 into 1 and 3. Without a price the maximum stays -1, which FormatPriceRange takes
    // as no text.
    for (const PayKind kind : GetPaymentKinds(mode, GetRegionCode(), true)) {
        if (kind == PayKinds::kNone)
            continue;
        const ui::PayKindPrice price = GetPayKindPrice(kind);
        const auto value = static_cast<std::int32_t>(price.price);
        if (price.payClass == PayClass::Credit) {
            hasCredit = true;
            panel.minCredit = std::min(panel.minCredit, value);
            panel.maxCredit = std::max(panel.maxCredit, value);
        } else if (price.payClass == PayClass::Vorlix) {
            hasVorlix = true;
            panel.minVorlix = std::min(panel.minVorlix, value);
            panel.maxVorlix = std::max(panel.maxVorlix, value);
        }
    }

    // The first match wins. A credit price makes the panel selectable before free play or the card
    // is looked at, while a mode with only vorlix prices gets as far as the last branch and is
    // selectable there only for a player with a card.
    if (!IsAvailable(mode, availability))
        panel.state = ModePanelState::Unavailable;
    else if (hasCredit)
        panel.state = ModePanelState::Selectable;
    else if (IsNonStandardOperation())
        panel.state = ModePanelState::FreePlay;
    else if (gamedata::GetCreditState().freeFirstPlayActive)
        panel.state = ModePanelState::FreeFirstPlay;
    else if (!gamedata::GetPlayerInfo().hasCard)
        panel.state = ModePanelState::Unavailable;
    else
        panel.state = hasVorlix ? ModePanelState::Selectable : ModePanelState::NoOption;
    panel.opponentsWaiting = Ask(availability.areOpponentsWaiting, mode);
    return panel;
}

std::string GetModeTitlePicture(const ModePanel& panel, PanelSize size) {
    if (!*panel.letter)
        return {};
    return FormatString(size == PanelSize::Small ? "6_panel_s_title01%s" : "6_panel_title01%s", panel.letter);
}

// The number differs with the size as well as the prefix: letter "a" gives "6_panel_s_text01a"
// small and "6_panel_text02a" large.
std::string GetModeTextPicture(const ModePanel& panel, PanelSize size) {
    if (!*panel.letter)
        return {};
    return FormatString(size == PanelSize::Small ? "6_panel_s_text01%s" : "6_panel_text02%s", panel.letter);
}

// Low 1 and high 1 give "1 CREDIT(S)" behind the style markup; 1 and 3 give both numbers joined by
// the wave dash.
std::string FormatPriceRange(std::int32_t low, std::int32_t high, bool vorlix, const char* style) {
    if (high < 0 || low > high)
        return {};
    const std::string unit = vorlix ? FormatString(" %s", CoinConsumeComponents::GetVorlixUnit()) : " CREDIT(S)";
    if (low == high)
        return FormatString("%s%d%s", style, low, unit.c_str());
    // The translated text is itself the format string, so a translation has to keep the four
    // conversions in this order: string, number, number, string.
    return FormatString(gamedata::TranslateText("%s%d～%d%s"_sjis).data(), style, low, high, unit.c_str());
}

}  // namespace scene
