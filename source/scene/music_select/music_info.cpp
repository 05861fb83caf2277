/*
 * Drives the panel that shows the selected chart, with its jackets, level plates, texts, radar and
 * rival rankings. Create binds all of it to a parent layer and Release lets it go. SetChart leads
 * to SetMusic, which stores the entry in m_entry and calls Refresh, and ChangeChart adds the
 * cursor's move between plates. Update has to run once a frame, because it moves the panel,
 * advances m_runner and notices changed options. The opening, closing and cursor states each
 * return to StateFuncWait by themselves.
 */
#include "scene/music_select/music_info.h"

#include <algorithm>

#include "gamedata/credit_state.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/rival_game_data.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_options.h"
#include "platform/text/format.h"
#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/music_select/info_layout.h"
#include "scene/music_select/stage_record.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/profile/radar_chart.h"

namespace MusicSelectComponent {

using namespace MusicInfoLayout;

CMusicInfo2::CMusicInfo2() = default;

CMusicInfo2::~CMusicInfo2() {
    Release();
}

// Textures share one index range, but the two jackets are kept in m_jackets under the same index,
// so kBackJacket and kInfoJacket must also be valid positions there.
CULTexture& CMusicInfo2::GetTexture(int index) {
    return index == kBackJacket || index == kInfoJacket ? m_jackets[static_cast<std::size_t>(index)]
                                                        : m_textures[static_cast<std::size_t>(index)];
}

bool CMusicInfo2::Create(QZ2D::CLayerBase* parent) {
    // Lets go of what an earlier Create bound, so the panel can be created again on another
    // parent.
    Release();
    CMenuComponentBase::Initialize(0);
    m_parent = parent;
    // The digit clips set up further down lie below level_usr, so its symbol is put in first.
    for (int plate = 0; plate < kPlateCount; ++plate)
        GraphicUtility::SetClipSymbol(parent, PlateClip(plate, "/level_usr"), kLevelPackage, "level_sel");
    if (m_layers.Create(kLayerRows, 0)) {
        // All layers are stopped, then the three text layers get their play rate back.
        m_layers.Stop();
        for (const Layer layer : {kLockText, kInputText, kInfoLockText})
            GetLayer(layer)->SetPlayRate(1);
    }
    for (int texture = 0; texture < kTextureCount; ++texture)
        GetTexture(texture).Init(parent, GetTextureClip(texture));
    for (int plate = 0; plate < kPlateCount; ++plate) {
        // The strings are kept in a named array because clips holds bare pointers into them, which
        // must stay valid through Init.
        const std::array<std::string, 2> names = {PlateClip(plate, "/level_usr/num_01_usr"),
                                                  PlateClip(plate, "/level_usr/num_10_usr")};
        const std::array<const char*, 2> clips = {names[0].c_str(), names[1].c_str()};
        m_levels[static_cast<std::size_t>(plate)].Init(parent, kLevelDigitCount, kLevelZeroFill, true, clips,
                                                       "num_level_%d");
        m_levels[static_cast<std::size_t>(plate)].packageId = kDigitPackage;
    }
    for (int text = 0; text < kTextCount; ++text) {
        const TextPlace place = GetTextPlace(text);
        // A text sits either on the parent or on one of the panel's own layers, as its place says.
        QZ2D::CLayerBase* layer = place.onParent ? parent : GetLayer(static_cast<Layer>(place.layer));
        CULKazariFont& font = m_texts[static_cast<std::size_t>(text)];
        font.SetupOnClip(layer, place.clip, place.priority, {}, place.color, false,
                         place.scrolling ? std::optional(qz2d::Marquee{}) : std::nullopt);
        font.SetAlign(place.align);
        font.SetOffset(0, place.offsetY);
    }
    if (QZ2D::CLayerBase* ranking = GetLayer(kRanking)) {
        const int rivals = gamedata::GameData<CRivalGameData>().GetRivalCount();
        // One row more than there are rivals is shown: one rival shows rows 0 and 1, three show
        // rows 0 to 3, and without rivals the bound of 1 hides row 0 too.
        for (int row = 0; row < kRivalRows; ++row)
            ranking->SetClipVisible(RivalClip(row, ""), rivals >= std::max(row, 1));
        ranking->SetClipVisible("ranking_rival_usr", rivals >= 1);
        for (const char* clip : kHiddenTopClips)
            ranking->SetClipVisible(clip, false);
        for (int row = 0; row < kRivalRows; ++row)
            ranking->SetClipTexture(RivalClip(row, "/rank_usr"), kRivalRankPictures[row]);
    }
    // Any relation other than kLinkedServiceRuvo gets the second picture.
    if (parent && parent->GetMovieClip("info_usr/link_usr"))
        GraphicUtility::SetClipSymbol(
            parent, "info_usr/link_usr", kMusicSelectPackage,
            gamedata::GetPlayerInfo().cloudRelation == kLinkedServiceRuvo ? "link_ruvo" : "link_wendle");
    if (parent)
        m_radar = std::make_shared<EffectVisualizer>(EffectVisualizer::Type::Effect, parent,
                                                     "info_usr/effect_visualizer_usr");
    m_largeDigits = GraphicUtility::GetDigitBitmapInfos("num_score_%d");
    m_smallDigits = GraphicUtility::GetDigitBitmapInfos("num_score_small_%d");
    // The runner starts out waiting and is sent through StateFuncInit, which normalizes the entry
    // and puts the level cursor on its plate.
    m_runner.Start(this, &CMusicInfo2::StateFuncWait);
    m_runner.ChangeState(&CMusicInfo2::StateFuncInit);
    return true;
}

void CMusicInfo2::Release() {
    // The texts were set up on clips of the parent and of m_layers, so they are dropped before the
    // layers are released at the end.
    m_texts = {};
    for (CULNumberTexture& level : m_levels)
        level.Release();
    m_jackets = {};
    m_textures = {};
    m_entry = {};
    m_parent = nullptr;
    m_chartFree = false;
    m_radar.reset();
    m_layers.Release();
}

void CMusicInfo2::MovePanelHeight() {
    constexpr int kStep = 40;
    constexpr int kLowest = -500;
    QZ2D::CMovieClip* panel = m_parent ? m_parent->GetMovieClip("ms_sel_usr") : nullptr;
    if (!panel)
        return;
    const QZ2D::PointF at = panel->GetPositionF();
    const int x = static_cast<int>(at.x + 0.5f);
    int y = static_cast<int>(at.y + 0.5f);
    if (y != m_targetHeight) {
        // Moves 40 a frame. The distance need not be a multiple of that, so the clamp catches a
        // last step that would overshoot either end.
        y = std::clamp(y < m_targetHeight ? y + kStep : y - kStep, kLowest, kPanelHeight);
        panel->SetPosition(x, y);
    }
    // Uses the height just stepped to, so both move in the same frame; at kPanelHeight the ranking
    // layer sits at height 0.
    if (QZ2D::CLayerBase* ranking = GetLayer(kRanking))
        ranking->SetPosition(x, y - kPanelHeight);
}

void CMusicInfo2::Update() {
    MovePanelHeight();
    m_runner.Update();
    // Done again each frame, over whatever number the plates had. This format has no place for a
    // digit, so every figure gets the same picture.
    if (gamedata::IsSpecialTrackMusic(m_entry.musicId)) {
        for (CULNumberTexture& level : m_levels) {
            level.SetDigitFormat("ms_diff_num_que_i_orb");
            level.SetNumber(0);
            level.Rebuild(0);
        }
    }
    if (m_parent) {
        const bool ex = IsExScoreDisplayEnabled() || CurrentGameMode() == gamedata::GameMode::MegamixBattle;
        m_parent->SetClipVisible("info_usr/ex_score_usr", ex);
        m_parent->SetClipVisible("info_usr/max_score_usr", ex);
    }
    // Options are polled rather than announced: a changed link option renews the record alone, a
    // changed score display calls Refresh.
    if (IsCrossLinkOptionOn() != m_crossLink)
        RefreshRecord();
    // The stored choice is clamped, so the current one is compared clamped too.
    if (std::clamp(GetExScoreDisplayOption(), 0, 1) != m_exDisplay)
        Refresh();
    for (CULNumberTexture& level : m_levels)
        level.Update();
    for (CULKazariFont& text : m_texts)
        text.UpdateFromClip();
    if (m_radar)
        m_radar->Update();
}

void CMusicInfo2::Draw() {
    if (!m_shown && !m_parent)
        return;
    for (int texture = 0; texture < kTextureCount; ++texture)
        GetTexture(texture).Update();
    for (CULNumberTexture& level : m_levels)
        level.Draw();
    for (CULKazariFont& text : m_texts)
        text.Draw();
    // The radar depends on m_panelShown, which SetPanelVisible sets, and not on m_shown, which
    // follows opening and closing.
    if (m_radar && m_panelShown)
        m_radar->Draw();
}

void CMusicInfo2::SetChart(const MusicSelect::ChartSelection& chart, bool notify) {
    // Another chart of the same music plays the cursor's move when notify is set; in other cases
    // the cursor is placed without one.
    if (notify && chart.musicId == m_entry.musicId && chart.chart != m_entry.chart)
        ChangeChart(chart.chart);
    else
        SetMusic(chart, false);
}

void CMusicInfo2::SetMusic(const MusicSelect::ChartSelection& entry, bool force) {
    const auto isFree = [](const MusicSelect::ChartSelection& chart) {
        return gamedata::IsSpecialTrackMusic(chart.musicId) || ::IsChartFree(chart.musicId, chart.chart);
    };
    MusicSelect::ChartSelection next = entry;
    // The stored entry went through Normalize, so the new one has to before the two are compared.
    next.Normalize();
    // The free state is compared too, so a chart that was opened or closed since it was set is
    // refreshed although the selection is the same.
    if (!force && next == m_entry && next.musicId == m_entry.musicId && isFree(next) == m_chartFree)
        return;
    // Has to be read before m_entry is overwritten.
    const bool chartChanged = next.chart != m_entry.chart;
    m_entry = next;
    Refresh();
    if (chartChanged)
        StopCursorAtChart();
}

void CMusicInfo2::SetPanelVisible(bool shown) {
    if (m_parent) {
        if (QZ2D::CMovieClip* info = m_parent->GetMovieClip("info_usr"))
            info->SetFrame(0, true, true);
        m_parent->SetClipVisible("info_usr", shown);
        m_parent->SetClipVisible("bg_jacket_usr", shown);
    }
    m_layers.SetVisible(shown);
    for (CULKazariFont& text : m_texts)
        text.SetVisible(shown);
    m_panelShown = shown;
    if (m_radar)
        m_radar->SetVisible(shown);
    // Hiding refreshes nothing; the contents are renewed when the panel is shown again.
    if (shown) {
        Refresh();
        // Going back to the first frame put the level cursor back on the first plate.
        StopCursorAtChart();
    }
}

bool CMusicInfo2::ChangeChart(int chart) {
    if (chart == m_entry.chart)
        return false;
    const int before = m_entry.chart;
    SetMusic(MusicSelect::ChartSelection(m_entry.musicId, chart), false);
    // SetMusic normalizes the entry, which can leave the chart where it was; then no move is
    // played and the caller gets false.
    if (m_entry.chart == before)
        return false;
    const int slot = GetSelectedSlot();
    if (m_parent) {
        // The labels are chosen by the plate the cursor arrives at, and the direction by comparing
        // chart numbers. SetMusic has already stopped the cursor on the new plate, so this label
        // must come after it to play the move.
        const char* label = before < m_entry.chart ? kCursorUpLabels[slot] : kCursorDownLabels[slot];
        GraphicUtility::SetClipFrameLabel(m_parent, "info_usr/level_usr", label, true, true);
    }
    m_runner.ChangeState(&CMusicInfo2::StateFuncLevelMove);
    return true;
}

int CMusicInfo2::GetSelectedSlot() const {
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (m_slots[static_cast<std::size_t>(slot)].chart == m_entry.chart)
            return slot;
    }
    // An entry whose chart is in no slot counts as the first, so the result can index the label
    // tables in every case.
    return 0;
}

