#pragma once

#include <string>
#include <vector>

namespace gamedata {

// The bonuses that the service's events give for certain musics and appeal cards. Main thread only.

/// The first number of such an event entry.
inline constexpr int kSpecialMusicEvent = 4;
inline constexpr int kAppealCardEvent = 6;

struct EventBonus {
    enum class Kind { Fixed = 1, ShareOfStageBonus = 2 };

    int group = 0;
    int amount = 0;  ///< Points, or ten-thousandths of the stage bonus.
    Kind kind{};
    std::string name;
    int background = -1;  ///< Of a special music; -1 for none.
    bool hidden = false;  ///< The music is listed only with the dash mark.
    int share = 0;        ///< Of an appeal card: the percentage that another player's card gives.
};

/// In the order of their extend ids.
std::vector<EventBonus> GetSpecialMusicBonusEntries(int musicId);
std::vector<EventBonus> GetAppealCardBonusEntries(int cardId);

}  // namespace gamedata
