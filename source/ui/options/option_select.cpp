/*
 * Runs the option window as a chain of states: idle, open, select, close and back to idle. Update
 * runs the current state and then lays out the row, so the layout works with the cursor that the
 * state has just set. The option values live outside this class: the select state reads one, lets
 * the calculator work out the new one from the knob and hands it to ApplyOptionValue, and the
 * panels notice the change when LayOutPanels updates them. The description pictures sit in one
 * cache, keyed by kind and shared between windows.
 */
#include "ui/options/option_select.h"

#include <cmath>
#include <string>
#include <unordered_map>

#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "gamedata/rules/play_options.h"
#include "io/input.h"
#include "platform/frame_pacer.h"
#include "platform/math/numbers.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/shared_layer.h"
#include "qz2d/textures/vem_texture.h"
#include "qzio/hub/switches.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/level_select/level_select.h"
#include "ui/options/option_panel.h"

namespace {

constexpr int kPackage = 343;
constexpr QZ2D::Priority kMainPriority = 42;
constexpr QZ2D::Priority kArrowPriority = 40;
constexpr QZ2D::Priority kBackMainPriority = 33;
constexpr QZ2D::Priority kBackArrowPriority = 31;
constexpr int kBetweenTracksMode = 2;
constexpr float kPanelSpacing = 207;
constexpr float kScrollSnap = 0.01f;
constexpr float kScrollRate = 0.5f;
constexpr int kHiSpeedKey = 6;

constexpr int kCursorSound = 4;
constexpr int kValueSound = 7;
constexpr int kOpenSound = 5;
constexpr int kCloseSound = 4;

constexpr std::string_view kHiddenPlaceholders[] = {"select_panel_usr", "panel01_usr", "panel02_usr", "panel03_usr",
                                                    "panel04_usr"};

/// The order in which the pictures are loaded.
constexpr OptionKind kTextureOrder[] = {
    OptionKind::EarlyLatePosition, OptionKind::RateStyle,        OptionKind::EarlyLateStyle, OptionKind::RandomMirror,
    OptionKind::MillisecondStyle,  OptionKind::PremiumChallenge, OptionKind::SCritical,      OptionKind::SystemVoice,
    OptionKind::HalvorinEffect,    OptionKind::CrossLink,        OptionKind::LanePreview,    OptionKind::LaneSpeed,
    OptionKind::HeadphoneVolume,   OptionKind::TimingGraphics,   OptionKind::TimingSound,    OptionKind::LineColorLeft,
    OptionKind::LineColorRight,    OptionKind::EarlyLateColor,   OptionKind::Background,     OptionKind::Rank,
    OptionKind::ScoreStyle,        OptionKind::Target,
};

using TextureCache = std::unordered_map<OptionKind, qz2d::VemTexturePtr>;
// Outlives the windows until ReleaseTextureCache. The picture for CrossLink depends on the
// player's data at the time of loading, so a change of player needs a new cache.
std::shared_ptr<TextureCache> g_textures;

const char* GetPictureLanguage() {
    switch (GetRegionCode()) {
        case platform::RegionCode::K: return "ko";
        case platform::RegionCode::A:
        case platform::RegionCode::Y:
        case platform::RegionCode::U: return "en";
        default: return "ja";
    }
}

qz2d::VemTexturePtr LoadDescription(OptionKind kind) {
    const std::string name(ui::GetOptionNames(kind).texture);
    const auto pathIn = [&](const char* language) {
        return FormatString("/data/graphics/ver06/option_%s/%s.png", language, name.c_str());
    };
    qz2d::VemTexturePtr texture = MakeVemTextureFromImage(pathIn(GetPictureLanguage()));
    // A language without its own picture falls back to the Japanese one. The result may still be
    // null or a placeholder, which PutTexture passes over.
    if (!texture || texture->IsPlaceholder())
        texture = MakeVemTextureFromImage(pathIn("ja"));
    return texture;
}

void PlayIfLoaded(int bank, int sound) {
    if (CtrlSound::IsSoundLoaded(bank, sound))
        CtrlSound::Play(bank, sound);
}

void PutTexture(QZ2D::CLayerBase& layer, std::string_view clip, const qz2d::VemTexturePtr& texture) {
    if (texture && !texture->IsPlaceholder())
        layer.SetTextureOfClips(clip, texture->GetBitmapInfo());
}

}  // namespace

