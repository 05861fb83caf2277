/*
 * Plays a list of entries one by one on a single layer. Open stores the list, StateShow fills the
 * layer from the entry at m_index and plays its entry animation, StateWait holds it, and StateOut
 * plays the exit and either goes back to StateShow for the next entry or ends idle. SetMusic and
 * FillPanels do the filling and clear what the entry before left. Both animations run at double
 * speed when the player holds the right buttons as they start.
 */
#include "ui/windows/music_unlock_window.h"

#include <utility>

#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/music_clips.h"
#include "assets/sound/sound_control.h"
#include "assets/text/music_glyphs.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "platform/math/random.h"
#include "platform/text/format.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_ex.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr int kPackages[] = {WidgetPackage::kWindow, assets::kLevelPlatePackage};
constexpr std::uint32_t kStayMs = 4000;
constexpr float kLevelTextLift = -3;
constexpr int kCheers[] = {3, 4};

// Panels count from 0 but the clips from 1: panel 0 with "/num_usr" gives diff_1_usr/num_usr.
std::string PanelPath(int panel, const char* child = "") {
    return FormatString("diff_%d_usr%s", panel + 1, child);
}

const char* MessageOf(CMusicUnlockWindow::Kind kind) {
    switch (kind) {
        case CMusicUnlockWindow::Kind::ConditionRevealed:
            return GetLocalizedText(gamedata::TextId::MusicConditionRevealed);
        case CMusicUnlockWindow::Kind::CanBeInput: return GetLocalizedText(gamedata::TextId::MusicCanBeInput);
        case CMusicUnlockWindow::Kind::Unlocked: return GetLocalizedText(gamedata::TextId::MusicUnlocked);
    }
    return "";
}

// Double speed asks for both FX buttons or START to be held. It is sampled only on the first frame
// of StateShow and of StateOut, so a later press does not change an animation under way.
float WantedRate() {
    return IOUtility::IsBothFxHeld() || IOUtility::IsHeld(IO::Switch::Start) ? 2.0f : 1.0f;
}

}  // namespace

bool CMusicUnlockWindow::Initialize(QZ2D::Priority priority) {
    assets::PreloadMusicGlyphs();
    GraphicUtility::LoadIfsList(kPackages);
    m_entries.clear();
    m_runner.Start(this, &CMusicUnlockWindow::StateIdle);
    // Without the layer there are no clips to bind the texts to, so setup ends here.
    if (!CreateHiddenLayer({WidgetPackage::kWindow, "win_music_unlock"}, priority))
        return false;
    m_layers.SetSmoothFilter();

    const auto bind = [&](int index, std::string_view clipName) {
        m_texts[index].SetupOnClip(GetLayer(), clipName, priority, {}, vem::kWhite, true);
        m_texts[index].SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    };
    bind(kTitleText, "title_usr");
    m_texts[kTitleText].SetFont(MusicFontUtility::GetFont());
    bind(kMessageText, "tx_usr");
    for (int panel = 0; panel < kPanelCount; ++panel) {
        // The level plate goes into the panel before the number text is bound to a clip below that
        // panel.
        GraphicUtility::SetClipSymbol(GetLayer(), PanelPath(panel), assets::kLevelPlatePackage, "level_small");
        bind(kFirstLevelText + panel, PanelPath(panel, "/num_usr"));
        m_texts[kFirstLevelText + panel].SetOffset(0, kLevelTextLift);
    }
    return true;
}

void CMusicUnlockWindow::Release() {
    // The texts are dropped before the layer that they are bound to, and the jacket after it,
    // since a clip of the layer was given its bitmap.
    m_texts = {};
    CLayeredComponent::Release();
    m_jacket.reset();
}

void CMusicUnlockWindow::Update() {
    m_runner.Update();
    for (CULKazariFont& text : m_texts)
        text.Update();
}

void CMusicUnlockWindow::Draw() {
    for (CULKazariFont& text : m_texts)
        text.Draw();
}

// Stops the layer and forgets the message, but leaves the state, the entries and m_index alone.
void CMusicUnlockWindow::Reset() {
    m_layers.Play(false);
    m_message.clear();
}

void CMusicUnlockWindow::Open(std::vector<Entry> entries, std::string message) {
    if (!IsIdle())
        return;
    m_entries = std::move(entries);
    m_message = std::move(message);
    m_index = 0;
    // An empty list is harmless: StateShow finds m_index 0 not below size 0 and returns to idle.
    m_runner.ChangeState(&CMusicUnlockWindow::StateShow);
}

