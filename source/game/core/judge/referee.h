#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "game/core/fwd.h"
#include "game/core/input/knob_direction.h"
#include "game/core/judge/judge_point.h"

namespace Game {

/// By note id, one result for each of the note's points; those still open have the type None.
using JudgeResultMap = std::unordered_map<ObjectId, std::vector<JudgeResult>>;

class IReferee {
public:
    virtual ~IReferee() = default;

    /// Takes the frame's input, or none with `inputOn` clear. Does nothing without a clock or buttons.
    virtual void Judge(const IJudgeTimer* clock, const IGameInput* buttons, const GameInputTumamiPair* knobs,
                       bool inputOn) = 0;
    /// The result that this call recorded; of type None when there was nothing to decide.
    virtual JudgeResult JudgeNote(const INote& note) = 0;
    /// The same for perfect play, whatever the input.
    virtual JudgeResult AutoJudgeNote(const INote& note, float time) = 0;
    /// Goes back: whatever was decided after `time` is open again.
    virtual void Update(float time) = 0;
    /// Makes room for the note's results while loading, so that judging it during play takes no allocation.
    virtual void Reserve(const INote& note) = 0;

    virtual const JudgeResultMap& GetResults() const = 0;
    virtual bool IsNoteJudged(const INote& note) const = 0;
};

/// Judges notes against the frame's input, at most one point of a note per call.
class NoteReferee final : public IReferee {
public:
    NoteReferee();

    void Judge(const IJudgeTimer* clock, const IGameInput* buttons, const GameInputTumamiPair* knobs,
               bool inputOn) override;
    JudgeResult JudgeNote(const INote& note) override;
    JudgeResult AutoJudgeNote(const INote& note, float time) override;
    void Update(float time) override;
    void Reserve(const INote& note) override;

    const JudgeResultMap& GetResults() const override { return m_results; }
    bool IsNoteJudged(const INote& note) const override;

private:
    struct ButtonState {
        std::vector<float> presses;  ///< of this frame, and not yet used by a note
        float lastPress = 0.0f;      ///< kept over frames, until a chip uses a press
        bool held = false;
    };

    struct KnobState {
        std::vector<float> onLaserTimes;  ///< of this frame, and not yet used by a tick
        KnobDirection direction = KnobDirection::Still;
    };

    class Sheet;

    Sheet OpenSheet(const INote& note);
    JudgeResult JudgeChipNote(Sheet& sheet);
    JudgeResult JudgeLongNote(Sheet& sheet);
    JudgeResult JudgeLongPoints(Sheet& sheet, bool holding) const;
    JudgeResult JudgeKnobNote(Sheet& sheet);
    JudgeResult JudgeKnobTick(Sheet& sheet, std::size_t index, KnobState& knob) const;

    JudgeResultMap m_results;
    /// By lane and by side. Entry 0 never has any input, and stands for a lane that does not exist.
    std::array<ButtonState, 7> m_buttons;
    std::array<KnobState, 3> m_knobs;
    float m_previousTime = 0.0f;
    float m_time = 0.0f;
};

}  // namespace Game
