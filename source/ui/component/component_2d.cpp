/*
 * Runs a scripted sequence one wait at a time. NextStep, written by the derived class, sets up
 * layers and texts and picks a wait; the state runner polls that wait on Update, and its end calls
 * NextStep again. The idle state means either a closed sequence or a step that the owner must end,
 * told apart by `m_step`. Texts are placed on clips of named layers, so a layer is added before
 * its text.
 */
#include "ui/component/component_2d.h"

#include <algorithm>

#include "io/input.h"
#include "qz2d/packages/file_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "ui/component/menu_input.h"

namespace {

constexpr std::uint32_t kFramesBeforeStartSkips = 40;
constexpr std::uint32_t kFramesBeforeFxSkips = 12;

auto* FindPart(auto& parts, std::string_view name) {
    const auto found = parts.find(name);
    return found == parts.end() ? nullptr : &found->second;
}

}  // namespace

bool C2DComponent::CLayerComponent::Create(std::string_view packageName, std::string_view symbol,
                                           QZ2D::Priority priority) {
    m_layer.reset(QZ2D::CreateLayer(GetPackage(packageName), symbol, priority));
    if (m_layer)
        m_layer->SetFrame(0, true, true);
    return Stop();
}

bool C2DComponent::CLayerComponent::Start() {
    if (m_layer)
        m_layer->Play(true);
    return m_layer != nullptr;
}

bool C2DComponent::CLayerComponent::Stop() {
    if (m_layer)
        m_layer->Stop(false);
    return m_layer != nullptr;
}

bool C2DComponent::CLayerComponent::SetFrameLabel(std::string_view clipName, std::string_view label, bool withChildren,
                                                  bool play) {
    QZ2D::CMovieClip* clip = GetMovieClip(clipName);
    const auto frame = clip ? clip->FindLabelFrame(label) : std::nullopt;
    return frame && SetClipFrame(clip, *frame, withChildren, play);
}

QZ2D::CMovieClip* C2DComponent::CLayerComponent::GetMovieClip(std::string_view clipName) const {
    if (!m_layer)
        return nullptr;
    return clipName == kRootClip ? &m_layer->RootClip() : m_layer->GetMovieClip(clipName);
}

bool C2DComponent::CLayerComponent::SetClipTextureFromIfs(std::string_view clipName, int package,
                                                          std::string_view textureName) {
    QZ2D::CMovieClip* clip = GetMovieClip(clipName);
    const char* name = clip ? GetIfsResourceName(package) : nullptr;
    QZ2D::CFileData* data = name ? GetPackage(name) : nullptr;
    if (!data || textureName.empty() || !data->HasTexture(textureName))
        return false;
    return clip->SetTextureFromFileData(*data, textureName);
}

C2DComponent::C2DComponent() {
    m_runner.Start(this, &C2DComponent::StateIdle);
}

void C2DComponent::Update() {
    m_runner.Update();
    // Texts come after the runner, so those that a step has just added are updated in the same
    // frame, and the map is not being walked while a step changes it.
    for (auto& [name, font] : m_fonts)
        font.Update();
}

void C2DComponent::Draw() {
    for (auto& [name, font] : m_fonts)
        font.Draw();
}

void C2DComponent::Restart() {
    Close();
    // NextStep counts up from 0, so the first step that it sets up is 1.
    m_step = 0;
    NextStep();
}

void C2DComponent::Close() {
    Clear();
    m_step = kClosedStep;
    WaitForOwner();
}

QZ2D::CFileData* C2DComponent::GetPackage(std::string_view name) {
    QZ2D::CFileData* package = QZ2D::FindFileData(name);
    return package || name.empty() ? package : GraphicUtility::LoadIfsByPath(name, qz2d::kIfsGroupScene);
}

bool C2DComponent::SetClipFrame(QZ2D::CMovieClip* clip, std::uint32_t frame, bool withChildren, bool play) {
    // For a clip of 30 frames, frame 40 becomes 29. A count of 0 is raised to 1 first, since the
    // unsigned subtraction would otherwise wrap and let the frame through.
    if (clip)
        clip->SetFrame(std::min(frame, std::max(clip->GetFrameCount(), 1u) - 1), withChildren, play);
    return clip != nullptr;
}

