#pragma once

#include <array>
#include <cstdint>

#include "gamedata/settings/cabinet_blocks.h"
#include "qz2d/layers/primitives.h"
#include "scene/test_menu/settings_page.h"

namespace test_menu {

struct SoundValues {
    std::uint32_t attractVolume = 0;
    std::uint32_t volume = 0;
    std::uint32_t wooferVolume = 0;

    bool operator==(const SoundValues&) const = default;
};

}  // namespace test_menu

/// "SOUND OPTIONS": the three volumes, heard on the menu music, and checks of the speakers and headphones.
class CSoundTestMenuScene final : public CSettingsTestMenuScene<CSoundTestMenuScene, test_menu::SoundValues> {
public:
    CSoundTestMenuScene();

private:
    enum class Output { Keep, Speakers, Headphones };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    test_menu::SoundValues ReadValues() const override;
    test_menu::SoundValues FactoryValues() const override;
    bool SaveValues(const test_menu::SoundValues& values) override;
    void DrawValue(int row, int y) override;
    const char* const* HelpOf(const Item& item) const override;
    void OnCursorMoved() override;

    void StateAttractVolume();
    void StateScaleCheck();
    void StatePhaseCheck();
    void StateSpeakerVolume();
    void StateWooferVolume();
    void StateHeadphoneVolume();
    /// The factory volumes, heard at once on the speakers; the headphones keep the sound device's level.
    void FactorySettings();

    /// The keys of a volume row; gives the value moved within 0..highest.
    int StepVolume(int value, int highest, int& direction);
    void ApplyItemOutput();
    bool IsServiceRepeatDue() const;
    int FramesPerSecond() const;
    void PlayCheckSound(int index) const;
    /// The cursor keys of a check row; true when the cursor has left it.
    bool LeaveCheck();
    void DrawBars();

    std::array<Item, 14> m_itemTable;
    int m_headphoneLevel = 0;
    Output m_output = Output::Keep;
    std::uint32_t m_framesInOutput = 0;
    bool m_muted = false;
    bool m_musicPlaying = false;
    int m_note = 0;
    std::uint32_t m_serviceHeld = 0;
    QZ2D::CBoxFillPrim m_bars;
    QZ2D::CBoxPrim m_frames;
};
