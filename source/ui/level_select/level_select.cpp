/*
 * Runs the window in which a chart is chosen, as a state machine that goes from idle through in,
 * loop and out back to idle. Open loads the music into the level clips, the jacket and the texts,
 * then starts the in state, or stays idle if there is no chart under the cursor or no layout. The
 * loop state reads the input, keeps m_slot in step with the cursor and stores the result, which
 * GetResult holds back until the window is idle again. Update drives the states, so the owner has
 * to keep calling it until IsClosed is true.
 */
#include "ui/level_select/level_select.h"

#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "assets/pictures/jacket_texture.h"
#include "framework/sub_monitor.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/rules/play_options.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/kazari_font.h"
#include "sound/ctrl_sound.h"
#include "ui/component/mc_manager.h"
#include "ui/level_select/level_choice.h"
#include "ui/level_select/level_title_overrides.h"
#include "ui/overlays/system_overlay.h"

namespace MusicSelectComponent {

namespace {

constexpr int kMusicSelectPackage = 36;
constexpr int kLevelPlatePackage = 179;
constexpr std::uint32_t kTimeUpExtension = 10;
constexpr int kSystemBank = 3;
constexpr int kOpenSound = 202;
constexpr int kCloseSound = 204;
constexpr int kCursorBank = 17;
constexpr int kCursorSound = 2;
constexpr int kDecideBank = 18;
constexpr int kDecideSound = 0;
constexpr const char* kLogCategory = "CLevelSelect";
constexpr const char* kTextFormat = "[f:12][c:FFFFFFFF][sz:22]";

// GaugeKind's value is the index, so the order here must follow the numbers of the switch state. A
// value past the end hides the mark.
constexpr std::array<const char*, 3> kGaugeTextures = {"panel_effective", "panel_excessive", "panel_excessive_ars"};
// Indexed by NotesOption, so the order must follow the numbers of the lane option.
constexpr std::array<const char*, 5> kNotesTextures = {"", "panel_random", "panel_mirror", "panel_random_mirror",
                                                       "panel_random_s"};

/// One level of the window: its plate, its two digits and a mark.
class CMCLevel final : public CMCManager {
public:
    CMCLevel(const QZ2D::CLayerBase* layer, std::string path) : CMCManager(layer, path) {
        QZ2D::CMovieClip clip = GetMovieClip();
        // The plate's symbol is put in before Refresh, which sets textures on clips below
        // level_usr.
        if (QZ2D::CMovieClip* plate = clip.IsBound() ? clip.GetChild("level_usr") : nullptr) {
            if (QZ2D::CFileData* package = GraphicUtility::RequirePackage(kLevelPlatePackage))
                plate->SetSymbolFromFileData(*package, "level_sel");
        }
        Refresh();
    }

    // Only stores the entry; nothing changes on screen until Refresh.
    void Set(const LevelEntry& entry) { m_entry = entry; }
    std::uint32_t GetType() const { return m_entry.type; }

    void Refresh() const {
        QZ2D::CMovieClip clip = GetMovieClip();
        if (!clip.IsBound())
            return;
        // Types 0 to 8 are drawn. A clip that ListLevels did not fill has type 9 and is hidden, so
        // a music with two charts shows two clips.
        if (m_entry.type > 8) {
            clip.SetVisible(false);
            return;
        }
        clip.SetVisible(true);
        // At most one of the three marks shows: the lock hides the sale mark, and either of them
        // hides the limit mark. An entry with all three flags set shows only the lock.
        SetChildVisible(clip, "lock_usr", m_entry.lock);
        SetChildVisible(clip, "input_usr", m_entry.input && !m_entry.lock);
        SetChildVisible(clip, "limit_usr", m_entry.limit && !m_entry.input && !m_entry.lock);
        const char* frame =
            GetDifficultyFrameLabel(LevelDisplayStyle::Select, static_cast<DifficultyKind>(m_entry.type));
        SetChildTexture(clip, "level_usr/level_usr", frame);
        char digit[24];
        // Each digit has its own texture and a leading zero is kept: level 17 gives num_level_1
        // and num_level_7, level 8 gives num_level_0 and num_level_8.
        std::snprintf(digit, sizeof digit, "num_level_%d", static_cast<int>((m_entry.level / 10) % 10));
        SetChildTexture(clip, "level_usr/num_10_usr", digit);
        std::snprintf(digit, sizeof digit, "num_level_%d", static_cast<int>(m_entry.level % 10));
        SetChildTexture(clip, "level_usr/num_01_usr", digit);
    }

private:
    static void SetChildVisible(const QZ2D::CMovieClip& clip, std::string_view name, bool visible) {
        if (QZ2D::CMovieClip* child = clip.GetChild(name))
            child->SetVisible(visible);
    }
    static void SetChildTexture(const QZ2D::CMovieClip& clip, std::string_view name, std::string_view texture) {
        if (QZ2D::CMovieClip* child = clip.GetChild(name))
            child->SetTextureByName(texture);
    }

