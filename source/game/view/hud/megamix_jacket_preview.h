#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include "game/view/hud/megamix_parts.h"
#include "qz2d/text/kazari_font.h"

namespace Game::Hud {

/// The chosen piece's jacket, which slides in from its chooser's side to the centre while the one before leaves.
class HudMegamixJacketPreview {
public:
    /// The chooser of the opening and the closing piece.
    static constexpr std::uint32_t kNobody = 5;

    class MusicPreviewPanel {
    public:
        enum class State : std::uint32_t {
            Out = 0,
            InRight = 1,
            RightToCenter = 2,
            InLeft = 3,
            LeftToCenter = 4,
            Center = 5,
            Leaving = 6
        };

        MusicPreviewPanel(std::uint32_t front, std::uint32_t middle, std::uint32_t back);

        void Update();
        void Draw() { m_level.Draw(); }
        void SetState(State state);
        void Advance();
        void SetMusic(MegamixMusicKey key);
        /// `user` 1 is the own player, 2 a rival, 0 nobody; `frame` 1 the own frame.
        void SetChooser(std::uint32_t user, std::uint32_t frame);
        State GetState() const { return m_state; }
        const QZ2D::CLayer& GetLayer() const { return *m_layer; }
        const CKazariFont& GetLevel() const { return m_level; }

    private:
        SharedLayer m_layer;
        CKazariFont m_level;
        std::function<void()> m_jacket;
        State m_state = State::Out;
        std::uint32_t m_priorities[3];
    };

    /// The own player's id tells the own picks from the rivals'; its side gives the glows' colour.
    HudMegamixJacketPreview(std::uint32_t ownId, std::uint32_t mySide, std::uint32_t front, std::uint32_t middle,
                            std::uint32_t back);

    void Update();
    void Draw();
    /// A piece was chosen by that player id.
    void Request(std::uint32_t chooser, MegamixMusicKey key);
    /// A new turn begins.
    void Step();

    const std::shared_ptr<MusicPreviewPanel>& GetCurrent() const { return m_current; }
    const std::shared_ptr<MusicPreviewPanel>& GetNext() const { return m_next; }

private:
    using Panel = std::shared_ptr<MusicPreviewPanel>;

    std::uint32_t m_ownId;
    Panel m_current;
    Panel m_next;
    std::deque<Panel> m_pool;
    std::deque<std::pair<std::uint32_t, MegamixMusicKey>> m_pending;
    SharedLayer m_glowFromLeft;
    SharedLayer m_glowFromRight;
};

}  // namespace Game::Hud