bool C2DComponent::IsSkipRequested() const {
    const std::uint32_t frames = m_runner.GetFramesInState();
    // Counted from the start of the current state: from frame 12 holding both FX buttons skips,
    // while START has to wait until 40.
    return m_skippable && (IsStartTriggered(frames >= kFramesBeforeStartSkips) ||
                           (frames >= kFramesBeforeFxSkips && IOUtility::IsBothFxHeld()));
}

void C2DComponent::Clear() {
    m_trigger = {};
    // Texts were set up with raw pointers to the layers, so they go first.
    m_fonts.clear();
    m_layers.clear();
}

bool C2DComponent::AddLayer(const std::string& name, std::string_view packageName, std::string_view symbol,
                            QZ2D::Priority priority, std::string_view startLabel) {
    // The entry stays when creation fails: FindLayer then yields a part without a layer, whose
    // operations return false.
    CLayerComponent& part = m_layers[name];
    if (!part.Create(packageName, symbol, priority))
        return false;
    if (!startLabel.empty())
        part.SetFrameLabel(kRootClip, startLabel, true, true);
    return true;
}

C2DComponent::CFontComponent& C2DComponent::AddFont(const std::string& name, QZ2D::Priority priority,
                                                    const FontPlace& place, std::string_view text) {
    const CLayerComponent* part = FindLayer(place.layer);
    // The returned reference stays good until Clear, even when other texts are added, as map nodes
    // do not move.
    CFontComponent& font = m_fonts[name] = {};
    font.SetupOnClip(part ? part->GetLayer() : nullptr, place.clip, priority, text, place.color, place.shrink);
    font.SetAlign(place.align);
    return font;
}

C2DComponent::CLayerComponent* C2DComponent::FindLayer(std::string_view name) {
    return FindPart(m_layers, name);
}

C2DComponent::CFontComponent* C2DComponent::FindFont(std::string_view name) {
    return FindPart(m_fonts, name);
}

void C2DComponent::SetTrigger(std::string_view layer, std::string_view clip, std::string_view label, int frameOffset) {
    // Stays off in later steps too, until one of them turns it on again.
    m_skippable = false;
    m_trigger = {std::string(layer), std::string(clip), std::string(label), frameOffset};
    m_runner.ChangeState(&C2DComponent::StateWaitTrigger);
}

void C2DComponent::WaitClipStop(std::string_view layer, std::string_view clip) {
    m_trigger = {std::string(layer), std::string(clip), {}};
    m_runner.ChangeState(&C2DComponent::StateWaitClipStop);
}

void C2DComponent::StateWaitFrames() {
    // WaitFrames(2) counts down on two updates and moves on at the third. A negative count is
    // neither 0 nor counted down, so it never runs out.
    if (m_framesLeft == 0 || IsSkipRequested())
        NextStep();
    else if (m_framesLeft > 0)
        --m_framesLeft;
}

void C2DComponent::StateWaitTrigger() {
    const QZ2D::CMovieClip* clip = FindAwaitedClip();
    if (!clip || !clip->FindLabelFrame(m_trigger.label) || clip->IsPastLabel(m_trigger.label, m_trigger.frameOffset))
        EndWait();
}

void C2DComponent::StateWaitClipStop() {
    const QZ2D::CMovieClip* clip = FindAwaitedClip();
    if (!clip || !clip->IsPlaying())
        EndWait();
}

QZ2D::CMovieClip* C2DComponent::FindAwaitedClip() {
    const CLayerComponent* part = FindLayer(m_trigger.layer);
    // A requested skip is reported as a missing clip, which both waits take as their end.
    return part && !IsSkipRequested() ? part->GetMovieClip(m_trigger.clip) : nullptr;
}

void C2DComponent::EndWait() {
    // Cleared before NextStep, which may set the next trigger; the other order would wipe that
    // one.
    m_trigger = {};
    NextStep();
}
