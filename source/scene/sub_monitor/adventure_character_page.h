#pragma once

#include <array>
#include <memory>

#include "framework/sub_monitor.h"
#include "qz2d/text/kazari_font.h"
#include "scene/sub_monitor/layer_component.h"
#include "ui/touch/touch_button.h"

/// The touch screen of the adventure's map select: the two forms of the character, the chosen one marked and named.
/// It stores nothing; the map select gives it the player's choice and takes a new one from it.
class CSubMonitorProcess::CSubMonitorPawAdvCharacterSelectImpl final
    : public framework::ISubMonitorAdventureCharacterPage,
      public CLayerComponent {
public:
    static constexpr int kChoices = 2;

    explicit CSubMonitorPawAdvCharacterSelectImpl(const CCommonFrame& frame);
    ~CSubMonitorPawAdvCharacterSelectImpl() override;

    bool IsCharacterChanged() const override { return m_changed; }
    void SetCharacter(std::uint32_t characterId) override;
    std::uint32_t GetCharacter() const override { return m_characterId; }
    void ResetCharacter() override;

    void Update() override;
    void Draw() override;
    void PlayIn() override;
    void PlayOut() override;
    bool IsHidden() const override;

private:
    void ShowChoice(int choice, bool silent);

    const CCommonFrame& m_frame;
    std::array<std::unique_ptr<CMCTouchButton>, kChoices> m_buttons;
    std::uint32_t m_characterId = 0;
    bool m_changed = false;
    std::unique_ptr<CULKazariFontMcOff> m_comment;
};
