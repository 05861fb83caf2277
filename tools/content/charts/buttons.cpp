/*
 * Places the buttons of a chart around lasers that are already fixed. ButtonPlacer first tells
 * Hands about the lasers, then lays the holds, and last fills the passages with chips, so that
 * what comes later gives way to what is there. For a chip it ranks the onsets of a bar, thins them
 * to the wanted density and tries lanes from the most natural on. Hands has the last word on each
 * button, and a note that no lane can take is dropped.
 */
#include "tools/content/charts/buttons.h"

#include <algorithm>
#include <cmath>

#include "tools/content/charts/hands.h"
#include "tools/content/charts/onsets.h"

namespace content {
namespace {

/// In the general sampler.
constexpr int kCrashSample = 2;
constexpr int kEighth = kTicksPerQuarter / 2;
/// A note of the tune that lasts this long is held.
constexpr double kShortestHoldSeconds = 0.6;
/// Of a bar's notes, the share that is left when a hand has something else to do.
constexpr double kOneHandedShare = 0.6;

/// The ways in which notes without a pitch walk over the buttons; each passage takes the next.
const std::vector<std::vector<Lane>> kWalks = {
    {kBtB, kBtC, kBtA, kBtD}, {kBtA, kBtC, kBtB, kBtD}, {kBtA, kBtB, kBtC, kBtD},
    {kBtD, kBtB, kBtC, kBtA}, {kBtB, kBtD, kBtA, kBtC}, {kBtD, kBtC, kBtB, kBtA, kBtB, kBtC},
};

Focus FocusOf(Figure figure) {
    switch (figure) {
        case Figure::Run: return Focus::Run;
        case Figure::Taps:
        case Figure::Beat:
        case Figure::Trace: return Focus::Beat;
        default: return Focus::Tune;
    }
}

class ButtonPlacer {
public:
    ButtonPlacer(const Score& score, const Demands& demands, const std::vector<Laser>& lasers)
        : m_score(score), m_demands(demands), m_hands(score, demands) {
        for (const Laser& laser : lasers)
            m_hands.Add(laser);
    }

    std::vector<Button> Place(const ChartPlan& plan) {
        // Holds go first over the whole chart, as they bind a hand for long and would hardly find
        // room among chips.
        for (const Passage& passage : plan.passages) {
            if (passage.figure == Figure::Holds || passage.figure == Figure::Fx)
                PlaceHolds(passage);
        }
        // Passages of holds or effects come up again here, to get chips for the free hand.
        for (const Passage& passage : plan.passages) {
            if (passage.figure != Figure::Rest && (!IsLaserFigure(passage.figure) || m_demands.TapsBesideLasers()))
                PlaceChips(passage);
        }
        // The two passes leave the buttons out of order. Buttons on the same tick keep the order
        // in which they were added.
        std::ranges::stable_sort(m_buttons, {}, &Button::tick);
        return std::move(m_buttons);
    }

private:
    // The only way into the list, so the list and the hands always know the same buttons. A
    // refusal changes nothing, which lets callers simply try the next lane.
    bool TryToAdd(const Button& button) {
        if (!m_hands.CanPlay(button))
            return false;
        m_hands.Add(button);
        m_buttons.push_back(button);
        return true;
    }

    /// One hold to a bar, from hand to hand; each is cut short where the hand is needed elsewhere.
    void PlaceHolds(const Passage& passage) {
        const int barTicks = m_score.SectionAt(passage.from).BarTicks();
        const bool isFx = passage.figure == Figure::Fx;
        for (int bar = passage.from; bar < passage.to; bar += barTicks) {
            // Leaves a gap before the next bar, so that the hand can let go and move.
            const int end =
                std::min(bar + barTicks, passage.to) - (m_demands.HasEighths() ? kEighth : kTicksPerQuarter);
            const std::vector<Onset> onsets = RankOnsets(m_score, bar, end, Focus::Beat, m_demands);
            if (onsets.empty())
                continue;
            // The onsets come ranked, so the earliest has to be searched for.
            const int start = std::ranges::min(onsets, {}, &Onset::tick).tick;
            // Named for the left side and moved to the hand's side below. Must be read before the
            // counter goes up: holds 0 and 1 take A for one hand and then the other, holds 2 and 3
            // take B.
            const Lane lane = isFx ? kFxL : m_holds / 2 % 2 == 0 ? kBtA : kBtB;
            const int effect = isFx ? kFirstEffectNumber + *passage.effect : 0;
            const Hand hand = m_holds++ % 2 == 0 ? kLeft : kRight;
            // Both hands are tried at a length before it is cut by an eighth. In a 4/4 bar with
            // eighths, a hold from the first beat starts at 7 eighths and is given up below 2.
            for (int length = end - start; length >= kTicksPerQuarter; length -= kEighth) {
                if (TryToAdd({start, length, OnSide(hand, lane), effect}) ||
                    TryToAdd({start, length, OnSide(Other(hand), lane), effect}))
                    break;
            }
        }
    }

