/*
 * Declares a window that works through a list of entries, each with a music, its charts and a kind
 * that selects the message. Open is accepted only in the idle state; the state functions then
 * advance m_index over m_entries until the list is done and IsIdle is true again.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedata/music/music_info_entry.h"
#include "platform/state_machine.h"
#include "qz2d/text/kazari_font.h"
#include "qz2d/textures/vem_texture.h"
#include "ui/component/menu_component.h"

/// Announces unlocked charts, one music after the other.
class CMusicUnlockWindow : public CLayeredComponent {
public:
    enum class Kind : std::uint32_t { ConditionRevealed = 2, CanBeInput = 3, Unlocked = 4 };

    struct Entry {
        int musicId = 0;
        gamedata::PerChart<bool> charts{};
        Kind kind = Kind::Unlocked;
    };

    CMusicUnlockWindow() { m_runner.Start(this, &CMusicUnlockWindow::StateIdle); }

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void Reset() override;

    /// Only while idle. A message replaces that of every entry.
    void Open(std::vector<Entry> entries, std::string message = {});
    bool IsIdle() const { return m_runner.Is(&CMusicUnlockWindow::StateIdle); }

private:
    static constexpr int kPanelCount = 4;
    // The level texts take the indices from kFirstLevelText on, one for each panel: 2 to 5.
    enum Text { kTitleText, kMessageText, kFirstLevelText };

    void SetMusic(const Entry& entry);
    /// Gives the first chart that it listed, or 0.
    int FillPanels(const MusicInfoEntry& music, const gamedata::PerChart<bool>& charts);
    void SetRate(float rate);

    void StateIdle() {}
    void StateShow();
    void StateWait();
    void StateOut();

    StateFuncRunner<CMusicUnlockWindow> m_runner;
    // Title, message and four levels make six texts, so a higher kPanelCount enlarges the array
    // too.
    std::array<CULKazariFont, kFirstLevelText + kPanelCount> m_texts;
    std::vector<Entry> m_entries;
    std::size_t m_index = 0;
    std::string m_message;
    // Held as long as a clip of the layer may show its bitmap.
    qz2d::VemTexturePtr m_jacket;
};
