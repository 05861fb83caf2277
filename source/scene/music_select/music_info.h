#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "assets/pictures/jacket_texture.h"
#include "platform/state_machine.h"
#include "qz2d/binders/ul_number_texture.h"
#include "qz2d/binders/ul_texture.h"
#include "qz2d/layers/layer_set.h"
#include "qz2d/text/kazari_font.h"
#include "scene/music_select/info_texts.h"
#include "scene/music_select/music_list_parts.h"
#include "ui/component/menu_component.h"

class EffectVisualizer;
struct MusicInfoEntry;
namespace MusicSelect {
struct InfoLocks;
}  // namespace MusicSelect

namespace MusicSelectComponent {

/// The information panel of the chart under the cursor: jackets, title, artist, BPM, the level plates with their
/// cursor, what it takes to unlock the chart, the rankings and the player's own record. It lives on clips of the
/// music-select layer, which its creator owns.
class CMusicInfo2 final : public CMenuComponentBase, public IMusicListInfo {
public:
    using ChartSlot = MusicInfoTexts::ChartSlot;
    static constexpr int kSlotCount = MusicInfoTexts::kSlotCount;
    static constexpr int kPlateCount = 4;

    CMusicInfo2();
    ~CMusicInfo2() override;

    bool Create(QZ2D::CLayerBase* parent);
    void Release() override;
    void Update() override;
    void Draw() override;

    void SetMusic(const MusicSelect::ChartSelection& entry, bool force);
    void SetPanelVisible(bool shown);
    /// True when the chart changed.
    bool ChangeChart(int chart);
    /// Slides the panel in or out; at once without the animation.
    void SetPanelOpen(bool open, bool immediate);
    bool IsPanelOpen() const { return m_shown; }
    void SetSpecialFolder(bool special) { m_specialFolder = special; }

    // IMusicListInfo
    void SetChart(const MusicSelect::ChartSelection& chart, bool notify) override;
    void SetRestricted(bool restricted) override { SetSpecialFolder(restricted); }
    void SetShown(bool shown) override { SetPanelVisible(shown); }
    bool IsMain() const override { return m_runner.Is(&CMusicInfo2::StateFuncWait); }

    // What the main selection asks of the chart under the cursor.
    bool IsChartFree() const { return m_chartFree; }
    bool CanInput() const { return m_canInput; }
    bool IsLimited() const { return m_limited; }
    const std::array<ChartSlot, kSlotCount>& GetSlots() const { return m_slots; }
    const CULKazariFont& GetText(int index) const { return m_texts[static_cast<std::size_t>(index)]; }

    enum Text {
        kTitle = 0,
        kArtist = 1,
        kUnlockText = 2,
        kBpm = 3,
        kEffector = 4,
        kIllustrator = 5,
        kRate = 6,
        kPrice = 7,
        kAreaName = 8,
        kFirstRivalName = 12,
        kFirstExRate = 20,
        kAverageName = 26,
        kAverageScore = 27,
        kAverageExRate = 28,
        kTextCount = 29,
    };

private:
    enum Layer { kRanking, kLockText, kInputText, kInfoLockText };
    enum Texture { kBackJacket, kInfoJacket, kMark, kGrade, kFirstPlate = 4, kFirstPlateLabel = 8, kBestIcon = 12 };
    static constexpr int kTextureCount = 13;

    void StateFuncInit();
    void StateFuncWait() {}
    void StateFuncLevelMove();
    void StateFuncIn();
    void StateFuncOut();
    void PlayPanel(std::string_view label, std::string_view endLabel, int sound);

    // The refresh of everything, and of the ranks and records.
    void Refresh();
    void RefreshUnlockPanel(const MusicSelect::InfoLocks& locks, int price);
    void RefreshTexts(const MusicInfoEntry* music);
    void RefreshRankings(const MusicInfoEntry* music);
    void RefreshRecord();
    void RefreshLevelNumbers();
    int GetSelectedSlot() const;
    void StopCursorAtChart();
    void MovePanelHeight();

    CULTexture& GetTexture(int index);
    QZ2D::CLayerBase* GetLayer(Layer layer) const { return m_layers.GetLayer(layer); }

    StateFuncRunner<CMusicInfo2> m_runner;
    CLayerSet m_layers;
    QZ2D::CLayerBase* m_parent = nullptr;
    std::array<CULMusicJacketTexture, 2> m_jackets;
    std::array<CULTexture, kTextureCount> m_textures;
    std::array<CULNumberTexture, kPlateCount> m_levels;
    std::array<bool, kPlateCount> m_levelPlayable{};
    std::array<CULKazariFont, kTextCount> m_texts;
    std::array<VEM_BITMAP_INFO, 10> m_largeDigits{};
    std::array<VEM_BITMAP_INFO, 10> m_smallDigits{};
    MusicSelect::ChartSelection m_entry;
    bool m_shown = false;
    bool m_panelShown = false;
    bool m_chartFree = false;
    bool m_canInput = false;
    bool m_limited = false;
    bool m_specialFolder = false;
    int m_targetHeight = 189;
    bool m_crossLink = false;
    std::shared_ptr<EffectVisualizer> m_radar;
    int m_exDisplay = 0;
    std::array<ChartSlot, kSlotCount> m_slots{};
    int m_restoreVolume = 0;
};

}  // namespace MusicSelectComponent
