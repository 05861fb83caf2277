/*
 * Draws appeal cards from a weighted, shuffled pool and answers questions about the station's
 * generators. Each card's weight, rarity and generators come from the service's settings text if
 * that names the card, and from the card's own data otherwise. The pool has to be built and the
 * collection counts refreshed before drawing, because the number of attempts is taken from those
 * counts. RefreshAppealCardDrawCounts does both, as it builds the pool itself when there is none
 * yet.
 */
#include "gamedata/progress/appeal_card_draw.h"

#include <algorithm>
#include <utility>

#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/player/player_items.h"
#include "gamedata/registry.h"
#include "gamedata/rules/appeal_cards.h"
#include "gamedata/service/extend_game_data.h"
#include "host/ulm/system.h"
#include "host/zel/hash.h"
#include "host/zel/time.h"
#include "platform/config.h"
#include "platform/math/numbers.h"
#include "platform/math/random.h"

namespace {

constexpr int kExtendTypeStation = 2;
constexpr int kDrawSettingKind = 1;
constexpr int kGeneratorCount = 5;
// Indexed by the station's kind. The last two are crossed: kind 3 is generator 5 and kind 4 is
// generator 4.
constexpr int kStationGenerators[] = {1, 2, 3, 5, 4};
constexpr int kPickupGenerator = 4;

constexpr std::uint32_t kWeightByRarity[] = {0, 0, 0, 1, 1, 10, 10};
constexpr std::uint32_t kUniqueRarity = 6;  ///< Never drawn twice for a player.
constexpr std::uint32_t kDefaultWeight = 10;
// Bounds the pool, in which a card takes as many places as its weight.
constexpr std::uint32_t kHeaviestWeight = 10000;
constexpr int kMostDrawn = 64;
constexpr std::uint32_t kAttemptsPerCard = 10;
constexpr int kDayStartSeconds = 3600;

// Generator 1 is the lowest bit, so bits of 5 mean generators 1 and 3. The generator must be at
// least 1, or the shift would be negative.
constexpr bool HasGenerator(std::uint32_t bits, int generator) {
    return (bits >> (generator - 1) & 1) != 0;
}

const AppealCardInfo* FindCard(int cardId) {
    return gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId);
}

std::vector<const ExtendEntry*> DrawSettings() {
    std::vector<const ExtendEntry*> settings;
    for (const ExtendEntry& entry : gamedata::GameData<CExtendGameData>().GetEntries(kExtendTypeStation)) {
        if (entry.param_num_1 == kDrawSettingKind)
            settings.push_back(&entry);
    }
    return settings;
}

std::uint16_t SettingsChecksum() {
    std::uint16_t checksum = 0;
    for (const ExtendEntry* setting : DrawSettings())
        checksum = zel_crc16(checksum, zel::AsBytes(setting->param_str_2));
    return checksum;
}

/// Calls `visit(number, mark)` for each character that is no digit, and for the end, until it answers true.
bool AnyMark(std::string_view text, auto visit) {
    std::optional<std::uint32_t> number;
    for (const char c : text) {
        // The cap before the multiplication keeps an overlong run of digits within 32 bits: the
        // largest result is 1,000,000,009.
        if (c >= '0' && c <= '9')
            number = std::min(number.value_or(0), 100'000'000u) * 10 + (c - '0');
        else if (visit(std::exchange(number, std::nullopt), c))
            return true;
    }
    return visit(number, '\0');
}

// Reads the text from left to right. A number before ':', '/' or '@' sets the weight, rarity or
// generator bits for the cards that follow; one before '-' opens a range, and any other mark
// closes a card number or range. In "50:6/3@101-120,130" cards 101 to 120 and 130 get weight 50,
// rarity 6 and bits 3. The scan stops at the first mention of the card, so later values do not
// reach it.
std::optional<gamedata::AppealCardDrawSetting> FindInText(std::string_view text, const AppealCardInfo& card) {
    gamedata::AppealCardDrawSetting setting{kDefaultWeight, card.rarity, card.generatorNo};
    std::optional<std::uint32_t> rangeStart;
    const bool named = AnyMark(text, [&](std::optional<std::uint32_t> number, char mark) {
        if (!number)
            return false;
        switch (mark) {
            case ':': setting.weight = std::min(*number, kHeaviestWeight); return false;
            case '/': setting.rarity = *number; return false;
            case '@': setting.generatorBits = *number; return false;
            case '-': rangeStart = number; return false;
        }
        const std::uint32_t first = std::exchange(rangeStart, std::nullopt).value_or(*number);
        return *number == card.id || (first <= card.id && card.id <= *number);
    });
    return named ? std::optional(setting) : std::nullopt;
}

