/*
 * Runs the bonus window through idle, in, shown and out, with two amount bars pinned to clips of
 * the window. Open picks the window from the mode, writes the digits and text, and starts the in
 * state; Close starts the way out once the window is fully shown. Each Update steps the state
 * first, then places the bars and applies the pictures, so both follow the window's current frame.
 * The free function at the end turns the directive text into pairs of clip and texture.
 */
#include "scene/result/total/total_bonus_window.h"

#include <algorithm>
#include <array>

#include "qz2d/layers/digit_clips.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/file_data.h"
#include "scene/result/total/total_result_sounds.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr int kPackage = 46;
constexpr int kOpaque = 100;
/// The skill analyzer's amount of blocks fades its leading zeros; they go as the window closes.
constexpr int kSkillLeadingAlpha = 30;
constexpr int kClosingLeadingAlpha = 0;
constexpr std::string_view kDirective = "t:";
constexpr std::size_t kLongestDirectiveName = 127;
constexpr std::string_view kBlanks = " \t\n\r\f\v";
constexpr const char* kDigitClips[] = {"bonus_p01_usr", "bonus_p02_usr", "bonus_p03_usr", "bonus_p04_usr",
                                       "bonus_p05_usr"};
constexpr std::array<const char*, 10> kBarDigits = {"pb_num0", "pb_num1", "pb_num2", "pb_num3", "pb_num4",
                                                    "pb_num5", "pb_num6", "pb_num7", "pb_num8", "pb_num9"};
constexpr std::array<const char*, 10> kStampDigits = {
    "num_stamp_bonus_0", "num_stamp_bonus_1", "num_stamp_bonus_2", "num_stamp_bonus_3", "num_stamp_bonus_4",
    "num_stamp_bonus_5", "num_stamp_bonus_6", "num_stamp_bonus_7", "num_stamp_bonus_8", "num_stamp_bonus_9"};

struct InSound {
    // Compared for equality with the frames spent in the in state, so a cue whose frame comes
    // after that state has ended is not played.
    std::uint32_t frame;
    int bank;
    int index;
};
constexpr InSound kSpecialSounds[] = {
    {0, Sound::Bank::SkillAnalyzer, TotalResultSound::kSpecial}, {21, Sound::Bank::System, TotalResultSound::kTick},
    {29, Sound::Bank::System, TotalResultSound::kTick},          {31, Sound::Bank::System, TotalResultSound::kTick},
    {36, Sound::Bank::System, TotalResultSound::kTick},          {41, Sound::Bank::System, TotalResultSound::kReward}};
constexpr InSound kDailySounds[] = {
    {0, Sound::Bank::System, TotalResultSound::kDaily}, {21, Sound::Bank::System, TotalResultSound::kTick},
    {31, Sound::Bank::System, TotalResultSound::kTick}, {46, Sound::Bank::System, TotalResultSound::kTick},
    {54, Sound::Bank::System, TotalResultSound::kTick}, {62, Sound::Bank::System, TotalResultSound::kReward}};

}  // namespace

bool CTotalResultPacketBlockBonusComponent::Initialize(QZ2D::Priority priority) {
    m_priority = priority;
    m_runner.Start(this, &CTotalResultPacketBlockBonusComponent::StateFuncIdle);
    // The rows stand in the order of the Layer enum, because GetLayer is called with its values.
    // Moving a row without its enumerator would show the wrong window or bar.
    const CLayerSet::Row rows[] = {
        {kPackage, "bar_sp_blc", 0, GraphicUtility::kCreateDefault, false},
        {kPackage, "bar_sp_pac", 1, GraphicUtility::kCreateDefault, false},
        {kPackage, "sp_bonus", 2, GraphicUtility::kCreateDefault, false},
        {kPackage, "dairy_bonus", 3, GraphicUtility::kCreateDefault, false},
        {WidgetPackage::kWindow, "win_skill_bonus", 4, GraphicUtility::kCreateDefault, false}};
    if (!m_layers.Create(rows, priority))
        return false;
    m_layers.Stop();
    return true;
}

void CTotalResultPacketBlockBonusComponent::Release() {
    m_text = {};
    m_layers.Release();
}

