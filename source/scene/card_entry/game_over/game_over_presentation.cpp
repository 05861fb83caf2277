/*
 * Decides what the thank-you screen shows. ChooseGameOverPresentation filters the service's
 * entries, draws one by weight and passes its configuration text to ParseGameOverConfig, which
 * writes over the defaults that a new presentation starts with; the speeches come from other
 * fields of the same entry. If no entry has any weight, MakeBuiltInPresentation sends a fixed
 * configuration through the same parser and composes its speeches from translated lines. A name
 * that fails the length or path checks is dropped by itself and does not stop the reading of the
 * others.
 */
#include "scene/card_entry/game_over/game_over_presentation.h"

#include <algorithm>
#include <vector>

#include "gamedata/service/extend_game_data.h"
#include "gamedata/text/translations.h"
#include "platform/math/random.h"
#include "platform/text/sjis.h"

using namespace scene;

namespace {

constexpr std::size_t kMaxEntries = 50;
constexpr int kConditional = 1;
constexpr std::string_view kCharactersKey = "characters:";
constexpr std::string_view kBaseKey = "base:";
constexpr std::string_view kThankKey = "thank:";
constexpr std::string_view kInfoWindowKey = "info_win:";
constexpr std::string_view kConfigKeys[] = {kCharactersKey, kBaseKey, kThankKey, kInfoWindowKey};

constexpr std::string_view kDefaultAnimations[GameOverPresentation::kCharacters] = {"gameover_quill", "gameover_inkpot",
                                                                                    "gameover_scroll"};
constexpr std::string_view kDefaultLayers[GameOverPresentation::kCharacters] = {"chara01", "chara02", "chara03"};

constexpr char kBuiltInConfig[] = "characters: chara01/gameover_quill chara02/gameover_inkpot chara01/gameover_scroll";
constexpr std::string_view kBuiltInStyles[GameOverPresentation::kCharacters] = {
    "[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:36][c:99FF00A8:FF00A8]",
    "[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:36][c:99E95295:E95295]",
    "[ol:6][olc:FFFFFF][ds:4][dsc:DD000000][sz:36][c:99FF0000:FF0000]",
};
/// In Japanese, as the other regions look them up.
constexpr const char* kBuiltInLines[GameOverPresentation::kCharacters][2] = {
    {"遊んでくれて"_sjis, "ありがとう！"_sjis},
    {"インクは"_sjis, "もう乾いたよ"_sjis},
    {"また"_sjis, "会おうね！"_sjis},
};

/// Splits a text into tokens at white space.
std::vector<std::string_view> Tokenize(std::string_view text) {
    // The tokens are views into the text, so the text has to outlive them.
    std::vector<std::string_view> tokens;
    std::size_t at = 0;
    while (at < text.size()) {
        // The cast keeps bytes of 0x80 and above, as Shift-JIS text has them, from reaching
        // isspace as negative values, for which its result is undefined.
        while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        const std::size_t start = at;
        while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])))
            ++at;
        // White space at the end of the text leads here with an empty token, which is left out.
        if (at > start)
            tokens.push_back(text.substr(start, at - start));
    }
    return tokens;
}

/// The service keeps its stamp sheets and event bonuses under the same type as the presentations: an entry is a
/// presentation when its configuration text names something of the screen, or is blank and keeps every default.
/// A stamp sheet always lists its cells.
bool IsPresentation(const ExtendEntry& entry) {
    const std::vector<std::string_view> tokens = Tokenize(entry.param_str_5);
    return tokens.empty() || std::ranges::any_of(tokens, [](std::string_view token) {
               return std::ranges::find(kConfigKeys, token) != std::end(kConfigKeys);
           });
}

/// A name that does not fit its field counts as not given.
std::optional<std::string> Bounded(std::string_view value) {
    if (value.empty() || value.size() > GameOverPresentation::kMaxNameLength)
        return std::nullopt;
    return std::string(value);
}

