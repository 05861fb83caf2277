/*
 * Declares the tile as both a menu component and the list's panel interface. Its content hangs on
 * m_entry and the flags beside it, its appearance on a runner that goes from idle through in to
 * wait, and through out back to idle. The inline setters only store a flag, so a caller follows
 * them with Redraw or a forced SetChart to make it visible.
 */
#pragma once

#include <array>
#include <cstdint>

#include "assets/pictures/jacket_texture.h"
#include "platform/state_machine.h"
#include "qz2d/binders/ul_control.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/text/kazari_font.h"
#include "scene/music_select/model/music_panel_model.h"
#include "scene/music_select/music_list_parts.h"
#include "ui/component/menu_component.h"

namespace MusicSelectComponent {

/// One song tile of the music list: jacket, title, level, clear mark, grade and the badges of one chart. The list
/// decides what it shows and when it comes and goes, the panel model what the chart's tile says; the panel only
/// turns that into pictures.
class CMusicPanel final : public CMenuComponentBase, public IMusicListPanel {
public:
    CMusicPanel();
    ~CMusicPanel() override;

    bool Initialize(QZ2D::Priority priority) override;
    void Release() override;
    void Update() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    void SetSlotAlpha(float alpha) override;
    void SetSelectHidden(bool hidden) override;

    // IMusicListPanel
    void SetChart(const MusicSelect::ChartSelection& chart, bool redraw) override;
    // Refers to the panel's own entry, so what it reads changes with the next SetChart or Release.
    const MusicSelect::ChartSelection& GetChart() const override { return m_entry; }
    void SetMarked(bool marked) override { m_picked = marked; }
    void SetPlaceholder(bool placeholder) override { m_mixIdForm = placeholder; }
    // Handed to the panel model by Refresh; a restricted panel is the one shown as unlocked.
    void SetRestricted(bool restricted) override { m_showAsUnlocked = restricted; }
    void Redraw() override { Refresh(); }
    void StartIn() override { m_runner.ChangeState(&CMusicPanel::StateFuncIn); }
    void StartOut() override { m_runner.ChangeState(&CMusicPanel::StateFuncOut); }
    // True once the entrance is over and until StartOut.
    bool IsMain() const override { return m_runner.Is(&CMusicPanel::StateFuncWait); }
    bool IsIdle() const override { return m_runner.Is(&CMusicPanel::StateFuncIdle); }

    QZ2D::CLayerBase* GetLayer() const { return m_layers.GetLayer(0); }

private:
    // The values index m_elements and kElementClips, so kElementCount must stay last.
    enum Element {
        kMatching,
        kJacket,
        kNew,
        kSafe,
        kMark,
        kGrade,
        kLevelLabel,
        kFavourite,
        kLock,
        kRecord,
        kBest,
        kBest2,
        kClassIcon,
        kPicked,
        kElementCount,
    };
    enum Text { kTitle, kLimit, kWeekly, kTextCount };

    // Idle and wait have no work per frame. They are separate functions because IsIdle and IsMain
    // tell the states apart by them.
    void StateFuncIdle() {}
    void StateFuncIn();
    void StateFuncWait() {}
    void StateFuncOut();

    void Refresh();
    void ShowSelectFrame();
    void RefreshClearMarkAndGrade();
    void Replay();
    void ShowLocks(const MusicSelect::PanelLocks& locks);
    void ShowBadges(const MusicSelect::PanelBadges& badges);
    void UpdateLiveBadges();
    CULTexture& GetElement(Element element);

    StateFuncRunner<CMusicPanel> m_runner;
    CLayerSet m_layers;
    std::array<CULTexture, kElementCount> m_elements;
    CULMusicJacketTexture m_jacket;
    CULNumberTexture m_level;
    std::array<CULKazariFont, kTextCount> m_texts;
    CULControl m_shop;
    CULControl m_weeklyBonus;
    // An empty entry means that nothing is drawn.
    MusicSelect::ChartSelection m_entry;
    // A factor where 1 is opaque; it is scaled to percent when applied.
    float m_slotAlpha = 1.0f;
    bool m_selectHidden = false;
    bool m_picked = false;
    bool m_mixIdForm = false;
    bool m_showAsUnlocked = false;
    // These badges and the two flags below hold what was last shown, for the comparison in
    // UpdateLiveBadges.
    MusicSelect::PanelBadges m_badges;
    bool m_favourite = false;
    bool m_crossLink = false;
    bool m_levelShown = true;
};

}  // namespace MusicSelectComponent
