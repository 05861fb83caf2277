#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ExtendEntry;
namespace platform {
class RandomEngine;
}

namespace scene {

/// What the thank-you screen at the end of a play shows: three characters with their speech, the information
/// window, the thank-you line and the base. The service may send presentations of its own.
struct GameOverPresentation {
    static constexpr std::size_t kCharacters = 3;
    /// Of every name; a longer one counts as not given.
    static constexpr std::size_t kMaxNameLength = 63;
    static constexpr std::size_t kMaxSpeechBytes = 1023;

    struct Character {
        std::string layerSymbol;
        std::string animation;  ///< Names the package "game_over/NAME.ifs" and its picture; empty for the default.
        std::string option;     ///< The pictures of the speech balloon's effect and frame; empty for none.
        std::string speech;
    };

    GameOverPresentation();

    std::array<Character, kCharacters> characters;
    std::string infoWindowSymbol = "info_win";
    std::string thankSymbol = "thank";
    std::string baseSymbol = "game_over_all";
    /// A base from another package, given as "package@symbol".
    std::optional<std::pair<std::string, std::string>> extraBase;
};

/// A symbol that is empty or "-" turns its layer off.
bool IsLayerOff(std::string_view symbol);
/// Whether a name of the service may name a package or a picture: nothing that leaves the graphics folder.
bool IsSafeGraphicsName(std::string_view name);
/// The animation that a character without one of its own plays.
std::string_view GetDefaultAnimation(std::size_t character);

/// Reads a configuration text of the service over the presentation. Reading stops where no token fits.
void ParseGameOverConfig(std::string_view text, GameOverPresentation& presentation);
GameOverPresentation MakeBuiltInPresentation();

struct GameOverChoiceContext {
    bool cardPlayer = false;
    /// The common data lists id 7 with a value of at least 1, and the player's list does not hold it.
    bool conditionMet = false;
};

/// Draws one of the service's presentations by weight, or gives the built-in one.
GameOverPresentation ChooseGameOverPresentation(std::span<const ExtendEntry> entries,
                                                const GameOverChoiceContext& context, platform::RandomEngine& random);

}  // namespace scene
