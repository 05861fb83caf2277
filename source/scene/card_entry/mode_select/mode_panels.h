#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/credit_state.h"

// The play modes that the mode select offers, and what each one's panel shows. Main thread only.

namespace scene {

/// Why a mode's panel can or cannot be chosen.
enum class ModePanelState : std::uint32_t {
    Selectable = 0,
    FreeFirstPlay = 1,  ///< This free first play offers only some modes.
    FreePlay = 2,       ///< Event or tournament mode, or free play.
    NoOption = 4,
    Unavailable = 5,
};

struct ModePanel {
    static constexpr std::int32_t kNoCreditPrice = 9999;
    static constexpr std::int32_t kNoVorlixPrice = -1;

    gamedata::GameMode mode = gamedata::GameMode::None;
    /// Of its pictures' names, as in "6_panel_s_title01a"; empty for a mode without pictures.
    const char* letter = "";
    ModePanelState state = ModePanelState::Unavailable;
    std::int32_t minCredit = kNoCreditPrice;
    std::int32_t maxCredit = -1;
    std::int32_t minVorlix = kNoCreditPrice;
    std::int32_t maxVorlix = kNoVorlixPrice;
    bool opponentsWaiting = false;
};

/// The track generator's two ready flags.
inline constexpr int kGeneratedPlaysReady = 1;
inline constexpr int kMegamixReady = 2;

/// What other parts of the game know about a mode; an absent answer counts as no.
struct ModeAvailability {
    /// Asked with one of the track generator's ready flags.
    std::function<bool(int flag)> isGeneratorReady;
    std::function<bool(gamedata::GameMode mode)> areOpponentsWaiting;
};

/// In their carousel order: 0 and 1; 7 and 8 (events 44 and 45) and 9 (event 72) on WLK; 4 and 3; 6 with event 42.
std::vector<gamedata::GameMode> BuildModeList();
ModePanel BuildModePanel(gamedata::GameMode mode, const ModeAvailability& availability);
enum class PanelSize { Small, Large };
/// The picture of the mode's title or its text on a panel; empty when it has none.
std::string GetModeTitlePicture(const ModePanel& panel, PanelSize size);
std::string GetModeTextPicture(const ModePanel& panel, PanelSize size);
/// The text of a price range, or empty when there is none.
std::string FormatPriceRange(std::int32_t low, std::int32_t high, bool vorlix, const char* style);

}  // namespace scene