void COptionSelect::CreateTextureCache() {
    // Fills a local map and publishes it at the end, so that g_textures doesn't point to a
    // half-filled cache while the pictures load.
    auto cache = std::make_shared<TextureCache>();
    for (const OptionKind kind : kTextureOrder)
        (*cache)[kind] = LoadDescription(kind);
    g_textures = std::move(cache);
}

void COptionSelect::ReleaseTextureCache() {
    g_textures.reset();
}

COptionSelect::COptionSelect(std::shared_ptr<MusicSelectComponent::IMusicSelectLanePreview> lanePreview, int mode)
    : m_lanePreview(std::move(lanePreview)) {
    const bool back = mode == kBetweenTracksMode;
    const QZ2D::CFileData* package = GraphicUtility::RequirePackage(kPackage);
    m_main = CreateSharedLayer(package, "option_all", back ? kBackMainPriority : kMainPriority);
    m_arrow = CreateSharedLayer(package, "arrow", back ? kBackArrowPriority : kArrowPriority);
    if (!m_main || !m_arrow)
        return;
    for (const auto& layer : {m_main, m_arrow}) {
        layer->SetPlayRate(0);
        layer->SetVisible(false);
    }
    m_runner.Start(this, &COptionSelect::StateFuncIdle);
    for (const OptionKind kind : ui::GetOfferedOptionKinds(m_lanePreview != nullptr)) {
        auto panel = std::make_shared<COptionPanel>(kind, mode);
        panel->ShowInitialValue();
        if (const auto& layer = panel->GetLayer()) {
            layer->SetPlayRate(0);
            layer->SetVisible(false);
        }
        m_panels.push_back(std::move(panel));
    }
    // The stored cursor is the option's kind, not its place, since the place shifts with the
    // options on offer. If that kind is not offered now, the cursor stays on the first panel.
    const int stored = gamedata::GetPlayerParam(gamedata::Param::OptionSelectCursor);
    for (int i = 0; i < static_cast<int>(m_panels.size()); ++i) {
        if (static_cast<int>(m_panels[static_cast<std::size_t>(i)]->GetKind()) == stored) {
            m_cursor = i;
            break;
        }
    }
    m_scroll = static_cast<float>(m_cursor);
    // A tenth of a second in frames: 60 frames per second give a window of 6, in which the
    // calculator looks for a fast turn.
    m_calculator.SetWindow(static_cast<std::size_t>(GetDisplayRefreshRate().FramesPerSecond() / 10));
}

COptionSelect::~COptionSelect() = default;

OptionKind COptionSelect::GetCursorKind() const {
    return m_panels.empty() ? OptionKind::LaneSpeed : m_panels[static_cast<std::size_t>(m_cursor)]->GetKind();
}

void COptionSelect::Open() {
    m_closeRequested = false;
    m_runner.ChangeState(&COptionSelect::StateFuncOpen);
}

void COptionSelect::Update() {
    m_runner.Update();
    if (IsIdle() || !m_main)
        return;
    LayOutPanels();
}

void COptionSelect::Draw() {
    if (IsIdle())
        return;
    for (const auto& panel : m_panels)
        panel->Draw();
}