    LevelEntry m_entry;
};

/// The four levels and the cursor on them.
class CMCLevelSelect final : public CMCManager {
public:
    explicit CMCLevelSelect(const QZ2D::CLayerBase* layer)
        : CMCManager(layer, "level_usr"),
          m_levels{CMCLevel(layer, "level_usr/level_01_usr"), CMCLevel(layer, "level_usr/level_02_usr"),
                   CMCLevel(layer, "level_usr/level_03_usr"), CMCLevel(layer, "level_usr/level_04_usr")} {}

    // Rebuilds the list and hands entry i to clip i, so the order of m_levels must stay that of
    // the layout. The cursor is placed last, from the new list.
    void SetMusic(int musicId, int wantedSlot) {
        m_list = ListLevels(musicId, wantedSlot);
        for (std::size_t i = 0; i < m_levels.size(); ++i) {
            m_levels[i].Set(m_list.levels[i]);
            m_levels[i].Refresh();
        }
        RefreshCursor();
    }

    // Plays the transition and then stores the new cursor. False means that the delta was zero,
    // that there is no cursor or that no selectable level lies in that direction; the caller then
    // leaves the jacket, the texts and the sound alone.
    bool MoveCursor(int delta) {
        const std::optional<LevelMove> move = MoveLevelCursor(m_list, delta);
        if (!move)
            return false;
        PlayLabel(move->label);
        m_list.cursor = move->cursor;
        return true;
    }

    // Writes the whole list to the clips again and puts the cursor on its resting frame.
    // StateFuncIn calls this after it has set the layer back to its first frame, so that the clips
    // match the list whatever the layout's own frames hold.
    void RefreshCursor() const {
        for (const CMCLevel& level : m_levels)
            level.Refresh();
        QZ2D::CMovieClip clip = GetMovieClip();
        if (!clip.IsBound())
            return;
        if (m_list.cursor >= kNoLevelCursor) {
            SetVisibleOfNamesakes(false);
            return;
        }
        clip.SetVisible(true);
        char label[16];
        // The labels count from one: cursor 2 rests on "stop_03".
        std::snprintf(label, sizeof label, "stop_%02d", static_cast<int>(m_list.cursor + 1));
        clip.SetFrameLabel(label, false, false);
    }

    // Goes by the type of the clip under the cursor, not by the slot that was asked for, so it
    // follows each move.
    std::uint32_t GetSelectedSlot() const {
        return m_list.cursor < kNoLevelCursor ? SlotOfType(m_list.levels[m_list.cursor].type) : gamedata::kNoChart;
    }
    bool IsMoving() const { return GetMovieClip().IsPlaying(); }

private:
    std::array<CMCLevel, kLevelClipCount> m_levels;
    LevelList m_list;
};

/// A title or an artist, drawn where its placeholder is.
class CMCMusicFont : public CMCManager {
public:
    CMCMusicFont(const QZ2D::CLayerBase* layer, std::string_view clip, QZ2D::Priority priority, bool artist)
        : CMCManager(layer, clip), m_artist(artist) {
        // The clip stays in the layout as the anchor that UpdateFromClip reads. Only its own
        // picture is hidden, so that it does not show together with the drawn text.
        m_text.SetupOnClip(layer, clip, priority);
        HidePlaceholder();
    }

