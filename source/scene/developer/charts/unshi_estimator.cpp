/*
 * Estimates how hard a chart is for two hands by playing it through with a model of hands,
 * positions and fingers. BuildMoments groups lasers, chips and holds by start time, and
 * EstimateMoment then places each group, knobs before buttons, and grades the costliest move. The
 * hands in m_hands carry over from one moment to the next, so moments must be estimated in time
 * order from a reset state. Costs run from 0 to 1, where 1 means that no hand can get there; such
 * a moment is tried once more from free hands before it is graded as an error.
 */
#include "scene/developer/charts/unshi_estimator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "chart/model/fumen_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_paths.h"
#include "platform/text/sjis.h"

namespace PellinorTest {

namespace {

// Lanes and sides as the chart model numbers them.
constexpr std::int32_t kFxL = 5;
constexpr std::int32_t kFxR = 6;
constexpr std::int32_t kBtA = 1;
constexpr std::int32_t kBtD = 4;

constexpr int kChartSlots = 5;
// Compared with >=, so 19 is the highest level that is estimated.
constexpr std::uint32_t kMaxLevel = 20;
/// The generated tracks have no chart of their own to estimate.
constexpr int kExcludedMusic[] = {1259, 1438};

/// A laser moves between two points whose places differ by more than this.
constexpr float kMoveDistance = 0.0007f;
/// A finger is let go so long after its note ended.
constexpr float kReleaseSeconds = 0.25f;
constexpr float kQuickMoveSeconds = 0.25f;
// Multiplies the time available for a move to the own knob or to position 3, which makes the move
// cheaper: 0.125 s counts as 0.175 s.
constexpr float kKnobTargetSlowdown = 1.4f;
constexpr float kCurveSteepness = 10;
// A cost above 0 and up to this is graded as information only.
constexpr float kWarningCost = 0.1f;
constexpr float kUnplayable = 1.0f;

constexpr std::array<const char*, kPositionCount> kPositionNames = {
    "フリー"_sjis,     "順つまみ"_sjis, "逆つまみ"_sjis,   "順鍵盤"_sjis,
    "順鍵盤(BT)"_sjis, "中鍵盤"_sjis,   "中鍵盤(BT)"_sjis, "逆鍵盤"_sjis};
// The place of each position on a scale from -0.75 to 0.75; the difference between two entries is
// the distance of a move. Positions 3 and 7 are 0.5 apart.
constexpr std::array<float, kPositionCount> kPositionLean = {0.0f, -0.75f, 0.75f, -0.25f, -0.15f, 0.0f, 0.15f, 0.25f};
/// The cost that a move into a position adds; the positions not listed add nothing.
const std::map<HandPosition, float> kBaseCost = {{2, 0.07f}, {4, 0.03f}, {5, 0.03f}, {6, 0.05f}, {7, 0.05f}};
// The hand that takes each laser side uncrossed; OtherHand gives the crossed one.
const std::map<std::int32_t, int> kKnobHand = {{1, kLeftHand}, {2, kRightHand}};

constexpr const char* kCheckLevelNames[] = {"OK", "INFO", "WARINING", "WARINING(REBOOTED)", "ERROR"};
constexpr const char* kButtonNames[] = {"　"_sjis, "btA", "btB", "btC", "btD", "fxL", "fxR"};
constexpr const char* kKnobNames[] = {"　"_sjis, "voL", "voR"};

// One way to press a lane: the hand, the position it must take and the finger used. In the table
// below, lanes 1 and 4, 2 and 3, and 5 and 6 mirror each other with hands 0 and 1 swapped, so a
// change to one lane belongs in its partner too.
struct Candidate {
    int hand;
    HandPosition position;
    int finger;
};
/// The ways to press each lane, the likeliest first.
const std::map<std::int32_t, std::vector<Candidate>> kButtonCandidates = {
    {1, {{0, 3, 2}, {0, 4, 2}, {1, 7, 1}, {1, 6, 0}}},
    {2, {{0, 3, 1}, {0, 4, 1}, {0, 5, 2}, {0, 6, 2}, {1, 5, 1}, {1, 4, 0}, {1, 6, 1}, {1, 7, 2}}},
    {3, {{1, 3, 1}, {1, 4, 1}, {1, 5, 2}, {1, 6, 2}, {0, 5, 1}, {0, 4, 0}, {0, 6, 1}, {0, 7, 2}}},
    {4, {{1, 3, 2}, {1, 4, 2}, {0, 7, 1}, {0, 6, 0}}},
    {5, {{0, 3, 0}, {0, 5, 3}, {1, 5, 0}, {1, 7, 0}}},
    {6, {{1, 3, 0}, {1, 5, 3}, {0, 5, 0}, {0, 7, 0}}},
};

NoteKey ButtonKey(std::int32_t lane) {
    return {NoteKind::ButtonLane, lane};
}

NoteKey KnobKey(std::int32_t side) {
    return {NoteKind::KnobSide, side};
}

int OtherHand(int hand) {
    return hand == kLeftHand ? kRightHand : kLeftHand;
}

// The end is inclusive: a knob that stops exactly at T still occupies the hand at T.
bool IsBusyOnKnob(const HandState& hand, float t) {
    return (hand.position == kOwnKnob || hand.position == kOtherKnob) && t - hand.busyUntil <= 0;
}

bool IsAnyHandOnKnob(const HandMap& hands, float t) {
    return IsBusyOnKnob(hands.at(kLeftHand), t) || IsBusyOnKnob(hands.at(kRightHand), t);
}

float BaseCost(HandPosition position) {
    const auto entry = kBaseCost.find(position);
    return entry == kBaseCost.end() ? 0.0f : entry->second;
}

/// A free hand has no place over the cabinet, so a move into it covers no distance.
float LeanDistance(HandPosition from, HandPosition to) {
    if (to == kFreeHand)
        return 0;
    return std::abs(kPositionLean.at(from) - kPositionLean.at(to));
}

/// When a finger's note ended, or a little before when it holds none.
float FingerReadyTime(const Finger& finger) {
    // ReleaseFingers sets the end of an emptied finger to the time of release, at least 0.25 s
    // after its note, so that much is taken off: released at 2.0 gives 1.75.
    return finger.note.IsEmpty() ? finger.end - kReleaseSeconds : finger.end;
}

bool IsMove(HandPosition from, HandPosition to, HandPosition a, HandPosition b) {
    return (from == a && to == b) || (from == b && to == a);
}

// Lower goes first: FX, then the outer BT lanes, then the inner ones. The inner lanes have eight
// candidates and the others four, so notes with fewer choices get their fingers first.
int Priority(NoteKey key) {
    if (key.value == kFxL || key.value == kFxR)
        return 1;
    return key.value == kBtA || key.value == kBtD ? 2 : 3;
}

bool Holds(const std::vector<NoteEvent>& events, NoteKey key) {
    return std::ranges::any_of(events, [&](const NoteEvent& event) { return event.key == key; });
}

void TakeIfCostlier(Moment& moment, const EstimateResult& result) {
    // On a tie the earlier result stays, so a knob is named as the cause rather than a button.
    if (result.cost > moment.cost) {
        moment.cause = result.event;
        moment.cost = result.cost;
    }
}

/// The runs of a laser that move, each from its first point to its last.
void AddKnobMovements(const Game::TumamiInfo& laser, std::map<float, std::vector<NoteEvent>>& moments) {
    const auto& points = laser.points;
    const auto moves = [&](std::size_t i) {
        return std::abs(points[i + 1].position - points[i].position) > kMoveDistance;
    };
    std::size_t i = 0;
    while (i + 1 < points.size()) {
        if (!moves(i)) {
            ++i;
            continue;
        }
        std::size_t last = i + 1;
        while (last + 1 < points.size() && moves(last))
            ++last;
        // Keyed by start time, so the run is judged together with the notes that begin at exactly
        // the same time.
        moments[points[i].time].push_back({KnobKey(laser.side), points[i].time, points[last].time});
        // The segment after `last` was just found still, or there is none, so the search resumes
        // behind it. Positions 0, 0.5, 1, 1, 0 give two runs: points 0 to 2 and points 3 to 4.
        i = last + 1;
    }
}

}  // namespace

const char* HandPositionName(HandPosition position) {
    return kPositionNames.at(position);
}

const char* CheckLevelName(CheckLevel level) {
    return kCheckLevelNames[level];
}

// The value indexes the table of its kind without a range check; 0 gives the blank entry.
const char* NoteKeyName(NoteKey key) {
    return key.kind == NoteKind::ButtonLane ? kButtonNames[key.value] : kKnobNames[key.value];
}

// Creates the entries of both hands if the map is empty, which the at() calls on hands elsewhere
// rely on.
void UnshiEstimator::ResetHands(HandMap& hands) {
    for (const int id : {kLeftHand, kRightHand}) {
        HandState& hand = hands[id];
        hand = {.hand = id};
        for (int finger = 0; finger < kFingerCount; ++finger)
            hand.fingers[finger] = {.id = finger};
    }
}

void UnshiEstimator::EstimateChart(int musicId, int difficulty) {
    // These early returns come before anything is cleared, so the previous estimate stays in
    // place. An unknown music or an unreadable chart, by contrast, leaves an empty one.
    if (difficulty < 0 || difficulty >= kChartSlots ||
        std::ranges::find(kExcludedMusic, musicId) != std::end(kExcludedMusic))
        return;
    const MusicInfoEntry* music = FindMusic(musicId);
    if (music && static_cast<std::uint32_t>(music->level[difficulty]) >= kMaxLevel)
        return;
    m_momentMap.clear();
    ResetHands();
    m_moments.clear();
    m_chart.reset();
    if (!music)
        return;
    if (std::shared_ptr<const Game::IFumenData> chart = Game::LoadFumenData(GetMusicChartPath(*music, difficulty)))
        BuildMoments(std::move(chart));
}

void UnshiEstimator::BuildMoments(std::shared_ptr<const Game::IFumenData> chart) {
    m_chart = std::move(chart);
    for (const Game::TumamiInfo& laser : m_chart->GetTumamiNotes())
        AddKnobMovements(laser, m_momentMap);
    // A chip is an event of zero length, so its finger is busy only at that very time.
    for (const Game::ButtonNoteInfo& chip : m_chart->GetButtonNotes())
        m_momentMap[chip.time].push_back({ButtonKey(chip.lane), chip.time, chip.time});
    for (const Game::LongButtonNoteInfo& hold : m_chart->GetLongButtonNotes())
        m_momentMap[hold.startTime].push_back({ButtonKey(hold.lane), hold.startTime, hold.endTime});
    // The map runs in time order, which matters because each call starts from the hands that the
    // one before it left in m_hands.
    for (const auto& [time, events] : m_momentMap)
        m_moments.push_back(EstimateMoment(events));
}

Moment UnshiEstimator::EstimateMoment(const std::vector<NoteEvent>& events) {
    Moment moment{.events = events};
    std::vector<NoteEvent> knobs;
    std::vector<NoteEvent> buttons;
    for (const NoteEvent& event : events)
        (event.key.kind == NoteKind::KnobSide ? knobs : buttons).push_back(event);
    // Knobs go first, so that the buttons are then spread over what the knobs leave free.
    if (!knobs.empty())
        TakeIfCostlier(moment, EstimateKnobs(knobs, m_hands));
    if (!buttons.empty())
        TakeIfCostlier(moment, EstimateButtons(buttons, m_hands));
    // The snapshot is taken before the retry, so a rebooted moment still shows the hands of the
    // failed attempt.
    moment.hands = m_hands;
    if (moment.cost <= 0)
        return moment;
    moment.level = moment.cost > kWarningCost ? kCheckWarning : kCheckInfo;
    if (moment.cost < kUnplayable)
        return moment;

    // Try again from free hands, with the notes that are still held.
    const float t = events.front().start;
    for (const auto& [id, hand] : m_hands) {
        for (const Finger& finger : hand.fingers) {
            if (finger.end < t || finger.note.IsEmpty())
                continue;
            auto& list = finger.note.kind == NoteKind::KnobSide ? knobs : buttons;
            // A knob sits on each finger of its hand, and notes of this moment may already be
            // assigned, so the test keeps a key from being listed twice. A held note restarts at
            // T, because the estimates take their time from the first event.
            if (!Holds(list, finger.note))
                list.push_back({finger.note, t, finger.end});
        }
    }
    HandMap fresh;
    ResetHands(fresh);
    float again = 0;
    if (!knobs.empty())
        again = EstimateKnobs(knobs, fresh).cost;
    if (!buttons.empty())
        again = std::max(again, EstimateButtons(buttons, fresh).cost);
    // Only a strictly cheaper retry counts. The fresh hands then carry on into the next moment,
    // while moment.cost keeps the result of the first attempt.
    if (again < moment.cost) {
        moment.level = kCheckRebooted;
        m_hands = std::move(fresh);
    } else {
        moment.level = kCheckError;
        // The hands stay as the failed attempt left them, and only the time of their last change
        // moves to T.
        for (auto& [id, hand] : m_hands)
            hand.lastChange = t;
    }
    return moment;
}

void UnshiEstimator::ReleaseFingers(HandMap& hands, float t) {
    for (auto& [id, hand] : hands) {
        for (Finger& finger : hand.fingers) {
            // A chip at 1.00 keeps its finger until the first call at 1.25 or later.
            if (t - finger.end >= kReleaseSeconds) {
                finger.note = NoteKey{finger.note.kind, 0};
                finger.end = finger.start = t;
            }
        }
        // Once all fingers are empty the hand counts as free, and a move from there costs no more
        // than the base cost of its target.
        if (std::ranges::all_of(hand.fingers, [](const Finger& finger) { return finger.note.IsEmpty(); })) {
            hand.position = kFreeHand;
            hand.busyUntil = hand.lastChange = t;
        }
    }
}

void UnshiEstimator::AssignFinger(HandMap& hands, int hand, int finger, NoteKey key, HandPosition position, float start,
                                  float end) {
    HandState& state = hands.at(hand);
    Finger& bound = state.fingers.at(finger);
    bound.start = start;
    bound.note = key;
    bound.end = end;
    // The note that ends last decides the position: with a hold until 3.0, a chip at 2.5 takes its
    // finger but leaves the hand's position and busy time alone.
    if (end >= state.busyUntil) {
        state.lastChange = start;
        state.busyUntil = end;
        state.position = position;
    }
}

void UnshiEstimator::AssignWholeHand(HandMap& hands, int hand, NoteKey key, HandPosition position, float start,
                                     float end) {
    // With a knob on each finger, EstimateButtons finds none free on this hand while the run
    // lasts.
    for (int finger = 0; finger < kFingerCount; ++finger)
        AssignFinger(hands, hand, finger, key, position, start, end);
}

EstimateResult UnshiEstimator::EstimateKnobs(const std::vector<NoteEvent>& knobs, HandMap& hands) {
    const float t = knobs.front().start;
    ReleaseFingers(hands, t);
    // The cost stays at 1 when no arrangement works; the hands are then unchanged but for the
    // release above.
    EstimateResult result{{}, kUnplayable};
    const auto ownHand = [](const NoteEvent& event) { return kKnobHand.at(event.key.value); };
    const auto cost = [&](int hand, HandPosition to) {
        return TransitionCost(hand, hands.at(hand).position, to, t, hands);
    };

    if (knobs.size() == 1) {
        const NoteEvent& event = knobs.front();
        const int own = ownHand(event);
        const float straight = cost(own, kOwnKnob);
        const float crossed = cost(OtherHand(own), kOtherKnob);
        // Equal costs keep the hands uncrossed.
        const bool cross = crossed < straight;
        result.cost = cross ? crossed : straight;
        result.event = result.cost > 0 ? event : NoteEvent{};
        if (result.cost < kUnplayable)
            AssignWholeHand(hands, cross ? OtherHand(own) : own, event.key, cross ? kOtherKnob : kOwnKnob, t,
                            event.end);
        return result;
    }

    std::array<float, 2> straight{};
    std::array<float, 2> crossed{};
    // All four costs are taken before any hand is assigned, since an assignment changes the
    // positions and busy times that the other costs depend on.
    for (std::size_t i = 0; i < 2; ++i) {
        straight[i] = cost(ownHand(knobs[i]), kOwnKnob);
        crossed[i] = cost(OtherHand(ownHand(knobs[i])), kOtherKnob);
    }
    const float straightSum = straight[0] + straight[1];
    const float crossedSum = crossed[0] + crossed[1];
    // The hands also cross when the straight sum reaches 1, even if crossing is no cheaper; a
    // crossed sum of 1 or more then ends the attempt.
    const bool cross = crossedSum < straightSum || straightSum >= kUnplayable;
    if (cross && crossedSum >= kUnplayable)
        return result;
    const auto& costs = cross ? crossed : straight;
    for (std::size_t i = 0; i < 2; ++i) {
        const int own = ownHand(knobs[i]);
        AssignWholeHand(hands, cross ? OtherHand(own) : own, knobs[i].key, cross ? kOtherKnob : kOwnKnob, t,
                        knobs[i].end);
    }
    // The sums only choose the arrangement. The cost reported is the larger of the two, so 0.3 and
    // 0.2 give 0.3.
    const std::size_t costliest = costs[1] > costs[0] ? 1 : 0;
    result.cost = costs[costliest];
    result.event = result.cost > 0 ? knobs[costliest] : NoteEvent{};
    return result;
}

EstimateResult UnshiEstimator::EstimateButtons(std::vector<NoteEvent> buttons, HandMap& hands) {
    const float t = buttons.front().start;
    ReleaseFingers(hands, t);
    EstimateResult group{{}, kUnplayable};
    bool groupSet = false;

    const bool leftBusy = IsBusyOnKnob(hands.at(kLeftHand), t);
    const bool knobBusy = leftBusy || IsBusyOnKnob(hands.at(kRightHand), t);
    std::ranges::stable_sort(buttons, {}, [](const NoteEvent& event) { return Priority(event.key); });

    // With a hand on a knob, the other hand takes a position that serves every note of the group.
    std::array<bool, kPositionCount> allowed{};
    if (knobBusy) {
        // If both hands are on knobs this gives the right one, whose fingers are then occupied as
        // well, so no note finds a finger.
        const int freeHand = leftBusy ? kRightHand : kLeftHand;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            std::array<bool, kPositionCount> positions{};
            for (const Candidate& candidate : kButtonCandidates.at(buttons[i].key.value)) {
                if (candidate.hand == freeHand)
                    positions.at(candidate.position) = true;
            }
            // Keeps the positions that each note so far can use: for hand 1, lanes 3 and 4 share
            // only positions 3 and 4. With no common position nothing is allowed, and each note
            // costs 1.
            for (int p = 0; p < kPositionCount; ++p)
                allowed[p] = positions[p] && (i == 0 || allowed[p]);
        }
    }

