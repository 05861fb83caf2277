#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/state_machine.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "sound/voice/voice.h"

class CCardEntryWork;

namespace scene {

/// A crew of the dial, or the shuffle entry that stands for a starred crew drawn at random.
inline constexpr int kShuffleCrew = -2;

}  // namespace scene

// The player's starred crews. The shuffle entry and crews that cannot be chosen are never starred.
bool IsCrewStarred(int crew, int costume);
bool HasStarredCrew();
/// Stars the crew in its chosen costume, or takes its star away. False when it cannot have one, or the list is full.
bool ToggleCrewStar(int crew);
bool IsCrewShuffleActive();
/// The dial's crews in their order: the listed crews that the player may choose, the default crew, and the shuffle
/// entry while stars are offered. Never empty.
std::vector<int> ListDialCrews();

/// The crews in the order of the dial, and the costumes that the player has of each.
class CCharacterSelect {
public:
    static constexpr int kSlots = 11;
    static constexpr int kCentreSlot = 5;
    static constexpr int kApplyDelay = 36;
    static constexpr int kLockAfterApply = 48;

    enum class Phase { Cleared = -1, Idle = 0, Opening = 1, Ready = 2, Deciding = 3 };

    explicit CCharacterSelect(CCardEntryWork* work);
    ~CCharacterSelect();

    void Create();
    void Open();
    void Decide();
    void Update();
    void Draw();

    /// Mode 1 turns the dial, mode 0 changes the centre crew's costume. Only while ready.
    bool Move(int delta, int mode);
    int GetCursorCrew() const;
    int GetCursorCostume() const;
    int GetCrewAtSlot(int slot) const;
    const std::vector<int>& GetCrews() const { return m_crews; }

    Phase GetPhase() const { return m_phase; }
    bool IsDialSettled() const;
    int GetApplyCountdown() const { return m_applyCountdown; }
    int GetLockCountdown() const { return m_lockCountdown; }
    int GetLastCrew() const { return m_lastCrew; }
    int GetShuffleCrew() const { return m_shuffle.first; }
    int GetShuffleCostume() const { return m_shuffle.second; }
    /// Stores every crew's current costume.
    void SaveCostumes() const;

private:
    struct Costumes {
        std::vector<int> owned;
        std::size_t current = 0;
    };
    struct Slot {
        QZ2D::LayerPtr icon;
        QZ2D::LayerPtr star;
        float homeX = 0, targetX = 0, homeScale = 0, targetScale = 0;
    };

    int CostumeOf(int crew) const;
    void ApplyCrew();
    void SetDialTargets(int direction);
    void AnimateDial();
    void UpdateNamePlate();
    void UpdateCreditText();
    void UpdateDialGuide();
    void PlayDialLabel(std::string_view label);
    void UpdateStars();
    QZ2D::CLayerBase* GetBase() const { return m_layers.GetLayer(0); }

    CCardEntryWork* m_work;
    CLayerSet m_layers;
    std::array<Slot, kSlots> m_slots;
    std::vector<int> m_crews;
    int m_cursor = -1;
    std::map<int, Costumes> m_costumes;
    Phase m_phase = Phase::Idle;
    int m_applyCountdown = -1;
    int m_lockCountdown = -1;
    int m_fadeLength = 15;
    int m_fadeCount = 0;
    int m_lastCrew = 0;
    int m_lastCostume = 0;
    std::pair<int, int> m_shuffle{0, 0};
    CULKazariFontMcOff m_creditText;
    int m_waitFrames = 0;
};

/// The navigator picker that the my-room scene opens: it makes a dial each time, reads the knobs, plays the voices
/// and stores the choice.
class CCharacterSelectComponent {
public:
    explicit CCharacterSelectComponent(CCardEntryWork* work);
    virtual ~CCharacterSelectComponent();

    void Open() { m_runner.ChangeState(&CCharacterSelectComponent::StateFuncOpen); }
    void Update();
    void Draw();
    bool IsIdle() const { return m_runner.Is(&CCharacterSelectComponent::StateFuncRest); }
    const CCharacterSelect* GetPicker() const { return m_picker.get(); }

    void StateFuncRest() {}
    void StateFuncOpen();
    void StateFuncMain();
    void StateFuncClose();

    /// The voice of that index in the navigator's customize bank; null when the category has no bank.
    static QZSoundLib2017::VoicePtr GetCustomizeVoice(int index);

private:
    void DecideNow();
    /// Loads the decided navigator's voices and says the decision with the voice that fits.
    void SayDecision(int crew, int costume, bool specialPlayed);

    CCardEntryWork* m_work;
    StateFuncRunner<CCharacterSelectComponent> m_runner;
    std::unique_ptr<CCharacterSelect> m_picker;
    int m_decidedCrew = 0;
    /// The farewell of the navigator who was there when the picker opened; it outlives a switch of the voice set.
    QZSoundLib2017::VoicePtr m_heldVoice;
};
