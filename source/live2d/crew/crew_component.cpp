/*
 * Shows a crew as one animated layer out of a package. SetCrew finds the package, Create builds
 * the hidden layer from it, and Update moves the slide along and places the layer. The position is
 * the sum of the base point, a centring offset that follows the scale, and the slide. Playing an
 * animation means jumping to a frame label.
 */
#include "live2d/crew/crew_component.h"

#include "gamedata/crew/crew_queries.h"
#include "platform/diagnostics/crash_report.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"

namespace {

constexpr std::uint32_t kFirstDrawnCrew = 2;
constexpr float kInitialScale = 1.8f;
constexpr int kAlreadyCreatedMark = 467;

QZ2D::CFileData* LoadPackage(const CrewData* crew, GraphicUtility::OwnerKey owner) {
    if (!crew || crew->package.empty())
        return nullptr;
    return GraphicUtility::LoadIfsByPath(crew->package, qz2d::kIfsGroupScene, owner);
}

// Both steps cut towards zero: a length of 333 at scale 1.5 gives 499 and then 249.
int HalfScaled(int length, float scale) {
    return static_cast<int>(static_cast<float>(length) * scale) / 2;
}

}  // namespace

bool CCrewComponent::SetCrew(std::uint32_t crewId, std::uint32_t sceneId) {
    // The range is checked before the cast, so a huge id ends at the default crew instead of
    // turning negative.
    const int crew = crewId >= kFirstDrawnCrew && crewId < gamedata::kCrewIdCount ? static_cast<int>(crewId)
                                                                                  : gamedata::kDefaultCrew;
    m_packageFile = LoadPackage(GetCrewData(crew, gamedata::kChosenCostume), sceneId);
    // The second try uses costume 0 of the default crew, for a crew without an entry or a package
    // that fails to load.
    if (!m_packageFile)
        m_packageFile = LoadPackage(GetCrewData(gamedata::kDefaultCrew, 0), GraphicUtility::kCurrentScene);
    return m_packageFile != nullptr;
}

bool CCrewComponent::Create(int priority, int x, int y) {
    if (!m_packageFile)
        return false;
    // An existing layer is never replaced; Release has to come first.
    if (m_layer) {
        CrashReportPrintf("CLayerSet::Create f%d ", kAlreadyCreatedMark);
        return false;
    }
    m_layer.reset(QZ2D::CreateLayer(m_packageFile, "chara_anime", priority));
    if (!m_layer)
        return false;

    m_layer->SetVisible(false);
    m_layer->SetFrame(0, true, true);
    m_layer->SetEffectFilter(QZ2D::kSmoothFilter);
    SetScale(kInitialScale);
    m_base = {x, y};
    m_slideX = 0;
    // Clears a target left from an earlier use, which the first Update would otherwise slide
    // towards.
    SlideTo(0, 1);
    m_layer->SetPosition(x, y);
    return true;
}

void CCrewComponent::Update() {
    if (!m_layer)
        return;
    // With target 100 and rate 0.25 the slide goes 0, 25, 43, 57. The step is cut to whole pixels,
    // so movement ends once the remaining distance times the rate is below 1.
    m_slideX += static_cast<int>(static_cast<float>(m_slideTarget - m_slideX) * m_slideRate);
    Place();
    // An animation that reaches its last frame hides the layer, and showing it again there lasts
    // only until the next Update.
    if (m_layer->RootClip().IsLastFrame())
        m_layer->SetVisible(false);
}

void CCrewComponent::SetVisible(bool visible) {
    if (m_layer)
        m_layer->SetVisible(visible);
}

void CCrewComponent::SetPositionForModeSelect() {
    constexpr int kX = 540;
    constexpr int kY = 1400;
    constexpr float kShare = 0.7f;
    SetPosition(kX, kY);
    SetScale(kInitialScale * kShare);
}

void CCrewComponent::SlideTo(int offsetX, float rate) {
    m_slideTarget = offsetX;
    m_slideRate = rate;
}

void CCrewComponent::SetScaleXY(float x, float y) {
    if (!m_layer)
        return;
    m_layer->SetLayerScale(x, y);
    // Shifts the layer by half its scaled size, so that the base point marks its middle: a width
    // of 400 at scale 1.5 gives -300.
    m_centring = {-HalfScaled(m_layer->GetWidth(), x), -HalfScaled(m_layer->GetHeight(), y)};
    Place();
}

void CCrewComponent::SetPriority(int priority) {
    if (m_layer)
        m_layer->SetPlayerPriority(priority);
}

// Without a layer this is false, so waiting for rest before Create does not end.
bool CCrewComponent::IsAtRest() const {
    return IsAtRestLabel() || (m_layer && m_layer->RootClip().IsLastFrame());
}

bool CCrewComponent::IsAtRestLabel() const {
    return m_layer &&
           (m_layer->IsAtLabel("neu_loop") || m_layer->IsAtLabel("out_end") || m_layer->IsAtLabel("kettei_end"));
}

bool CCrewComponent::IsPastLabel(std::string_view label) const {
    return m_layer && m_layer->IsPastLabel(label);
}

int CCrewComponent::GetCurrentFrame() const {
    return m_layer ? static_cast<int>(m_layer->RootClip().GetCurrentFrame()) : 0;
}

void CCrewComponent::PlayFrom(std::string_view label) {
    if (m_layer)
        m_layer->SetFrameLabel(label, true, true);
}

// Needs a layer; both callers check for one first.
void CCrewComponent::Place() {
    m_layer->SetPosition(m_base.x + m_centring.x + m_slideX, m_base.y + m_centring.y);
}