// Follows m_mode, so Open has to set the mode before anything asks for the window.
QZ2D::CLayerBase* CTotalResultPacketBlockBonusComponent::GetWindow() const {
    switch (m_mode) {
        case Mode::FirstPlay: return m_layers.GetLayer(kFirstPlayWindow);
        case Mode::Event: return m_layers.GetLayer(kEventWindow);
        case Mode::SkillAnalyzer: return m_layers.GetLayer(kSkillWindow);
    }
    return nullptr;
}

// A call outside idle is dropped without notice and leaves the amounts of the running window as
// they are.
void CTotalResultPacketBlockBonusComponent::Open(Mode mode, int packets, int blocks, std::string_view text,
                                                 std::string_view directives) {
    if (!IsIdle())
        return;
    m_mode = mode;
    m_layers.Stop();
    for (const int bar : {kBlockBar, kPacketBar}) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(bar)) {
            layer->SetFrame(0, true, true);
            layer->Play(true);
        }
    }
    // The clamped values are also what GetPackets and GetBlocks return: 120000 becomes 99999 and
    // -5 becomes 0. The limit fits the five digit clips.
    m_packets = std::clamp(packets, 0, kMostShown);
    m_blocks = std::clamp(blocks, 0, kMostShown);
    if (const QZ2D::CLayerBase* bar = m_layers.GetLayer(kPacketBar))
        GraphicUtility::SetDigitClipsOfLayer(m_packets, bar, kDigitClips, kBarDigits, kOpaque);
    // With 123 blocks, the two leading zeros of 00123 are dimmed to 30 percent for the skill
    // analyzer and stay opaque in the other modes.
    ShowBlocks(mode == Mode::SkillAnalyzer ? kSkillLeadingAlpha : kOpaque);
    m_directives = directives;
    m_text = {};
    // The text hangs on a clip of the window just chosen, so it is set up anew on each opening,
    // after the old one is dropped.
    if (QZ2D::CLayerBase* window = GetWindow()) {
        m_text.SetupOnClip(window, "font_usr", m_priority);
        m_text.SetText("[sz:24][c:4b4b4b]" + std::string(text));
    }
    m_counting = false;
    m_open = true;
    m_runner.ChangeState(&CTotalResultPacketBlockBonusComponent::StateFuncIn);
}

void CTotalResultPacketBlockBonusComponent::ShowBlocks(int leadingAlphaPercent) const {
    // The block number is set up for each window, so that every kind shows its amount.
    const auto& digits = m_mode == Mode::SkillAnalyzer ? kStampDigits : kBarDigits;
    if (const QZ2D::CLayerBase* bar = m_layers.GetLayer(kBlockBar))
        GraphicUtility::SetDigitClipsOfLayer(m_blocks, bar, kDigitClips, digits, leadingAlphaPercent);
}

// Runs on every Update while the window is open, so a picture whose texture is not found yet is
// tried again on the next frame. It stops once the window has reached its last frame or the end of
// its way out.
void CTotalResultPacketBlockBonusComponent::ApplyDirectives() const {
    QZ2D::CLayerBase* window = GetWindow();
    if (!window || !m_open || m_directives.empty() || window->RootClip().IsLastFrame() ||
        window->IsPastLabel("out_end"))
        return;
    for (const scene::TextureDirective& directive : scene::ReadTextureDirectives(m_directives)) {
        QZ2D::CMovieClip* clip = window->GetMovieClip(directive.clip);
        // The lookup comes first so that a clip keeps its present picture when the named texture
        // cannot be found.
        if (clip && QZ2D::FindTexture(directive.texture))
            clip->SetTextureByName(directive.texture);
    }
}

// Ignored while the window is still coming in, so a caller has to wait for IsShown or repeat the
// call.
void CTotalResultPacketBlockBonusComponent::Close() {
    if (IsShown())
        m_runner.ChangeState(&CTotalResultPacketBlockBonusComponent::StateFuncOut);
}

void CTotalResultPacketBlockBonusComponent::PlayInSounds() {
    const std::uint32_t frame = m_runner.GetFramesInState();
    const auto sounds =
        m_mode == Mode::FirstPlay ? std::span<const InSound>(kDailySounds) : std::span<const InSound>(kSpecialSounds);
    for (const InSound& sound : sounds) {
        if (sound.frame == frame)
            CtrlSound::Play(sound.bank, sound.index);
    }
}

