// How a generator is built from the texts of its definition.

#include <algorithm>
#include <charconv>
#include <numeric>
#include <optional>

#include "gamedata/catalog/zedizoz_card_table.h"
#include "gamedata/generator/generator_type_info.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "platform/text/characters.h"
#include "platform/text/strings.h"

namespace {

constexpr int kGeneratorIdCount = 256;
constexpr std::size_t kMaxNameBytes = 1022;
constexpr std::size_t kMaxPlainNameBytes = 254;
constexpr std::size_t kMaxWordBytes = 126;
constexpr int kDefaultWeight = 100;
/// Far above any real value, and low enough that no sum or product overflows.
constexpr int kMaxWeightOrRate = 1'000'000;
/// An item's value masks this many cards.
constexpr int kMaskedCardCount = 30;
constexpr std::uint64_t kPercent = 100;

using Shares = GeneratorTypeInfo::PerRarity<std::uint64_t>;

// Each Take removes what it read from the front of the text.

bool Take(std::string_view& text, std::string_view prefix) {
    if (!text.starts_with(prefix))
        return false;
    text.remove_prefix(prefix.size());
    return true;
}

void SkipSpaces(std::string_view& text) {
    while (Take(text, " ")) {
    }
}

std::optional<int> TakeNumber(std::string_view& text) {
    SkipSpaces(text);
    int number = 0;
    // A minus sign is read but a plus is not. A value too large for int fails like a text without
    // a number.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc())
        return std::nullopt;
    text.remove_prefix(end - text.data());
    return number;
}

std::optional<int> TakeWeightOrRate(std::string_view& text) {
    const std::optional<int> number = TakeNumber(text);
    return number && *number >= 0 && *number <= kMaxWeightOrRate ? number : std::nullopt;
}

std::string TakeWord(std::string_view& text) {
    SkipSpaces(text);
    const std::string_view word = text.substr(0, text.find_first_of(" \t\r\n"));
    text.remove_prefix(word.size());
    return std::string(platform::CutToBytes(word, kMaxWordBytes));
}

/// An option's letter and the separator after it.
bool TakeOption(std::string_view& text, char letter) {
    // The separator itself is not looked at: b:x and b=x both leave x.
    if (text.size() < 2 || text.front() != letter)
        return false;
    text.remove_prefix(2);
    return true;
}

std::string RemovePictures(std::string_view name) {
    std::string plain;
    while (true) {
        // The search goes by Shift-JIS character, since the second byte of one can equal [ or ].
        // In A[img:x]B the tag begins at 1 and its ] is 6 further on, so 1 + 6 + 1 = 8 bytes go
        // and AB remains. A tag that is not closed stays as text.
        const std::size_t begin = platform::FindSjis(name, "[img:");
        const std::size_t length = begin == name.npos ? name.npos : platform::FindSjis(name.substr(begin), "]");
        if (length == name.npos)
            return plain.append(name);
        plain.append(name.substr(0, begin));
        name.remove_prefix(begin + length + 1);
    }
}

std::uint64_t Sum(const Shares& shares) {
    return std::accumulate(shares.begin(), shares.end(), std::uint64_t{0});
}

/// The first share makes up the difference to certainty, as far as it can.
void RoundOff(Shares& shares) {
    const auto first = std::ranges::find_if(shares, [](std::uint64_t share) { return share != 0; });
    if (first == shares.end())
        return;
    // The others are capped at certainty, or the unsigned difference would wrap; at the cap the
    // first share becomes 0.
    const std::uint64_t others = Sum(shares) - *first;
    *first = GeneratorTypeInfo::kCertainty - std::min<std::uint64_t>(others, GeneratorTypeInfo::kCertainty);
}

}  // namespace

GeneratorTypeInfo::GeneratorTypeInfo(const gamedata::GeneratorDefinition& definition) {
    // Parse fills fields as it goes, so a failure partway has to put the whole object back to its
    // defaults.
    if (!Parse(definition))
        *this = {};
}

bool GeneratorTypeInfo::Parse(const gamedata::GeneratorDefinition& definition) {
    if (definition.id >= kGeneratorIdCount)
        return false;
    id = definition.id;
    drawMode = definition.drawMode;
    kind = definition.kind;
    ticketItem = definition.ticketItem;
    releaseTime = definition.releaseTime;
    name = platform::CutToBytes(definition.name, kMaxNameBytes);
    plainName = std::string(platform::CutToBytes(RemovePictures(name), kMaxPlainNameBytes));
    frame = platform::CutToBytes(definition.frame, kMaxWordBytes);

    for (const std::string& word : SplitSearchWords(definition.cards)) {
        if (!ParseCardWord(word))
            return false;
    }
    // Options come after the cards, since they can remove some, and before the probabilities,
    // which count the cards left. An option that cannot be read ends the options but does not fail
    // the definition.
    ParseOptions(definition.options);
    if (cards.empty() || !ParseRates(definition.rates) || !UpdateProbabilities())
        return false;

    // The guarantee applies only to a player with a card who still lacks some of these cards; for
    // others it is switched off by zeroes.
    if (gamedata::GetPlayerInfo().hasCard && !OwnsAllCards())
        playerCounter = gamedata::GetPlayerItems().GetItemParam(gamedata::ItemType::GeneratorCounter, id);
    else
        guaranteeFlag = guaranteeThreshold = 0;
    return true;
}

