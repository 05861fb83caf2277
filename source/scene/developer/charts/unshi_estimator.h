#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Game {
class IFumenData;
}

// How a player's two hands move over one chart: for each moment which hand and finger take each note, where the
// hands stand, how hard the move is, and whether the moment can be played at all.
namespace PellinorTest {

enum class NoteKind : std::uint8_t { ButtonLane, KnobSide };

/// A button lane (1 BT-A to 4 BT-D, 5 FX-L, 6 FX-R) or a knob (1 VOL-L, 2 VOL-R), as the chart model numbers them.
/// Value 0 is the empty key of either kind. Button lanes sort before knobs.
struct NoteKey {
    NoteKind kind = NoteKind::ButtonLane;
    std::int32_t value = 0;

    bool IsEmpty() const { return value == 0; }
    auto operator<=>(const NoteKey&) const = default;
};

struct NoteEvent {
    NoteKey key;
    float start = 0;
    float end = 0;  ///< A chip ends where it starts.
};

/// 0 a free hand, 1 on its own side's knob, 2 on the other side's, 3 to 7 over the buttons.
using HandPosition = std::int32_t;
inline constexpr HandPosition kFreeHand = 0;
inline constexpr HandPosition kOwnKnob = 1;
inline constexpr HandPosition kOtherKnob = 2;
inline constexpr int kPositionCount = 8;

inline constexpr int kLeftHand = 0;
inline constexpr int kRightHand = 1;
inline constexpr int kFingerCount = 4;  ///< Thumb, index, ring, little.

struct Finger {
    std::int32_t id = 0;
    NoteKey note;
    float end = 0;    ///< Until when the finger is bound.
    float start = 0;  ///< When it was bound.
};

struct HandState {
    std::int32_t hand = 0;
    HandPosition position = kFreeHand;
    float busyUntil = 0;   ///< The latest end of the notes that set the position.
    float lastChange = 0;  ///< When the note that set busy-until started.
    std::array<Finger, kFingerCount> fingers;
};

using HandMap = std::map<std::int32_t, HandState>;

enum CheckLevel : std::int32_t { kCheckOk, kCheckInfo, kCheckWarning, kCheckRebooted, kCheckError };

struct Moment {
    std::vector<NoteEvent> events;  ///< Knob movements, chips, long notes, each in list order.
    NoteEvent cause;                ///< The costliest note.
    float cost = 0;                 ///< 0 to 1.
    HandMap hands;
    CheckLevel level = kCheckOk;
};

struct EstimateResult {
    NoteEvent event;
    float cost = 0;
};

const char* HandPositionName(HandPosition position);
const char* CheckLevelName(CheckLevel level);
/// "btA" to "fxR", "voL", "voR"; a full-width space for either empty key.
const char* NoteKeyName(NoteKey key);

class UnshiEstimator {
public:
    static void ResetHands(HandMap& hands);
    void ResetHands() { ResetHands(m_hands); }

    /// Starts over on a chart of the music database. A chart that is excluded (difficulty 5 or more, level 20 or
    /// more, the generated musics) leaves everything as it is; a music or chart that cannot be read leaves no moment.
    void EstimateChart(int musicId, int difficulty);
    void BuildMoments(std::shared_ptr<const Game::IFumenData> chart);
    Moment EstimateMoment(const std::vector<NoteEvent>& events);

    static EstimateResult EstimateKnobs(const std::vector<NoteEvent>& knobs, HandMap& hands);
    static EstimateResult EstimateButtons(std::vector<NoteEvent> buttons, HandMap& hands);
    /// 0 to 1: the base cost of the target, and the lean between the two weighted by the time there is to move.
    static float TransitionCost(int hand, HandPosition from, HandPosition to, float t, const HandMap& hands);
    static void ReleaseFingers(HandMap& hands, float t);
    static void AssignFinger(HandMap& hands, int hand, int finger, NoteKey key, HandPosition position, float start,
                             float end);
    static void AssignWholeHand(HandMap& hands, int hand, NoteKey key, HandPosition position, float start, float end);

    const HandMap& GetHands() const { return m_hands; }
    const std::vector<Moment>& GetMoments() const { return m_moments; }

private:
    HandMap m_hands;
    std::shared_ptr<const Game::IFumenData> m_chart;
    std::map<float, std::vector<NoteEvent>> m_momentMap;
    std::vector<Moment> m_moments;
};

}  // namespace PellinorTest
