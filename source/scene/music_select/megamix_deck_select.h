#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/rules/music_pick.h"
#include "platform/state_machine.h"
#include "scene/music_select/megamix_level_select_view.h"

class MusicSelectBattleDeckConductor;

namespace MusicSelectComponent {

class IMusicSelectLanePreview;

/// The exchange of a megamix battle's decks: the player orders the own deck and may change each card's chart, then
/// picks one card of the rival's deck, and the two cabinets tell each other their picks. The two picks open and
/// close the battle's track.
class MegamixDeckSelect {
public:
    /// The rival's cabinet that says nothing is given up after this long.
    static constexpr std::uint32_t kExchangeLimitMs = 60000;
    /// What the machine picks of an empty deck.
    static constexpr MusicPick kFallbackPick{272, 1};

    /// With side 0 the own pick of the rival's deck opens the track, with side 1 it closes it. While the lane preview
    /// plays, the own deck takes no input.
    MegamixDeckSelect(std::shared_ptr<MusicSelectBattleDeckConductor> conductor,
                      std::weak_ptr<IMusicSelectLanePreview> lanePreview, std::uint32_t side, bool openRival,
                      bool firstCard);

    void Update();
    void Draw() { m_view->Draw(); }
    void StartOwn() { m_runner.ChangeState(&MegamixDeckSelect::StateFuncOwnIn); }
    void StartRival() { m_runner.ChangeState(&MegamixDeckSelect::StateFuncRivalIn); }
    bool IsIdle() const { return m_runner.Is(&MegamixDeckSelect::StateFuncIdle); }
    /// The card under the cursor, in the deck on show.
    std::uint32_t GetCursor() const { return m_cursor; }

    MusicPick GetIntroPick() const { return m_introPick; }
    MusicPick GetOutroPick() const { return m_outroPick; }
    /// The pick that the rival's message names, or the machine's without one.
    static MusicPick ChooseRivalPick(const std::vector<MusicPick>& ownDeck, std::optional<std::int32_t> index,
                                     bool firstCard);

    /// True when the cards must be drawn again.
    bool HandleInput(bool chartChangeAllowed, bool pickFollowsCursor);

private:
    void Redraw(bool iconsOnPick, bool arrows, bool allDeselected = false);
    void WriteOwnDeck();
    void SetCountdown(std::uint32_t seconds);

    void StateFuncIdle() {}
    void StateFuncOwnIn();
    void StateFuncOwnOrder();
    void StateFuncOwnCommit();
    void StateFuncRivalIn();
    void StateFuncRivalPick();
    void StateFuncExchange();
    void StateFuncOut();

    std::shared_ptr<MusicSelectBattleDeckConductor> m_conductor;
    std::shared_ptr<IMegamixLevelSelectView> m_view;
    std::weak_ptr<IMusicSelectLanePreview> m_lanePreview;
    StateFuncRunner<MegamixDeckSelect> m_runner;
    bool m_timeUp = false;
    bool m_ownCommitted = false;
    /// Whether the own deck has logged, since it opened, that it takes START.
    bool m_takesStartLogged = false;
    bool m_firstCard;
    std::uint32_t m_side;
    bool m_openRival;
    int m_deckOwner = 0;
    std::vector<MusicPick> m_cards;
    std::uint32_t m_cursor = 0;
    std::uint32_t m_pick = 0;
    MusicPick m_introPick;
    MusicPick m_outroPick;
};

}  // namespace MusicSelectComponent