void CMusicInfo2::StopCursorAtChart() {
    if (m_parent)
        GraphicUtility::SetClipFrameLabel(m_parent, "info_usr/level_usr", kCursorStopLabels[GetSelectedSlot()], true,
                                          false);
}

void CMusicInfo2::SetPanelOpen(bool open, bool immediate) {
    QZ2D::CMovieClip* info = m_parent ? m_parent->GetMovieClip("info_usr") : nullptr;
    // While the panel's clip plays, the rankings open and close with their own animation, even when asked at once.
    if (immediate && info && !info->IsPlaying()) {
        // No state runs on this path, so m_shown is set here; otherwise StateFuncIn or
        // StateFuncOut sets it on its first frame.
        m_shown = open;
        info->SetFrameLabel(open ? "in_end" : "out_end", true, false);
        return;
    }
    m_runner.ChangeState(open ? &CMusicInfo2::StateFuncIn : &CMusicInfo2::StateFuncOut);
}

void CMusicInfo2::StateFuncInit() {
    if (!m_runner.IsFirstFrameOfState())
        return;
    m_entry.Normalize();
    StopCursorAtChart();
    m_runner.ChangeState(&CMusicInfo2::StateFuncWait);
}

void CMusicInfo2::StateFuncLevelMove() {
    const QZ2D::CMovieClip* cursor = m_parent ? m_parent->GetMovieClip("info_usr/level_usr") : nullptr;
    // Without a cursor clip there is nothing to wait for, so the state ends at once.
    if (!cursor || cursor->IsPastLabel(kCursorStopLabels[GetSelectedSlot()]))
        m_runner.ChangeState(&CMusicInfo2::StateFuncWait);
}

