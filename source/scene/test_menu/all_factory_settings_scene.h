#pragma once

#include "scene/test_menu/test_menu_base.h"

class CCabinetSettingGameData;

/// Sets every operator setting but the switch counters, the bookkeeping, the clock, the tax rate and the e-money
/// logs back to the factory values, and saves them. False when a record could not be saved.
bool ApplyAllFactorySettings(CCabinetSettingGameData& settings);

/// "ALL FACTORY SETTINGS": asks twice, then resets.
class CAllFactorySettingsTestMenuScene final : public CBaseTestMenuScene {
private:
    enum class Step { Ask, Confirm, Reset, Done, NoModification };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void ChangeStep(Step step);

    Step m_step = Step::Ask;
    std::uint32_t m_frames = 0;
    bool m_saved = true;
};
