#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "qz2d/text/kazari_font.h"
#include "scene/card_entry/windows/card_entry_window.h"
#include "ui/profile/player_data_panel.h"
#include "ui/windows/music_unlock_window.h"

class CItemUnlockWindow;

namespace CardEntryComponent {

/// After the login: the player's card, the festival and e-money banners, the linked-service prompt and the masked
/// card number; once shown, it announces one by one the musics and items that the service has just given.
class CCardEntryPlayerData final : public CCardEntryWindow<CCardEntryPlayerData> {
public:
    static constexpr std::string_view kName = "CCardEntryPlayerData";

    CCardEntryPlayerData();
    ~CCardEntryPlayerData() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;

    void Open();
    bool IsShown() const { return m_runner.Is(&CCardEntryPlayerData::StateFuncShown); }
    void Close() { m_runner.ChangeState(&CCardEntryPlayerData::StateFuncDataClose); }
    /// The prompt under the panel; the scene writes it after Open.
    void SetLinkPrompt(std::string_view text) { m_linkText.SetText(text); }

private:
    struct QueuedItem {
        std::uint32_t type;
        std::uint32_t id;
        std::uint32_t parameter;
    };

    void QueuePresents();
    void SetFestivalBanner();
    void StateFuncShow();
    void StateFuncShown();
    void StateFuncDataClose();

    CULKazariFontMcOff m_festivalText;
    CULKazariFontMcOff m_linkText;
    PlayerDataPanel m_panel;
    CULKazariFontMcOff m_numberFont;
    std::unique_ptr<CMusicUnlockWindow> m_musicUnlock;
    std::unique_ptr<CItemUnlockWindow> m_itemUnlock;
    std::vector<QueuedItem> m_items;
    std::vector<CMusicUnlockWindow::Entry> m_musics;
    bool m_eventCodeShown = false;
    bool m_masked = true;
};

}  // namespace CardEntryComponent