    void PlaceChips(const Passage& passage) {
        const Section& section = m_score.SectionAt(passage.from);
        const Focus focus = FocusOf(passage.figure);
        // Relies on the order of the enumerators: from Holds on, a hand is taken up by something
        // else.
        const bool isOneHanded = passage.figure >= Figure::Holds;
        // Notes for one bar: at 6 per second, energy 0.5 and a bar of 2 seconds that is 6, or 3.6
        // for one hand, rounded to 4.
        const double wanted = m_demands.notesPerSecond * passage.energy * section.BarTicks() * section.TickSeconds() *
                              (isOneHanded ? kOneHandedShare : 1);
        const long notes = std::max(std::lround(wanted), 1L);
        // Keeps back the share meant for chords: of 6 notes with a share of 0.25, 2 are held back
        // and 4 are placed as singles.
        const long singles = isOneHanded ? notes : notes - std::lround(wanted * m_demands.chordShare);

        // Taken over the whole passage, so that a pitch is compared with the full phrase and not
        // just with its bar.
        m_phrase = RankOnsets(m_score, passage.from, passage.to, focus, m_demands);
        m_walk = &kWalks[m_passages++ % kWalks.size()];
        m_steps = 0;
        for (int bar = passage.from; bar < passage.to; bar += section.BarTicks()) {
            const int end = std::min(bar + section.BarTicks(), passage.to);
            std::vector<Onset> onsets = Thin(RankOnsets(m_score, bar, end, focus, m_demands), singles,
                                             isOneHanded ? m_demands.handGap : m_demands.noteGap);
            // What the rhythm has no room for doubles the weightiest notes, but never most of them.
            const long doubled = isOneHanded || m_demands.chordShare == 0
                                     ? 0
                                     : std::min(notes - std::ssize(onsets), (std::ssize(onsets) + 1) / 2);
            // Copied while the onsets are still in order of weight; the sort below would lose it.
            // If 4 onsets found room for 6 notes, min(2, 5 / 2) = 2 of them are doubled.
            const std::vector<Onset> chords(onsets.begin(), onsets.begin() + doubled);
            // Placing in order of time lets the walk, the last lane and the rest of each hand
            // follow the music.
            std::ranges::sort(onsets, {}, &Onset::tick);
            for (const Onset& onset : onsets)
                PlaceNote(onset, passage, std::ranges::count(chords, onset.tick, &Onset::tick) > 0);
        }
    }

    /// Where the note would lie if the hands had no say: high notes to the right, the snare on an FX button.
    Lane WantedLane(const Onset& onset, const Passage& passage) {
        // Chips passages keep their snares on the BT buttons, where they follow the walk.
        const bool isSnareChip =
            onset.isSnare && !onset.pitch && m_demands.HasFxChips() && passage.figure != Figure::Chips;
        if (isSnareChip || passage.figure == Figure::Taps)
            return m_fxChips++ % 2 == 0 ? kFxL : kFxR;
        constexpr int kLastBt = kBtD - kBtA;
        // The four BT lanes must be consecutive for this. A height of 0.5 gives 1.5, rounded to 2,
        // which is C.
        const Lane lane = onset.pitch
                              ? static_cast<Lane>(kBtA + std::lround(HeightAmong(*onset.pitch, m_phrase) * kLastBt))
                              : (*m_walk)[m_steps++ % m_walk->size()];
        return passage.isMirrored ? Mirrored(lane) : lane;
    }