// Shared by opening and closing, and called each frame of either state: the first call starts the
// animation and the sound, and later ones wait for the end label. Without a ranking layer the
// state ends on its first frame, with the sound still started.
void CMusicInfo2::PlayPanel(std::string_view label, std::string_view endLabel, int sound) {
    QZ2D::CLayerBase* ranking = GetLayer(kRanking);
    if (m_runner.IsFirstFrameOfState()) {
        if (ranking) {
            ranking->SetFrameLabel(label, true, true);
            ranking->SetPlayRate(1);
            ranking->Play(true);
        }
        if (CtrlSound::IsSoundLoaded(Sound::Bank::System, sound)) {
            CtrlSound::SetVolume(Sound::Bank::System, sound, CtrlSound::kFullVolume);
            CtrlSound::Play(Sound::Bank::System, sound);
        }
    }
    const QZ2D::CMovieClip* root = ranking ? &ranking->RootClip() : nullptr;
    // Ends one frame ahead of the label: with the end label at frame 60, frame 59 is enough.
    if (!root || root->GetCurrentFrame() + 1 >= root->GetLabelFrame(endLabel)) {
        // The sound keeps the volume that it had; later users find it as they left it.
        if (CtrlSound::IsSoundLoaded(Sound::Bank::System, sound))
            CtrlSound::SetVolume(Sound::Bank::System, sound, CtrlSound::kFullVolume);
        m_runner.ChangeState(&CMusicInfo2::StateFuncWait);
    }
}

void CMusicInfo2::StateFuncIn() {
    if (m_runner.IsFirstFrameOfState())
        m_shown = true;
    PlayPanel("in", "in_end", kPanelInSound);
}

void CMusicInfo2::StateFuncOut() {
    // Cleared as the closing starts, so m_shown tells where the panel is heading and not that the
    // animation is over.
    if (m_runner.IsFirstFrameOfState())
        m_shown = false;
    PlayPanel("out", "out_end", kPanelOutSound);
}

}  // namespace MusicSelectComponent