    // An override for this very chart wins over the database. With neither, the text is just the
    // format prefix, so the title of an earlier music does not stay.
    void SetMusic(int musicId, int chart) {
        std::string text = kTextFormat;
        if (const MusicSelect::LevelTitleOverride* override = MusicSelect::FindLevelTitleOverride(musicId, chart))
            text += m_artist ? override->artist : override->title;
        else if (const MusicInfoEntry* music = FindMusic(musicId))
            text += m_artist ? music->artist_name : music->display_title;
        m_text.SetText(text);
    }
    void HidePlaceholder() const { SetVisibleOfNamesakes(false); }
    void Update() { m_text.UpdateFromClip(); }
    void Draw() { m_text.Draw(); }

private:
    CULKazariFont m_text;
    bool m_artist;
};

/// A mark that repeats one of the player's options.
class CMCOptionMark : public CMCManager {
public:
    // The span only refers to the texture names, so the array has to outlive the mark. Both tables
    // passed in are constants of this namespace.
    CMCOptionMark(const QZ2D::CLayerBase* layer, std::string_view clip, std::span<const char* const> textures)
        : CMCManager(layer, clip), m_textures(textures) {}

    // Runs every frame, so a value that is already shown returns before the clip is touched. A
    // negative value, one past the table's end or one with an empty name hides the mark.
    void Show(int value) {
        if (value == m_shown)
            return;
        m_shown = value;
        QZ2D::CMovieClip clip = GetMovieClip();
        const bool known = value >= 0 && static_cast<std::size_t>(value) < m_textures.size() &&
                           *m_textures[static_cast<std::size_t>(value)] != '\0';
        clip.SetVisible(known);
        if (known)
            clip.SetTextureByName(m_textures[static_cast<std::size_t>(value)]);
    }
    void Redraw() {
        const int value = m_shown;
        // Without this reset Show would find the value unchanged and return, and the clip would
        // keep what the restarted layout gave it.
        m_shown = -1;
        Show(value);
    }

private:
    std::span<const char* const> m_textures;
    int m_shown = -1;
};

class CMCTitle final : public CMCMusicFont {
public:
    CMCTitle(const QZ2D::CLayerBase* layer, QZ2D::Priority priority)
        : CMCMusicFont(layer, "title_usr", priority, false) {}
};

class CMCArtist final : public CMCMusicFont {
public:
    CMCArtist(const QZ2D::CLayerBase* layer, QZ2D::Priority priority)
        : CMCMusicFont(layer, "artist_usr", priority, true) {}
};

/// The gauge kind: effective, excessive, or excessive with the fall-back.
class CMCRateStyle final : public CMCOptionMark {
public:
    explicit CMCRateStyle(const QZ2D::CLayerBase* layer) : CMCOptionMark(layer, "rate_usr", kGaugeTextures) {}
};

/// The note arrangement; none shows no mark.
class CMCNotesOption final : public CMCOptionMark {
public:
    explicit CMCNotesOption(const QZ2D::CLayerBase* layer)
        : CMCOptionMark(layer, "random_mirror_usr", kNotesTextures) {}
};

/// The 300-pixel jacket of the chart under the cursor; one that still loads shows once it is there.
class CMCJacket final : public CMCManager {
public:
    explicit CMCJacket(QZ2D::CLayerBase* layer) : CMCManager(layer, "jacket_usr") {
        m_texture.Init(layer, "jacket_usr");
        // Until the first Open the jacket is set for no music and no chart.
        Refresh(gamedata::kNoMusic, gamedata::kNoChart);
    }
    void Refresh(int musicId, int chart) { m_texture.SetJacket(musicId, chart, assets::JacketSize::Normal); }
    void Update() { m_texture.Update(); }

private:
    CULMusicJacketTexture m_texture;
};

int GaugeKind() {
    return static_cast<int>(GetPlayerSettingSwitchState());
}

int NotesOption() {
    return static_cast<int>(gamedata::GetPlayerSettings().laneOption);
}

class CLevelSelectImpl final : public CLevelSelect {
public:
    CLevelSelectImpl(QZ2D::Priority priority, const std::shared_ptr<IMusicSelectLanePreview>& lanePreview)
        : m_layer(GraphicUtility::CreateLayerById(kMusicSelectPackage, "window_select", priority)),
          m_lanePreview(lanePreview),
          m_levels(m_layer.get()),
          m_jacket(m_layer.get()),
          m_rate(m_layer.get()),
          m_notes(m_layer.get()),
          m_title(m_layer.get(), priority),
          m_artist(m_layer.get(), priority) {
        if (m_layer) {
            // The layer is held on its first frame at rate zero until StateFuncIn sets the rate
            // back to one.
            m_layer->SetVisible(true);
            m_layer->SetFrame(0, true, true);
            m_layer->SetPlayRate(0.0f);
        }
        m_rate.Show(GaugeKind());
        m_notes.Show(NotesOption());
        m_runner.Start(this, &CLevelSelectImpl::StateFuncIdle);
    }