    for (const NoteEvent& event : buttons) {
        // Starting at 1 with a strict comparison below means that an unplayable candidate is never
        // chosen, and on a tie the earlier table entry wins.
        float best = kUnplayable;
        const Candidate* chosen = nullptr;
        for (const Candidate& candidate : kButtonCandidates.at(event.key.value)) {
            const Finger& finger = hands.at(candidate.hand).fingers.at(candidate.finger);
            // A finger whose note ends exactly at T cannot press again at T.
            if (!finger.note.IsEmpty() && t - finger.end <= 0)
                continue;
            if (knobBusy && !allowed.at(candidate.position))
                continue;
            const float cost =
                TransitionCost(candidate.hand, hands.at(candidate.hand).position, candidate.position, t, hands);
            if (cost < best) {
                best = cost;
                chosen = &candidate;
            }
        }
        // Assigned inside the loop so that the next note sees the new position: once fxL has put
        // hand 0 into position 3, btB costs nothing there.
        if (chosen)
            AssignFinger(hands, chosen->hand, chosen->finger, event.key, chosen->position, t, event.end);
        // The group costs as much as its hardest note.
        if (!groupSet || best > group.cost) {
            group = {event, best};
            groupSet = true;
        }
    }
    return group;
}

float UnshiEstimator::TransitionCost(int hand, HandPosition from, HandPosition to, float t, const HandMap& hands) {
    float base = BaseCost(to);
    // Staying in place costs only the base cost, without any test of the time.
    if (from == to)
        return base;
    const bool knobHold = IsAnyHandOnKnob(hands, t);
    // While a hand is on a knob, moving into position 5 has no base cost.
    if (knobHold && to == 5)
        base = 0;
    if (from == kFreeHand)
        return base;

    const HandState& state = hands.at(hand);
    // Zero or negative while the hand still holds a note at T.
    float dt = t - state.busyUntil;
    // These moves may start as soon as finger 0 is ready, even if another finger holds on; max
    // lets this lengthen the available time but never shorten it.
    if (IsMove(from, to, 3, 4) || IsMove(from, to, 5, 6))
        dt = std::max(t - FingerReadyTime(state.fingers[0]), dt);
    // Here fingers 1 and 2 must both be ready, so the later of the two counts.
    if (IsMove(from, to, 5, 7))
        dt = std::max(std::min(t - FingerReadyTime(state.fingers[1]), t - FingerReadyTime(state.fingers[2])), dt);
    if (to == kOwnKnob || to == 3)
        dt *= kKnobTargetSlowdown;
    // Must come before the curve, which would treat a negative time like a merely quick move and
    // could give a cost below 1.
    if (dt <= 0)
        return kUnplayable;

    // 0 for a move with 0.25 s or more, rising to 1 as the time shrinks to nothing.
    const float x = std::clamp(4 * (kQuickMoveSeconds - dt), 0.0f, 1.0f);
    // An S-curve divisor: about 149 at x = 0, 2 at x = 0.5 and almost 1 at x = 1, so distance
    // hardly matters with enough time. From 3 to 7 in 0.125 s, x is 0.5 and the cost is 0.5 / 2 +
    // 0.05 = 0.3.
    const float spread = std::exp(-kCurveSteepness * (x - 0.5f)) + 1;
    // Crossing over while a hand is already on a knob counts double on the base cost.
    if (to == kOtherKnob && knobHold)
        base *= 2;
    return std::clamp(LeanDistance(from, to) / spread + base, 0.0f, 1.0f);
}

}  // namespace PellinorTest