gamedata::AppealCardDrawSetting EffectiveSetting(const AppealCardInfo& card) {
    // Rarities above 6 are weighed like 6, which keeps the index inside the table.
    const std::uint32_t weight = kWeightByRarity[std::min<std::uint32_t>(card.rarity, kUniqueRarity)];
    return FindAppealCardDrawSetting(card.id).value_or(
        gamedata::AppealCardDrawSetting{weight, card.rarity, card.generatorNo});
}

bool IsOwned(int cardId) {
    return gamedata::GetPlayerItems().IsItemOwned(gamedata::ItemType::AppealCard, cardId, true);
}

bool IsInGenerator(const AppealCardInfo& card, int generator) {
    const gamedata::AppealCardDrawSetting setting = EffectiveSetting(card);
    // Rarity 0 keeps a card out of every generator, and a distribution date in the future holds it
    // back until that day.
    return setting.rarity != 0 && HasGenerator(setting.generatorBits, generator) &&
           card.distributionDate <= GetCurrentDateNumber();
}

const std::vector<AppealCardInfo>& AllCards() {
    return gamedata::GameData<CAppealCardInfoGameData>().GetDefaultList();
}

}  // namespace

std::uint32_t GetCurrentDateNumber() {
    if (const int forced = GetApplicationConfig().GetInt("[DATE]"); forced != 0)
        return forced;
    const ZelDate date = zel_time_to_date(ulm_time_get_clock() - kDayStartSeconds);
    // The date structure counts years from 1900 and months from 0. With the year in the highest
    // digits, later days are larger numbers, so dates compare as plain integers.
    return (date.year + 1900) * 10000 + (date.month + 1) * 100 + date.day;
}

std::optional<gamedata::AppealCardDrawSetting> FindAppealCardDrawSetting(int cardId) {
    const AppealCardInfo* card = FindCard(cardId);
    if (!card)
        return std::nullopt;
    // The first text that names the card decides, in the order of the entries and then of their
    // four texts.
    for (const ExtendEntry* entry : DrawSettings()) {
        for (const std::string* text :
             {&entry->param_str_2, &entry->param_str_3, &entry->param_str_4, &entry->param_str_5}) {
            if (const auto setting = FindInText(*text, *card))
                return setting;
        }
    }
    return std::nullopt;
}

std::uint32_t GetAppealCardDrawWeight(int cardId) {
    const AppealCardInfo* card = FindCard(cardId);
    return card ? EffectiveSetting(*card).weight : 0;
}

bool HasPickupMarker(std::string_view text) {
    return AnyMark(text, [](std::optional<std::uint32_t> number, char mark) {
        // A bare '@' counts as a marker too. With a number, the bit of generator 4 must be set:
        // "8@" passes and "3@" does not.
        return mark == '@' && (!number || HasGenerator(*number, kPickupGenerator));
    });
}

bool HasPickupAppealCard(int kind) {
    const int generator = GetStationDrawCatalogId(kind);
    return generator > 0 && std::ranges::any_of(AllCards(), [&](const AppealCardInfo& card) {
               // Cards that the settings do not name are ignored here, even if their own data puts
               // them in the generator.
               const auto setting = FindAppealCardDrawSetting(card.id);
               return setting && HasGenerator(setting->generatorBits, generator);
           });
}

// Also true for an id without a card and for a card whose distribution date has not come.
bool IsAppealCardUnowned(int cardId) {
    const AppealCardInfo* card = FindCard(cardId);
    return !card || card->distributionDate > GetCurrentDateNumber() || !IsOwned(cardId);
}