void CTotalResultPacketBlockBonusComponent::StateFuncIn() {
    QZ2D::CLayerBase* window = GetWindow();
    PlayInSounds();
    if (m_runner.IsFirstFrameOfState()) {
        if (window)
            GraphicUtility::StartLayer(window);
        // The labels are tested from the next frame on, since the layer has only just been started
        // here.
        return;
    }
    // Without a window there is no animation to wait for, so the state moves on instead of waiting
    // forever.
    if (!window || window->IsPastLabel("loop") || window->IsPastLabel("in_end"))
        m_runner.ChangeState(&CTotalResultPacketBlockBonusComponent::StateFuncShown);
}

void CTotalResultPacketBlockBonusComponent::StateFuncOut() {
    QZ2D::CLayerBase* window = GetWindow();
    // If the window is missing, this block is skipped and the test below closes the component in
    // the same frame.
    if (m_runner.IsFirstFrameOfState() && window) {
        CtrlSound::Play(Sound::Bank::System, TotalResultSound::kLeave);
        window->SetFrameLabel("out", true, true);
        // Leading zeros vanish in each mode here: 00123 leaves as 123.
        ShowBlocks(kClosingLeadingAlpha);
        return;
    }
    if (!window || window->RootClip().IsLastFrame() || window->IsPastLabel("out_end")) {
        m_layers.Stop();
        // Cleared together with the stopped layers, so that PlaceBars, ApplyDirectives and Draw
        // leave the window alone while it is idle.
        m_open = false;
        m_runner.ChangeState(&CTotalResultPacketBlockBonusComponent::StateFuncIdle);
    }
}

void CTotalResultPacketBlockBonusComponent::PlaceBars() {
    QZ2D::CLayerBase* window = GetWindow();
    if (!window || !m_open)
        return;
    GraphicUtility::PlaceLayerAtLayerClip(m_layers.GetLayer(kBlockBar), window, "bonus_bar01_usr", true);
    GraphicUtility::PlaceLayerAtLayerClip(m_layers.GetLayer(kPacketBar), window, "bonus_bar02_usr", true);
}

void CTotalResultPacketBlockBonusComponent::Update() {
    m_runner.Update();
    PlaceBars();
    m_text.Update();
    ApplyDirectives();
}

void CTotalResultPacketBlockBonusComponent::Draw() {
    if (QZ2D::CLayerBase* window = GetWindow(); window && m_open) {
        // The marks show only while the totals count, and only beside an amount that is not zero.
        // With 0 packets and 50 blocks, just the block mark appears.
        window->SetClipVisible("bonus_blo_up_usr", m_counting && m_blocks != 0);
        window->SetClipVisible("bonus_pac_up_usr", m_counting && m_packets != 0);
    }
    m_text.Draw();
}

namespace scene {

std::vector<TextureDirective> ReadTextureDirectives(std::string_view text) {
    std::vector<TextureDirective> directives;
    // Reads one directive at the given position. In "t:a/b t:c/d" the first call sees "a/b t:c/d",
    // takes "a" up to the slash and "b" up to the blank; the second call yields "c" and "d".
    const auto read = [&](std::size_t at) {
        const std::string_view rest = text.substr(at + kDirective.size());
        const std::size_t slash = rest.find('/');
        // An empty clip name, a missing slash or a clip name above 127 characters drops the
        // directive, whereas a texture name that is too long is cut to 127.
        if (slash == 0 || slash == std::string_view::npos || slash > kLongestDirectiveName)
            return;
        std::string_view after = rest.substr(slash + 1);
        // Blanks after the slash are passed over. The minimum with the size covers text that holds
        // nothing but blanks, where the search returns npos; the texture is then empty and nothing
        // is added.
        after.remove_prefix(std::min(after.find_first_not_of(kBlanks), after.size()));
        const std::string_view texture = after.substr(0, std::min(after.find_first_of(kBlanks), kLongestDirectiveName));
        if (!texture.empty())
            directives.push_back({std::string(rest.substr(0, slash)), std::string(texture)});
    };
    for (std::size_t at = text.find(kDirective); at != std::string_view::npos; at = text.find(kDirective, at + 1))
        read(at);
    return directives;
}

}  // namespace scene