    void Update() override {
        m_runner.Update();
        // The options are polled here rather than pushed, so a change made while the window is
        // open shows on the next update.
        m_rate.Show(GaugeKind());
        m_notes.Show(NotesOption());
        m_title.Update();
        m_artist.Update();
    }

    void Draw() override {
        // The jacket is polled from Draw, not from Update, so a jacket that is still loading needs
        // the draw calls to appear.
        m_jacket.Update();
        m_title.Draw();
        m_artist.Draw();
    }

    void Open(std::pair<std::uint32_t, std::uint32_t> selection, bool noBack) override {
        // Cleared before anything can fail: if the window then stays closed, GetResult gives None
        // and not the decision of the last opening.
        m_result = Result::None;
        m_musicId = static_cast<int>(selection.first);
        m_slot = static_cast<int>(selection.second);
        RefreshJacket();
        m_levels.SetMusic(m_musicId, m_slot);
        m_title.SetMusic(m_musicId, m_slot);
        m_artist.SetMusic(m_musicId, m_slot);
        m_noBack = noBack;
        // The wanted chart has no clip, so there is nothing to choose. Idle counts as closed, and
        // the owner can read that at once from IsClosed.
        if (m_levels.GetSelectedSlot() == gamedata::kNoChart) {
            m_runner.ChangeState(&CLevelSelectImpl::StateFuncIdle);
            return;
        }
        if (!m_layer) {
            // Without its layout the window could never close: it stays closed, and its owner sees no decision.
            zel_log_warning(kLogCategory, "window_select is missing; the level select stays closed");
            m_runner.ChangeState(&CLevelSelectImpl::StateFuncIdle);
            return;
        }
        m_runner.ChangeState(&CLevelSelectImpl::StateFuncIn);
    }

    bool IsClosed() const override { return m_runner.Is(&CLevelSelectImpl::StateFuncIdle); }
    bool IsSelecting() const override { return m_runner.Is(&CLevelSelectImpl::StateFuncLoop); }
    bool IsTimeUpLocked() const override { return m_timeUpLocked; }
    void LockTimeUp() override { m_timeUpLocked = true; }
    std::pair<Result, std::uint32_t> GetResult() const override {
        // The loop state stores the result before the closing animation; it is held back here
        // until that has ended. The slot is given in every state.
        return {IsClosed() ? m_result : Result::None, m_levels.GetSelectedSlot()};
    }

private:
    void StateFuncIdle() {}

    void StateFuncIn() {
        if (m_runner.IsFirstFrameOfState()) {
            m_layer->SetFrame(0, true, true);
            m_layer->SetFrameLabel("in", true, true);
            m_layer->SetPlayRate(1.0f);
            m_layer->Play(true);
            // The back text is hidden in the cases in which the loop takes no back input. An ended
            // countdown counts too, because the loop turns it into the time-up lock on its first
            // frame.
            if (m_noBack || m_timeUpLocked || CmnSysOverlay::IsCountdownOver())
                m_layer->SetClipVisible("text_back_usr", false);
            // From here on the widgets are written again, because the layer has just been set back
            // to its first frame and started.
            m_levels.RefreshCursor();
            RefreshJacket();
            m_rate.Redraw();
            m_notes.Redraw();
            m_title.HidePlaceholder();
            m_artist.HidePlaceholder();
            CtrlSound::Play(kSystemBank, kOpenSound);
            // Armed for each opening, so that the loop logs once per opening.
            m_choiceReadyLogged = false;
            return;
        }
        if (m_layer->IsPastLabel("in_end"))
            m_runner.ChangeState(&CLevelSelectImpl::StateFuncLoop);
    }