int GetStationDrawCatalogId(int kind) {
    return kind >= 0 && kind < kGeneratorCount ? kStationGenerators[kind] : -1;
}

std::uint32_t GetStationDrawPrice(int kind) {
    // An unknown kind gives -1, which max raises to 1, so it is priced like kind 0.
    const int id = std::max(GetStationDrawCatalogId(kind), kStationGenerators[0]);
    const CatalogEntry* entry = gamedata::GameData<CCatalogInfoGameData>().FindEntry(gamedata::kStationCatalogType, id);
    return entry ? entry->discountedPrice : 0;
}

namespace gamedata {

void AppealCardDraw::BuildAppealCardDrawPool() {
    m_pool.clear();
    // A weight of 0 inserts nothing, so such a card cannot be drawn.
    for (const AppealCardInfo& card : AllCards())
        m_pool.insert(m_pool.end(), GetAppealCardDrawWeight(card.id), card.id);
    for (int& card : m_pool)
        std::swap(card, GetRandomEngine().Pick(m_pool));
    m_cursor = 0;
    m_checksum = SettingsChecksum();
}

void AppealCardDraw::RefreshAppealCardDrawCounts() {
    // The checksum is empty until the first build and then differs from any value, so the first
    // refresh always builds the pool.
    if (m_checksum != SettingsChecksum())
        BuildAppealCardDrawPool();
    AppealCardCollectionCounts& counts = GetAppealCardCollectionCounts() = {};
    for (const AppealCardInfo& listed : AllCards()) {
        for (int generator = 1; generator <= kGeneratorCount; ++generator) {
            if (!IsInGenerator(*FindCard(listed.id), generator))
                continue;
            // Place 0 is the sum over the generators: a card in two of them counts twice there and
            // once in each of their own places.
            for (const int place : {0, generator}) {
                ++counts.released[place];
                counts.owned[place] += IsOwned(listed.id);
            }
        }
    }
}

std::optional<int> AppealCardDraw::DrawOne(int generator) {
    if (generator == 0 || m_pool.empty())
        return kDefaultAppealCardId;
    // Goes round the pool once at most. The cursor stays where it stopped, so the next draw
    // carries on through the shuffled order instead of starting again. No result means that no
    // card in the pool fits the generator.
    for (std::size_t step = 0; step < m_pool.size(); ++step) {
        m_cursor = (m_cursor + 1) % m_pool.size();
        const AppealCardInfo* card = FindCard(m_pool[m_cursor]);
        if (card && IsInGenerator(*card, generator) &&
            !(EffectiveSetting(*card).rarity == kUniqueRarity && IsOwned(card->id)))
            return card->id;
    }
    return std::nullopt;
}

// Tries again while a card repeats an earlier slot, up to ten times the number of released cards.
// With 3 released cards there are 30 attempts, so a fourth slot uses them all and keeps a repeat.
// An unknown generator, or counts of 0, give no attempts and leave the slots at 0.
void AppealCardDraw::DrawAppealCards(int generator, int count, bool single) {
    const bool isKnown = generator >= 0 && generator <= kGeneratorCount;
    const std::uint32_t attempts = isKnown ? GetAppealCardCollectionCounts().released[generator] * kAttemptsPerCard : 0;
    m_generator = generator;
    m_drawn.assign(std::clamp(count, 0, kMostDrawn), 0);
    for (auto slot = m_drawn.begin(); slot != m_drawn.end(); ++slot) {
        for (std::uint32_t attempt = 0; attempt < attempts; ++attempt) {
            const std::optional<int> card = DrawOne(generator);
            *slot = card.value_or(*slot);
            // The search ends before the current slot, which already holds the new card and would
            // otherwise match itself.
            if (!card || single || std::find(m_drawn.begin(), slot, *card) == slot)
                break;
        }
    }
}

int AppealCardDraw::GetDrawnAppealCard(int index) const {
    const auto count = static_cast<int>(m_drawn.size());
    // Before any draw the answer is 0, and WrapIndex is not called with a count of 0.
    return count == 0 ? 0 : m_drawn[WrapIndex(index, count)];
}

AppealCardDraw& GetAppealCardDraw() {
    static AppealCardDraw draw;
    return draw;
}

}  // namespace gamedata