// A word such as 200:5-8,12 gives cards 5, 6, 7, 8 and 12 the weight 200 each; without a colon the
// weight is 100. Anything left over makes the word invalid.
bool GeneratorTypeInfo::ParseCardWord(std::string_view word) {
    std::optional<int> weight = kDefaultWeight;
    if (word.find(':') != word.npos) {
        weight = TakeWeightOrRate(word);
        if (!weight || !Take(word, ":"))
            return false;
    }
    // The cast comes before the subtraction, so an empty table gives -1 and no card is added.
    const int lastCardId = static_cast<int>(ZedizozCardTable().size()) - 1;
    do {
        const std::optional<int> first = TakeNumber(word);
        const std::optional<int> last = Take(word, "-") ? TakeNumber(word) : first;
        if (!first || !last)
            return false;
        // Clamping to the table keeps a huge range short, and a reversed one such as 8-5 adds
        // nothing.
        for (int cardId = std::max(*first, 0); cardId <= std::min(*last, lastCardId); ++cardId)
            AddCard(cardId, *weight);
    } while (Take(word, ","));
    return word.empty();
}

void GeneratorTypeInfo::ParseOptions(std::string_view text) {
    for (SkipSpaces(text); !text.empty(); SkipSpaces(text)) {
        // This has to be tested before the option p, which would take the first two letters as p
        // and its separator. It can only come last, as it must match the whole remaining text.
        if (text == "pemrud") {
            KeepCardsIf([](int position) {
                return gamedata::GetPlayerParam(gamedata::Param::PrintedCardCount(position)) >= 1;
            });
            return;
        }
        if (TakeOption(text, 'b')) {
            icon = TakeWord(text);
        } else if (TakeOption(text, 'i')) {
            illustration = TakeWord(text);
        } else if (TakeOption(text, 'p')) {
            const std::optional<int> number = TakeNumber(text);
            if (!number)
                return;
            priority = *number;
        } else if (TakeOption(text, 'g')) {
            const std::optional<int> flag = TakeNumber(text);
            // The text g:1,50 sets flag 1 and threshold 50; without the second number neither is
            // set.
            const std::optional<int> threshold = flag && Take(text, ",") ? TakeNumber(text) : std::nullopt;
            if (!threshold)
                return;
            guaranteeFlag = *flag;
            guaranteeThreshold = *threshold;
        } else if (const std::optional<int> itemId = Take(text, "m:") ? TakeNumber(text) : std::nullopt) {
            const std::uint32_t mask = gamedata::GetPlayerItems().GetOwnedParam(gamedata::ItemType::Ticket, *itemId);
            // A mask of 5 keeps positions 0 and 2 of the first 30. Later positions are kept
            // without a look at the mask, which also avoids shifting a 32-bit value by 32 or more.
            KeepCardsIf([mask](int position) { return position >= kMaskedCardCount || (mask >> position & 1) != 0; });
        } else {
            return;
        }
    }
}

void GeneratorTypeInfo::KeepCardsIf(const std::function<bool(int position)>& keep) {
    // A copy, because RemoveCard changes cards; the positions stay those of the list as it was
    // before this option.
    const std::vector<Card> listed = cards;
    for (int position = 0; position < std::ssize(listed); ++position) {
        if (!keep(position))
            RemoveCard(listed[position].id);
    }
}

bool GeneratorTypeInfo::ParseRates(std::string_view text) {
    for (int rarity = 1; rarity < kRarityCount; ++rarity) {
        // The first rate has no comma before it and each further one needs it, so too few rates
        // fail here and extra ones at the Trim below.
        const std::optional<int> rate = rarity == 1 || Take(text, ",") ? TakeWeightOrRate(text) : std::nullopt;
        if (!rate)
            return false;
        rates[rarity] = *rate;
    }
    return platform::Trim(text).empty();
}

bool GeneratorTypeInfo::UpdateProbabilities() {
    // A rarity's rate counts by the mean weight of its cards.
    Shares shares{};
    std::uint64_t usedRates = 0;
    for (int rarity = 1; rarity < kRarityCount; ++rarity) {
        if (const int count = CountCardsOfRarity(rarity)) {
            usedRates += rates[rarity];
            // Multiplying before dividing loses less in whole numbers. Cards of weight 100 and 300
            // at rate 10 give 400 * 10 * 100 / 2 = 200000, the mean weight 200 times the rate
            // times 100.
            shares[rarity] = static_cast<std::uint64_t>(SumWeights(rarity)) * rates[rarity] * kPercent / count;
        }
    }
    // Without a card in a rarity whose rate is above 0 nothing could be drawn, and the division
    // below would be by zero.
    if (usedRates == 0)
        return false;

    // Rates that are percentages are kept as written, and the first rarity takes what is left.
    const bool arePercentages = std::accumulate(rates.begin(), rates.end(), std::uint64_t{0}) == kPercent;
    // With weights of 100, rates 1 and 3 give 10000 and 30000, divided by 4 to 2500 and 7500; the
    // percentages 25 and 75 reach the same when divided by 100.
    for (std::uint64_t& share : shares)
        share /= arePercentages ? kPercent : usedRates;
    if (arePercentages)
        RoundOff(shares);

    // Scaling truncates, so the shares may fall short, and RoundOff gives the rest to the first
    // one. If the total is 0 the shares stay 0 and nothing is divided.
    if (const std::uint64_t total = Sum(shares)) {
        for (std::uint64_t& share : shares)
            share = share * kCertainty / total;
        RoundOff(shares);
    }
    std::ranges::copy(shares, probabilities.begin());
    return true;
}