// Reads a token of the form layer/animation@option, whose last two parts may be missing.
// "chara01/gameover_quill@balloon" gives the layer chara01, the animation gameover_quill and the
// option balloon; "chara01" alone leaves the other two empty. An '@' divides only behind a slash,
// so "chara01@x" is one layer name.
void ReadCharacter(std::string_view token, GameOverPresentation::Character& character, std::size_t index) {
    std::string_view layer = token;
    std::string_view animation;
    std::string_view option;
    if (const std::size_t slash = token.find('/'); slash != std::string_view::npos) {
        layer = token.substr(0, slash);
        animation = token.substr(slash + 1);
        if (const std::size_t at = animation.find('@'); at != std::string_view::npos) {
            option = animation.substr(at + 1);
            animation = animation.substr(0, at);
        }
    }
    // An empty or overlong layer name falls back to the default of this position. A "-" passes and
    // is kept, which is how a text turns a character off.
    character.layerSymbol = Bounded(layer).value_or(std::string(kDefaultLayers[index]));
    const std::optional<std::string> name = Bounded(animation);
    character.animation = name && IsSafeGraphicsName(*name) ? *name : std::string();
    const std::optional<std::string> pictures = Bounded(option);
    character.option = pictures && IsSafeGraphicsName(*pictures) ? *pictures : std::string();
}

void ReadBase(std::string_view value, GameOverPresentation& presentation) {
    const std::optional<std::string> base = Bounded(value);
    if (!base)
        return;
    // "pack@base" names the symbol base in the package pack; a value without '@' is a symbol of
    // the screen's own package.
    const std::size_t at = base->find('@');
    if (at == std::string::npos) {
        presentation.baseSymbol = *base;
        return;
    }
    const std::string package = base->substr(0, at);
    const std::string symbol = base->substr(at + 1);
    // Cleared before the pair is judged, so the screen's own base is turned off as soon as the
    // value holds an '@'.
    presentation.baseSymbol.clear();
    if (IsSafeGraphicsName(package) && !package.empty() && !symbol.empty())
        presentation.extraBase = std::pair{package, symbol};
}

}  // namespace

GameOverPresentation::GameOverPresentation() {
    // The other symbols have their defaults in the struct; the characters' layers depend on the
    // position and are filled in here.
    for (std::size_t i = 0; i < kCharacters; ++i)
        characters[i].layerSymbol = kDefaultLayers[i];
}