void COptionSelect::LayOutPanels() {
    const auto target = static_cast<float>(m_cursor);
    // Halves the distance to the cursor per call, then snaps, as halving alone would go on
    // creeping: from 0 to 1 it passes 0.5, 0.75 and 0.875 and lands on 1 at the eighth call. If
    // the cursor jumps from the last panel to the first, the row slides back over its whole
    // length.
    m_scroll = std::fabs(m_scroll - target) > kScrollSnap ? m_scroll + (target - m_scroll) * kScrollRate : target;
    QZ2D::Point place{};
    float alpha = 0;
    // This clip is hidden on opening, yet its position and alpha still steer the row, so what the
    // animation does to it carries over to the panels. If it is missing, both stay 0.
    if (const QZ2D::CMovieClip* placeholder = m_main->GetMovieClip("select_panel_usr")) {
        const QZ2D::PointF position = placeholder->GetPositionF();
        place = {static_cast<int>(position.x + 0.5f), static_cast<int>(position.y + 0.5f)};
        alpha = placeholder->GetScreenAlpha();
    }
    for (int i = 0; i < static_cast<int>(m_panels.size()); ++i) {
        COptionPanel& panel = *m_panels[static_cast<std::size_t>(i)];
        if (const auto& layer = panel.GetLayer()) {
            // The panel under a resting cursor gets offset 0. With m_scroll at 1, panel 2 gets
            // -207 and so stands 207 to the right of the placeholder.
            const auto offset = static_cast<int>((m_scroll - static_cast<float>(i)) * kPanelSpacing);
            layer->SetPosition(place.x - offset, place.y);
            layer->SetColorMulPercent(static_cast<int>(alpha * 100), 1, 1, 1);
        }
        panel.Update();
    }
}

bool COptionSelect::AreLayersPast(std::string_view label) const {
    return m_main->IsPastLabel(label) && m_arrow->IsPastLabel(label);
}

void COptionSelect::StateFuncOpen() {
    if (!m_runner.IsFirstFrameOfState()) {
        if (AreLayersPast("in_end"))
            m_runner.ChangeState(&COptionSelect::StateFuncSelect);
        return;
    }
    for (const auto& layer : {m_main, m_arrow}) {
        layer->SetFrameLabel("in", true, true);
        layer->SetPlayRate(1);
        layer->Play(true);
    }
    for (const std::string_view clip : kHiddenPlaceholders)
        m_main->SetClipVisible(clip, false);
    SetInfo(GetCursorKind());
    SetHelp(GetCursorKind());
    for (const auto& panel : m_panels) {
        if (const auto& layer = panel->GetLayer()) {
            layer->SetFrame(0, true, true);
            layer->SetFrameLabel("in", false, true);
            layer->SetPlayRate(1);
            layer->Play(true);
        }
        // Has to follow the jump to the "in" label: the volume and offset panels show their value
        // by the frame of the root clip, and the jump would overwrite it.
        panel->ShowInitialValue();
    }
    PlayIfLoaded(Sound::Bank::TransitionIn, kOpenSound);
}

void COptionSelect::StateFuncSelect() {
    // A running preview holds back input and the close request alike. m_closeRequested stays set
    // and takes effect once the preview has ended.
    if (m_lanePreview && m_lanePreview->IsPlaying())
        return;
    // An empty row closes too, which keeps the cursor index and the wrap count below valid.
    if (IOUtility::IsBothFxTriggered() || m_closeRequested || m_panels.empty()) {
        m_runner.ChangeState(&COptionSelect::StateFuncClose);
        return;
    }
    if (const int move = IOUtility::GetKnobDelta(IO::Knob::Left, IOUtility::KnobResolution::Medium); move != 0) {
        const auto count = static_cast<int>(m_panels.size());
        m_cursor = WrapIndex(m_cursor + move, count);
        PlayIfLoaded(Sound::Bank::Short, kCursorSound);
        SetInfo(GetCursorKind());
        SetHelp(GetCursorKind());
        return;
    }
    const OptionKind kind = GetCursorKind();
    const int current = ui::GetOptionValue(kind);
    const auto resolution =
        kind == OptionKind::LaneSpeed ? IOUtility::KnobResolution::Fine : IOUtility::KnobResolution::Medium;
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right, resolution);
    // Called even with a delta of 0, because the lane speed's tick history has to age with the
    // frames. A stored value outside the bounds is pulled in without a turn: 2 with a highest of 1
    // gives 1, which is then applied.
    const int value = m_calculator.CalcOptionValue(kind, current, ui::GetOptionBounds(kind), delta);

    if (IO::IsSwitchTriggered(IO::Switch::Start)) {
        if (kind == OptionKind::LanePreview) {
            if (m_lanePreview)
                m_lanePreview->RequestStart();
        } else {
            m_runner.ChangeState(&COptionSelect::StateFuncClose);
        }
    } else if (kind == OptionKind::LaneSpeed && IOUtility::IsTenKeyTriggered(kHiSpeedKey)) {
        const int fixed = GetPlayOptionHiSpeed();
        // The key toggles: with 550 fixed and 600 shown, a first press fixes 600 and a second
        // clears it to 0. It works with the new value, so a turn in the same frame counts.
        SetPlayOptionHiSpeed(fixed != 0 && fixed == value ? 0 : value);
    }
    // No sound for a turn that changes nothing, such as one against a bound, or one that is
    // refused, as for the headphones while their volume is still on its way.
    if (value == current || !ApplyOptionValue(kind, value))
        return;
    if (kind == OptionKind::LaneSpeed || kind == OptionKind::TimingSound || kind == OptionKind::TimingGraphics)
        PlayIfLoaded(Sound::Bank::Short, kValueSound);
    else if (kind != OptionKind::HeadphoneVolume)
        PlayIfLoaded(Sound::Bank::Short, kCursorSound);
}