    /// The lanes of the wanted one's kind, the most natural first.
    std::vector<Lane> LanesFor(const Onset& onset, Lane wanted) const {
        constexpr double kRepeatCost = 1.5, kTiredHandCost = 2.2, kQuickSeconds = 0.13;
        std::array<double, kLaneCount> costs{};
        std::vector<Lane> lanes = IsFx(wanted) ? std::vector{kFxL, kFxR} : std::vector{kBtA, kBtB, kBtC, kBtD};
        for (const Lane lane : lanes) {
            // Repeating a lane is free only for the same pitch again, so a repeated tone stays on
            // its button and other notes tend to move.
            const bool repeats = lane == m_lastLane && (!onset.pitch || onset.pitch != m_lastPitch);
            const bool isTired = m_hands.RestedFor(HandOf(lane), onset.tick) < kQuickSeconds;
            // If B is wanted but was just used for another pitch, it costs 1.5 while A and C cost
            // 1. With rested hands A comes first, since the stable sort keeps ties in lane order.
            costs[lane] = (IsFx(lane) ? lane != wanted : std::abs(lane - wanted)) + (repeats ? kRepeatCost : 0) +
                          (isTired ? kTiredHandCost : 0);
        }
        std::ranges::stable_sort(lanes, {}, [&](Lane lane) { return costs[lane]; });
        return lanes;
    }

    void PlaceNote(const Onset& onset, const Passage& passage, bool isDoubled) {
        // Asked before anything is placed, as the note itself would occupy a hand.
        const bool areBothFree = m_hands.AreBothFree(onset.tick);
        if (onset.isCrash && isDoubled && areBothFree && PlaceCrash(onset))
            return;

        // Stops an eighth before the note or the passage ends, whichever is first.
        const int heldTicks = std::min(onset.length, passage.to - onset.tick) - kEighth;
        // The full note is measured in seconds, the trimmed one in ticks. At 120 beats per minute
        // a dotted quarter lasts 0.75 seconds and leaves just a quarter to hold.
        const bool isHeld = passage.figure == Figure::Tune && areBothFree &&
                            m_score.Seconds(onset.tick + onset.length) - onset.seconds >= kShortestHoldSeconds &&
                            heldTicks >= kTicksPerQuarter;
        for (const Lane lane : LanesFor(onset, WantedLane(onset, passage))) {
            // A lane that refuses the hold is offered a chip before the next lane is tried, so the
            // natural lane matters more than the hold.
            if (!(isHeld && TryToAdd({onset.tick, heldTicks, lane})) && !TryToAdd({onset.tick, 0, lane}))
                continue;
            if (isDoubled)
                PlacePartner(onset, lane);
            // Set only when the note was placed, so a dropped note does not count as a repeat.
            m_lastLane = lane;
            m_lastPitch = onset.pitch;
            return;
        }
    }

    /// Both FX buttons, which sound a cymbal of their own.
    bool PlaceCrash(const Onset& onset) {
        const Button left{onset.tick, 0, kFxL, kCrashSample}, right{onset.tick, 0, kFxR, kCrashSample};
        // The right button is checked before the left is added, because an added button cannot be
        // taken back.
        return m_hands.CanPlay(right) && TryToAdd(left) && TryToAdd(right);
    }

    void PlacePartner(const Onset& onset, Lane first) {
        const Hand hand = Other(HandOf(first));
        // A snare is joined by the other hand's FX button, other notes by the mirrored lane. If no
        // lane is free, the note stays single.
        for (const Lane lane :
             {onset.isSnare ? OnSide(hand, kFxL) : Mirrored(first), OnSide(hand, kBtA), OnSide(hand, kBtB)}) {
            if (TryToAdd({onset.tick, 0, lane}))
                return;
        }
    }

    const Score& m_score;
    const Demands& m_demands;
    Hands m_hands;
    std::vector<Button> m_buttons;

    std::vector<Onset> m_phrase;  ///< All that the current passage could play.
    const std::vector<Lane>* m_walk = nullptr;
    // The counters run on from passage to passage, except the steps, which begin again with each
    // walk.
    size_t m_passages = 0, m_steps = 0, m_holds = 0, m_fxChips = 0;
    std::optional<Lane> m_lastLane;
    std::optional<int> m_lastPitch;
};

}  // namespace

std::vector<Button> PlaceButtons(const Score& score, const ChartPlan& plan, const Demands& demands,
                                 const std::vector<Laser>& lasers) {
    return ButtonPlacer(score, demands, lasers).Place(plan);
}

}  // namespace content