void CMusicUnlockWindow::SetMusic(const Entry& entry) {
    // Texts and panels are emptied first, because an entry with fewer charts, or with an unknown
    // music, would otherwise keep those of the entry before.
    for (CULKazariFont& text : m_texts)
        text.SetText({});
    for (int panel = 0; panel < kPanelCount; ++panel)
        GetLayer()->SetClipVisible(PanelPath(panel), false);
    const MusicInfoEntry* music = FindMusic(entry.musicId);
    GetLayer()->SetClipVisible("jacket_usr", music != nullptr);
    // An unknown music still plays its turn, with no jacket, texts or panels.
    if (!music)
        return;

    // The first chart listed also decides which title and jacket are shown.
    const int chart = FillPanels(*music, entry.charts);
    m_texts[kTitleText].SetText("[f:12][c:FF545754][dsc:33666666:88666666][ds:2][sz:22][c:FFFFFF]" +
                                GetChartTitle(*music, chart, true));
    m_jacket = CIndividualJacketLoader::GetInstance().GetJacket(entry.musicId, chart, assets::JacketSize::Normal);
    GetLayer()->SetTextureOfClips("jacket_usr", m_jacket->GetBitmapInfo());
    m_texts[kMessageText].SetText(m_message.empty() ? MessageOf(entry.kind) : m_message);
}

int CMusicUnlockWindow::FillPanels(const MusicInfoEntry& music, const gamedata::PerChart<bool>& charts) {
    int firstChart = 0;
    // Panels fill from the left without gaps, and charts beyond the fourth listed one are left
    // out. If charts 1 and 3 are marked and have levels, they take panels 0 and 1, and the result
    // is 1.
    for (int chart = 0, panel = 0; chart < gamedata::kChartCount && panel < kPanelCount; ++chart) {
        const int level = gamedata::GetChartLevel(music, chart);
        if (!charts[chart] || !gamedata::IsChartLevel(level))
            continue;
        if (panel == 0)
            firstChart = chart;
        // Levels are stored from 0 and shown from 1, so a stored 15 reads 16 and a stored 0 reads
        // 01.
        m_texts[kFirstLevelText + panel].SetTextF("[f:11][sz:24]%02d", level + 1);
        GetLayer()->SetClipTexture(PanelPath(panel, "/level_usr"),
                                   GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(music, chart)));
        // The panel number advances only here, after its text, frame and visibility have all used
        // the same one.
        GetLayer()->SetClipVisible(PanelPath(panel++), true);
    }
    return firstChart;
}

void CMusicUnlockWindow::SetRate(float rate) {
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetPlayRate(rate);
}

void CMusicUnlockWindow::StateShow() {
    // This ends an empty list and also keeps the code below from using a missing layer.
    if (m_index >= m_entries.size() || !GetLayer()) {
        m_runner.ChangeState(&CMusicUnlockWindow::StateIdle);
        return;
    }
    if (m_runner.IsFirstFrameOfState()) {
        SetMusic(m_entries[m_index]);
        GraphicUtility::StartLayer(GetLayer());
        WidgetSound::kUnlock.Play();
        // Only a real unlock gets a voice, one of the two cheers at random: a draw above 0.5 picks
        // the second.
        if (m_entries[m_index].kind == Kind::Unlocked)
            CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_12_end,
                                                              kCheers[GetRandomEngine().Unit() > 0.5f]);
        SetRate(WantedRate());
    }
    if (ui::HasLayerReached(GetLayer(), "in_end")) {
        // The fast rate is for the animation alone; the layer goes back to normal speed before the
        // wait.
        SetRate(1);
        m_runner.ChangeState(&CMusicUnlockWindow::StateWait);
    }
}

void CMusicUnlockWindow::StateWait() {
    if (m_runner.GetMsInState() >= kStayMs || IsStartTriggered() || IOUtility::IsAnyBtTriggered())
        m_runner.ChangeState(&CMusicUnlockWindow::StateOut);
}

void CMusicUnlockWindow::StateOut() {
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(GetLayer(), "out", false);
        WidgetSound::kWindowClose.Play();
        SetRate(WantedRate());
    }
    if (!ui::HasLayerReached(GetLayer(), "out_end"))
        return;
    m_layers.SetVisible(false);
    // With two entries the index goes from 0 to 1 and the second is shown; then it reaches 2 and
    // the window ends.
    if (++m_index < m_entries.size()) {
        m_runner.ChangeState(&CMusicUnlockWindow::StateShow);
        return;
    }
    // The message holds for the whole list, so it is cleared only after the last entry.
    m_message.clear();
    m_runner.ChangeState(&CMusicUnlockWindow::StateIdle);
}
