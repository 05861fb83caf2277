#pragma once

namespace content {

inline constexpr int kHighestLevel = 20;

/// What a level asks of the player. Gaps are the shortest allowed, in seconds.
struct Demands {
    int level = 0;
    double notesPerSecond = 0;
    double chordShare = 0;  ///< Of the notes, those that double another.
    double noteGap = 0;
    double handGap = 0;    ///< Between two notes of one hand.
    double laneGap = 0;    ///< Between two notes on one button.
    double cornerGap = 0;  ///< Between two turns of a knob.
    double reachGap = 0;   ///< For a hand to get from its knob to its buttons, or back.

    bool HasSlams() const { return level >= 3; }
    bool HasFxChips() const { return level >= 4; }
    bool HasEighths() const { return level >= 5; }
    bool HasTwoLasers() const { return level >= 5; }
    bool TapsBesideHolds() const { return level >= 6; }
    bool TapsBesideLasers() const { return level >= 8; }
    bool HasSpins() const { return level >= 8; }
    bool HasStops() const { return level >= 10; }
    bool HasWideLasers() const { return level >= 11; }
    bool HasSixteenths() const { return level >= 12; }
};

/// `level` is from 1 to kHighestLevel.
Demands DemandsOf(int level);

}  // namespace content
