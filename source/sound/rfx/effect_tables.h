#pragma once

#include <map>
#include <span>
#include <string>

#include "sound/rfx/effect_params.h"

namespace QZSoundLibRfx {

/// An FX effect has two passes; the second processes what the first made.
inline constexpr int kPassCount = 2;

struct EffectSlot {
    EffectKind kind = EffectKind::None;
    int index = 0;  ///< The extra wave of an OriginalEffect.
    EffectParams params;
};

struct TabEffectSlot {
    TabEffectType type = TabEffectType::None;
    EffectParams params;
};

/// What the effect ids of a timeline mean. Ids run from 0 without gaps.
class EffectTables {
public:
    using FxEffect = std::array<EffectSlot, kPassCount>;
    using FxAssigns = std::array<TabParamAssign, kPassCount>;

    /// Starts with the stock effects.
    EffectTables();

    void ClearEffects();

    void SetNoEffect(int id, int pass);
    void SetBitCrusher(int id, int pass, const BitCrusherParams& params);
    void SetShortRepeat(int id, int pass, const ShortRepeatParams& params);
    void SetShortRepeat2(int id, int pass, const ShortRepeat2Params& params);
    void SetTranceGater(int id, int pass, const TranceGaterParams& params);
    void SetFlanger(int id, int pass, const FlangerParams& params);
    void SetTapeScratch(int id, int pass, const TapeScratchParams& params);
    void SetTapeScratch2(int id, int pass, const TapeScratch2Params& params);
    void SetSideChain(int id, int pass, const SideChainParams& params);
    void SetWobbler(int id, int pass, const WobblerParams& params);
    void SetPitchShifter(int id, int pass, const PitchShifterParams& params);
    void SetLowPassFilter(int id, int pass, const FilterParams& params);
    void SetHighPassFilter(int id, int pass, const FilterParams& params);
    void SetPitchShifterPG(int id, int pass, const PitchShifterPGParams& params);

    void ResetEffect(int tabId);
    void SetTabLowPass(int tabId, const FilterParams& params);
    void SetTabHighPass(int tabId, const FilterParams& params);
    void SetTabBitCrusher(int tabId, const BitCrusherParams& params);

    /// Rows 2k and 2k + 1 are the two passes of FX effect k.
    void SetTabParamAssigns(std::span<const TabParamAssign> rows);

    /// Adds the built-in entries after the chart's: the knob-driving tab effect and the song's own effects.
    void FinalizeEffects();

    /// One line per FX effect, for diagnostics.
    std::string DumpEffects() const;

    /// Null for an id without an entry.
    const FxEffect* FindFx(int id) const;
    const FxAssigns* FindAssigns(int id) const;
    const TabEffectSlot* FindTab(int tabId) const;

private:
    void SetFx(int id, int pass, EffectKind kind, EffectParams params = {});

    std::map<int, FxEffect> m_fxEffects;
    std::map<int, TabEffectSlot> m_tabEffects;
    std::map<int, FxAssigns> m_assigns;
};

}  // namespace QZSoundLibRfx