void COptionSelect::StateFuncClose() {
    if (m_runner.IsFirstFrameOfState()) {
        for (const auto& layer : {m_main, m_arrow})
            layer->SetFrameLabel("out", false, true);
        for (const auto& panel : m_panels) {
            const OptionKind kind = panel->GetKind();
            // These kinds show their value by the frame of the layer's root clip, so a jump to
            // "out" would replace it. They keep their picture until they are hidden below.
            const bool keepsPicture = kind == OptionKind::HeadphoneVolume || kind == OptionKind::TimingSound ||
                                      kind == OptionKind::TimingGraphics;
            if (!keepsPicture && panel->GetLayer())
                panel->GetLayer()->SetFrameLabel("out", false, true);
        }
        PlayIfLoaded(Sound::Bank::TransitionOut, kCloseSound);
        return;
    }
    if (!AreLayersPast("out_end"))
        return;
    for (const auto& panel : m_panels) {
        if (const auto& layer = panel->GetLayer()) {
            layer->SetPlayRate(0);
            layer->SetVisible(false);
        }
    }
    for (const auto& layer : {m_main, m_arrow})
        layer->SetVisible(false);
    // Saved once per closing, not per move of the cursor, and as a kind, the form that the
    // constructor looks for.
    gamedata::SetPlayerParam(gamedata::Param::OptionSelectCursor, static_cast<int>(GetCursorKind()));
    m_closeRequested = false;
    m_runner.ChangeState(&COptionSelect::StateFuncIdle);
}

void COptionSelect::SetInfo(OptionKind kind) {
    if (!g_textures)
        CreateTextureCache();
    const qz2d::VemTexturePtr& texture = (*g_textures)[kind];
    const ui::OptionNames names = ui::GetOptionNames(kind);
    // Kinds without an information symbol, such as the rate style, take the picture on info_usr
    // itself. The others first swap the symbol and then address the info_usr inside it, so the
    // order of those two calls matters.
    if (names.information.empty()) {
        PutTexture(*m_main, "info_usr", texture);
        return;
    }
    if (QZ2D::CMovieClip* info = m_main->GetMovieClip("info_usr"))
        info->SetSymbol(names.information);
    PutTexture(*m_main, "info_usr/info_usr", texture);
}

void COptionSelect::SetHelp(OptionKind kind) {
    const char* label = kind == OptionKind::LaneSpeed     ? "operation_02"
                        : kind == OptionKind::LanePreview ? "operation_03"
                                                          : "operation_01";
    if (QZ2D::CMovieClip* help = m_main->GetMovieClip("operation_usr"))
        help->SetFrameLabel(label, false, false);
}