namespace scene {

bool IsLayerOff(std::string_view symbol) {
    return symbol.empty() || symbol == "-";
}

bool IsSafeGraphicsName(std::string_view name) {
    // Two dots in a row are refused anywhere, even within "a..b", while a slash inside the name is
    // allowed and may lead into a subfolder.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find(':') == std::string_view::npos;
}

std::string_view GetDefaultAnimation(std::size_t character) {
    // The remainder keeps the index inside the table: 3 gives the animation of character 0.
    return kDefaultAnimations[character % GameOverPresentation::kCharacters];
}

void ParseGameOverConfig(std::string_view text, GameOverPresentation& presentation) {
    const std::vector<std::string_view> tokens = Tokenize(text);
    for (std::size_t at = 0; at < tokens.size();) {
        const std::string_view key = tokens[at];
        // The tokens behind the key: with five tokens and the key at index 1, three are left, just
        // enough for the characters.
        const std::size_t left = tokens.size() - at - 1;
        if (key == kCharactersKey) {
            // Too few values end the whole reading, and what earlier keys have set stays.
            if (left < GameOverPresentation::kCharacters)
                return;
            // The next three tokens are taken as characters whatever they look like, even if one
            // of them equals a key.
            for (std::size_t i = 0; i < GameOverPresentation::kCharacters; ++i)
                ReadCharacter(tokens[at + 1 + i], presentation.characters[i], i);
            at += 1 + GameOverPresentation::kCharacters;
        } else if (std::ranges::find(kConfigKeys, key) != std::end(kConfigKeys)) {
            if (left < 1)
                return;
            const std::string_view value = tokens[at + 1];
            // An overlong symbol is passed over together with its key, and the value set before it
            // remains.
            if (key == kBaseKey)
                ReadBase(value, presentation);
            else if (const std::optional<std::string> symbol = Bounded(value))
                (key == kThankKey ? presentation.thankSymbol : presentation.infoWindowSymbol) = *symbol;
            at += 2;
        } else {
            // An unknown word is skipped alone, so the token behind it is tried as a key next.
            ++at;
        }
    }
}

GameOverPresentation MakeBuiltInPresentation() {
    GameOverPresentation presentation;
    ParseGameOverConfig(kBuiltInConfig, presentation);
    for (std::size_t i = 0; i < GameOverPresentation::kCharacters; ++i) {
        presentation.characters[i].speech = std::string(kBuiltInStyles[i]) +
                                            std::string(gamedata::TranslateText(kBuiltInLines[i][0])) + "[br:12]" +
                                            std::string(gamedata::TranslateText(kBuiltInLines[i][1])) + "[br:12]";
    }
    return presentation;
}

GameOverPresentation ChooseGameOverPresentation(std::span<const ExtendEntry> entries,
                                                const GameOverChoiceContext& context, platform::RandomEngine& random) {
    // Entries beyond the first fifty take no part, neither in the sum nor in the draw.
    const std::span<const ExtendEntry> looked = entries.first(std::min(entries.size(), kMaxEntries));
    // An entry whose param_num_5 is 1 counts only for a card player who meets the condition; with
    // any other value it counts for everybody.
    const auto counts = [&context](const ExtendEntry& entry) {
        return IsPresentation(entry) &&
               (entry.param_num_5 != kConditional || (context.conditionMet && context.cardPlayer));
    };
    // A negative weight counts as none, and the sum cannot overflow.
    const auto weightOf = [](const ExtendEntry& entry) {
        return static_cast<std::uint64_t>(std::max(entry.param_num_4, 0));
    };
    std::uint64_t total = 0;
    for (const ExtendEntry& entry : looked)
        total += counts(entry) ? weightOf(entry) : 0;
    // This catches an empty list as well as one where no entry counts, so the draw below has a
    // range above zero and looked.back() has an entry to give.
    if (total == 0)
        return MakeBuiltInPresentation();

    constexpr std::uint64_t kLargestDraw = 0xFFFFFFFF;
    // Fifty entries of weight 2147483647 add up to about 107 billion, more than 32 bits hold. A
    // sum that large takes two random values joined into 64 bits and the remainder by the total.
    std::uint64_t draw = total <= kLargestDraw
                             ? random.Below(static_cast<std::uint32_t>(total))
                             : (static_cast<std::uint64_t>(random.Next()) << 32 | random.Next()) % total;
    // Stays null only if the draw is not below the total. The built-in configuration is then used
    // with the speeches of the last entry looked at.
    const ExtendEntry* chosen = nullptr;
    for (const ExtendEntry& entry : looked) {
        if (!counts(entry))
            continue;
        // With weights 10, 0 and 30 a draw of 12 passes the first and leaves 2, passes the second
        // because 2 is not below 0, and takes the third. The walk must skip the same entries as
        // the sum above, or the shares shift.
        if (draw < weightOf(entry)) {
            chosen = &entry;
            break;
        }
        draw -= weightOf(entry);
    }
    GameOverPresentation presentation;
    const ExtendEntry& texts = chosen ? *chosen : looked.back();
    ParseGameOverConfig(chosen ? std::string_view(chosen->param_str_5) : std::string_view(kBuiltInConfig),
                        presentation);
    const std::string* speeches[] = {&texts.param_str_2, &texts.param_str_3, &texts.param_str_4};
    // substr takes at most 1023 bytes and gives a shorter or empty speech unchanged.
    for (std::size_t i = 0; i < GameOverPresentation::kCharacters; ++i)
        presentation.characters[i].speech = speeches[i]->substr(0, GameOverPresentation::kMaxSpeechBytes);
    return presentation;
}

}  // namespace scene