    void StateFuncLoop() {
        // The first end of the countdown does not decide: it grants an extension and takes the way
        // back. Once the lock is set, by this block or by LockTimeUp, the end of the countdown
        // skips it and reaches the decision below. The check stands before the early returns so
        // that neither a cursor transition nor the lane preview delays the extension.
        if (!m_timeUpLocked && CmnSysOverlay::IsCountdownOver()) {
            m_timeUpLocked = true;
            CmnSysOverlay* overlay = CmnSysOverlay::Find();
            overlay->SetTimeLeft(kTimeUpExtension);
            overlay->ResumeTimer();
            m_layer->SetClipVisible("text_back_usr", false);
        }
        // No input is read during a cursor transition, so a decision, even one by the countdown,
        // waits until the clip has come to rest.
        if (m_levels.IsMoving())
            return;
        // The preview holds back the decision, the way back and the cursor alike. If its owner has
        // already destroyed it, lock gives null and the window does not wait.
        if (const auto preview = m_lanePreview.lock(); preview && preview->IsPlaying())
            return;
        if (!std::exchange(m_choiceReadyLogged, true))
            zel_log_info(kLogCategory, "the window takes the choice");
        // Tested before the way back, so Start pressed together with both FX buttons decides.
        if (IOUtility::IsTriggered(IOUtility::Switch::Start) || CmnSysOverlay::IsCountdownOver()) {
            CtrlSound::Play(kDecideBank, kDecideSound);
            m_result = Result::Decided;
            m_runner.ChangeState(&CLevelSelectImpl::StateFuncOut);
            return;
        }
        if (!m_timeUpLocked && !m_noBack && IOUtility::IsBothFxTriggered()) {
            m_result = Result::Back;
            m_runner.ChangeState(&CLevelSelectImpl::StateFuncOut);
            return;
        }
        const int delta = IOUtility::GetKnobDelta(IOUtility::Knob::Both, IOUtility::KnobResolution::Medium);
        // A knob at rest gives zero, which MoveCursor refuses, so the sound plays only for a real
        // move.
        if (m_levels.MoveCursor(delta)) {
            // The jacket and the texts are looked up by m_slot, so it has to take the new slot
            // before they are refreshed.
            m_slot = static_cast<int>(m_levels.GetSelectedSlot());
            RefreshJacket();
            m_title.SetMusic(m_musicId, m_slot);
            m_artist.SetMusic(m_musicId, m_slot);
            CtrlSound::Play(kCursorBank, kCursorSound);
        }
    }

    void StateFuncOut() {
        if (m_runner.IsFirstFrameOfState()) {
            m_layer->SetFrameLabel("out", true, true);
            m_layer->Play(true);
            CtrlSound::Play(kSystemBank, kCloseSound);
            // The sub screen's lane preview belongs to the open window.
            if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
                subMonitor->GetSettingPage().SetLanePreviewEnabled(false);
            return;
        }
        // Idle comes only after the animation has passed its end and the layer is hidden. Since
        // idle is what IsClosed reports, the owner does not see the result while the window is
        // still on screen.
        if (!m_layer->IsPastLabel("out_end"))
            return;
        m_layer->SetPlayRate(0.0f);
        m_layer->SetVisible(false);
        m_runner.ChangeState(&CLevelSelectImpl::StateFuncIdle);
    }

    void RefreshJacket() { m_jacket.Refresh(m_musicId, m_slot); }

    // Declared before the widgets, which take its raw pointer in their constructors: members are
    // built in this order and destroyed in reverse, so the layer outlives them.
    QZ2D::LayerPtr m_layer;
    // Weak, so the window does not keep the preview alive.
    std::weak_ptr<IMusicSelectLanePreview> m_lanePreview;
    StateFuncRunner<CLevelSelectImpl> m_runner;
    CMCLevelSelect m_levels;
    CMCJacket m_jacket;
    CMCRateStyle m_rate;
    CMCNotesOption m_notes;
    CMCTitle m_title;
    CMCArtist m_artist;
    Result m_result = Result::None;
    // Nothing clears this again, Open included: once set, it holds for every later opening of this
    // object.
    bool m_timeUpLocked = false;
    bool m_noBack = false;
    /// Whether the window has logged, since it last opened, that it takes the choice.
    bool m_choiceReadyLogged = false;
    int m_musicId = gamedata::kNoMusic;
    int m_slot = gamedata::kNoChart;
};

}  // namespace

std::shared_ptr<CLevelSelect> CreateLevelSelect(QZ2D::Priority priority,
                                                const std::shared_ptr<IMusicSelectLanePreview>& lanePreview) {
    // The window keeps only a weak reference to the preview, so the caller has to hold it for as
    // long as the window should wait for it.
    return std::make_shared<CLevelSelectImpl>(priority, lanePreview);
}

}  // namespace MusicSelectComponent
