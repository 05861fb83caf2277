#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "game/view/hud/megamix_parts.h"
#include "qz2d/text/kazari_font.h"

class FontSet;
namespace framework {
class ISubMonitorMegamixStagePage;
}

namespace Game::Hud {

/// Up to four candidates of the next piece, on the main screen and on the touch screen alike.
class HudMegamixMusicSelector {
public:
    static constexpr std::size_t kPanelCount = 4;

    /// One candidate on a clip of its layer.
    class MusicSelectorPanel {
    public:
        enum class State : std::uint32_t { Idle = 0, Shown = 1, Selected = 2, SelectedTwice = 3 };

        /// With `font`, the level takes that font set in place of the screen's.
        MusicSelectorPanel(SharedLayer layer, std::string clipPath, std::uint32_t textPriority, bool swapSymbol,
                           FontSet* font = nullptr);

        void Show(MegamixMusicKey key, bool valid);
        void Tap();
        void Deselect();
        void Launch();
        void Hide();
        /// Once a frame: the jacket and the level.
        void Update();
        void Draw() { m_level.Draw(); }
        State GetState() const { return m_state; }
        void SetTextPriority(QZ2D::Priority priority) { m_level.SetPriority(priority); }

    private:
        void PlayFrom(std::string_view label);

        SharedLayer m_layer;
        std::string m_clipPath;
        CKazariFont m_level;
        std::function<void()> m_jacket;
        State m_state = State::Idle;
    };

    explicit HudMegamixMusicSelector(std::uint32_t priority);

    void Update();
    void Draw();
    /// From any thread: rasterises the glyphs of the cards' titles on the touch screen's jackets and of the levels'
    /// numbers of every panel on either screen, so that the frame that first shows them only gives them their chips.
    static void PrepareGlyphs(std::span<const MegamixMusicKey> cards);
    /// Nothing for an empty list.
    void Show(const std::vector<MegamixMusicKey>& choices);
    void Select(std::uint32_t index);
    /// Takes candidate 0 when none was selected.
    void Close();
    bool IsShown() const { return m_shown; }
    /// The layer and the candidates' levels together.
    void SetPriority(QZ2D::Priority priority);
    const MusicSelectorPanel& GetPanel(std::size_t index) const { return m_panels[index]; }

private:
    SharedLayer m_layer;
    std::vector<MusicSelectorPanel> m_panels;
    bool m_shown = false;
};

}  // namespace Game::Hud
