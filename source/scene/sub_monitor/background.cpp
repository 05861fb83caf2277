/*
 * Plays the title loop on the sub screen and runs the picture or movie behind its pages. The
 * background's PlayIn and PlayOut only record a request and its time; Update, called once a frame,
 * turns requests, a changed selection and due rotations into steps of a state machine. The steps
 * that show something hand LoadBackground over as a callback, which picks a movie, pictures or the
 * fallback and records the id that Update compares with the selection. Still pictures take turns
 * by trading the layer with a second component, whose transitions Update runs as well.
 */
#include "scene/sub_monitor/background.h"

#include <algorithm>
#include <string>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/switches/event_params.h"
#include "platform/config.h"
#include "platform/files.h"
#include "platform/region.h"
#include "playvideo/player/video_player.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/packages/package_catalogue.h"
#include "scene/sub_monitor/sub_monitor_packages.h"

namespace {

constexpr char kCharacterMotionClip[] = "x_chara_motion";
/// The child type that the demo loop shows or hides by region, besides clips of that name.
constexpr std::uint16_t kCharacterMotionType = 4;

constexpr int kNoBackground = 553;
constexpr QZ2D::Priority kFrontPriority = 36;
constexpr QZ2D::Priority kBackCreatePriority = 79;
constexpr QZ2D::Priority kBackPriority = 37;
// An offset from the picture's "end" label: the cross-fade comes due 120 frames before it, so the
// next picture can fade in while this one still plays.
constexpr int kRotationLeadFrames = -120;
constexpr zel::Duration kStillRotation = std::chrono::seconds(10);
constexpr zel::Duration kRequestTimeOut = std::chrono::seconds(10);
constexpr int kLargestPlainWidth = 1920;
constexpr int kLargestPlainHeight = 1080;
constexpr char kPictureClip[] = "subbg_usr";
constexpr char kOversizedPictureClip[] = "subbg_usr/bg_usr";
constexpr char kLicenceClip[] = "license_usr";
constexpr char kDefaultFrameSymbol[] = "r3_loop";
constexpr char kFallbackSymbol[] = "bg";

// Pads the number to four digits, so 7 gives subbg_0007.mp4. Even the longest int fits in the
// buffer.
std::string MoviePath(int number) {
    char path[64];
    std::snprintf(path, sizeof path, "/data/graphics/submonitor_bg/subbg_%04d.mp4", number);
    return path;
}

}  // namespace

CSubMonitorProcess::CDemoLoopLayer::CDemoLoopLayer()
    : CLayerComponent(scene::SubMonitorPackage::kPages, "bg_title", kFrontPriority) {}

void CSubMonitorProcess::CDemoLoopLayer::PlayIn() {
    if (QZ2D::CLayerBase* layer = GetLayer()) {
        // Set in both directions each time the loop plays in, so the clips are shown again if the
        // region is no longer U.
        const bool shown = GetRegionCode() != platform::RegionCode::U;
        for (const GraphicUtility::ChildClipInfo& child : GraphicUtility::CollectChildClips(&layer->RootClip())) {
            if (child.clip && (child.type == kCharacterMotionType || child.name == kCharacterMotionClip))
                layer->SetClipVisible(child.name, shown);
        }
    }
    FadeIn(scene::GetPageFadeFrames());
}

/// The second of the background's layers, which only ever cross-fades.
class CSubMonitorProcess::CSubMonitorBG::CBackLayer final : public CLayerComponent {
public:
    // Starts from the same symbol as the front layer, so that either of the two can take the
    // picture once they have been traded.
    CBackLayer() : CLayerComponent(scene::SubMonitorPackage::kBackground, "subbg_0001", kBackCreatePriority) {
        if (QZ2D::CLayerBase* layer = GetLayer())
            layer->SetPlayerPriority(kBackPriority);
    }
    // Empty because this layer is never shown or hidden on its own: the owner's CrossFade and
    // HideImmediately drive it.
    void PlayIn() override {}
    void PlayOut() override {}
    using CLayerComponent::RunTransitions;
    using CLayerComponent::SwapLayerWith;
};

CSubMonitorProcess::CSubMonitorBG::CSubMonitorBG()
    : CLayerComponent(scene::SubMonitorPackage::kBackground, "subbg_0001", kFrontPriority),
      m_currentId(kNoBackground),
      m_back(std::make_unique<CBackLayer>()),
      m_frontPriority(kFrontPriority),
      m_backPriority(kBackPriority) {}

CSubMonitorProcess::CSubMonitorBG::~CSubMonitorBG() = default;

void CSubMonitorProcess::CSubMonitorBG::Update() {
    switch (m_state) {
        case State::Hidden:
            // A Show request that arrives during Hiding is not lost: the state falls to Hidden
            // first and the next Update starts the play-in from here.
            if (m_request == Request::Show) {
                PlayInLabels("in", "in_end", [this] { LoadBackground(); });
                m_state = State::Showing;
            }
            break;
        case State::Showing:
        case State::CrossFading:
        case State::ShowingNew:
            // Requests and new selections wait here until the running animation ends, so that two
            // label transitions never overlap on the layer. IsHidden and IsShown have their
            // time-out for callers who cannot wait that long.
            if (!HasTransition() && IsLayerShown())
                m_state = State::Shown;
            break;
        case State::Shown:
            if (m_request == Request::Hide) {
                PlayOutLabels("out", "out_end");
                m_state = State::Hiding;
            } else if (GetSelectedSubMonitorBackgroundId() != m_currentId) {
                // The old background plays out in full before the new one is loaded.
                // LoadBackground then stores the new id; without that, Shown would start this
                // switch again and again.
                PlayOutLabels("out", "out_end");
                m_state = State::Switching;
            } else if (m_textures.size() >= 2 && IsRotationDue()) {
                CrossFade();
                m_state = State::CrossFading;
            }
            break;
        case State::Switching:
            // The base class's test is named on purpose: this class's own IsHidden also demands a
            // Hide request, which is normally absent during a switch.
            if (CLayerComponent::IsHidden()) {
                if (m_request == Request::Show) {
                    PlayInLabels("in", "in_end", [this] { LoadBackground(); });
                    m_state = State::ShowingNew;
                } else {
                    // The player's background was asked to hide during the switch, so the new one
                    // is not loaded; the next Show does that.
                    m_state = State::Hidden;
                }
            }
            break;
        case State::Hiding:
            // Again the base class's test, which looks at the layer. The override waits for
            // State::Hidden, which is only set below, and would hold this state until the
            // time-out.
            if (CLayerComponent::IsHidden()) {
                if (m_video)
                    m_video->Start(Video::PlayMode::Loop);
                m_state = State::Hidden;
            }
            break;
    }
    RunTransitions();
    // After a cross-fade has traded the layers, the back component needs its transitions run too,
    // and nothing else in this class does that.
    m_back->RunTransitions();
    if (m_video)
        m_video->Update();
}

bool CSubMonitorProcess::CSubMonitorBG::IsRotationDue() const {
    QZ2D::CLayerBase* layer = GetLayer();
    const QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(kPictureClip) : nullptr;
    // An animated picture sets its own pace through its "end" label; one without the label changes
    // 10 s after it was loaded.
    if (clip && clip->HasLabel("end"))
        return clip->IsPastLabel("end", kRotationLeadFrames);
    return zel::Now() - m_loadTime >= kStillRotation;
}

// Runs for a first show, a switch and every rotation. When the id is unchanged, the movie and
// textures are kept and only the next texture in turn is applied. Id 0 empties both, which leads
// to the fallback symbol below.
void CSubMonitorProcess::CSubMonitorBG::LoadBackground() {
    const int id = GetSelectedSubMonitorBackgroundId();
    const SubBgEntry& entry = GetSubBgEntry(id);
    if (id == 0) {
        m_video.reset();
        m_textures.clear();
    } else if (id != m_currentId) {
        m_video.reset();
        const std::string moviePath = MoviePath(entry.id);
        if (IsAppModeWLK() && FileExists(moviePath)) {
            m_video = IsEventEnabled(EventSwitchId::USE_CUDA_VIDEO_PRESENTER)
                          ? Video::CreateNvidiaVideoPlayer(moviePath)
                          : Video::CreateMfVideoPlayer(moviePath);
        }
        // A movie's first frame stands as the only texture; Update then advances the player each
        // frame.
        m_textures =
            m_video ? std::vector<qz2d::VemTexturePtr>{m_video->Update()} : LoadSubMonitorBackgroundTextures(id);
    }
    if (m_video)
        m_video->Play(Video::PlayMode::Loop);
    if (!m_textures.empty()) {
        ApplyTexture(m_textures.front(), entry);
        // Moves the picture just applied to the back, so the next call finds its successor in
        // front: A, B, C becomes B, C, A.
        if (m_textures.size() >= 2)
            std::rotate(m_textures.begin(), m_textures.begin() + 1, m_textures.end());
    } else if (QZ2D::CLayerBase* layer = GetLayer()) {
        GraphicUtility::SetClipSymbol(layer, kPictureClip, scene::SubMonitorPackage::kPages, kFallbackSymbol);
        layer->SetColorMul(1, 1, 1, 1);
    }
    ApplyLicence(entry);
    m_currentId = id;
    // Starts the 10 s of a still picture anew, for rotations as well.
    m_loadTime = zel::Now();
}

void CSubMonitorProcess::CSubMonitorBG::ApplyTexture(const qz2d::VemTexturePtr& texture, const SubBgEntry& entry) {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer || !texture)
        return;
    const VEM_BITMAP_INFO& info = texture->GetBitmapInfo();
    // Either side alone is enough: 1920 x 1080 goes straight onto the picture clip, while 1920 x
    // 1200 needs the frame symbol. That symbol has to be set first, because the texture goes to a
    // clip nested inside it.
    if (info.width > kLargestPlainWidth || info.height > kLargestPlainHeight) {
        GraphicUtility::SetClipSymbol(layer, kPictureClip, scene::SubMonitorPackage::kBackground,
                                      entry.symbolName.empty() ? kDefaultFrameSymbol : entry.symbolName);
        layer->SetTextureOfClips(kOversizedPictureClip, info);
    } else {
        layer->SetTextureOfClips(kPictureClip, info);
    }
    layer->SetColorMul(0.5f, 1, 1, 1);
}

void CSubMonitorProcess::CSubMonitorBG::ApplyLicence(const SubBgEntry& entry) {
    QZ2D::CLayerBase* layer = GetLayer();
    QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(kLicenceClip) : nullptr;
    if (!clip)
        return;
    if (!entry.licenceTexture.empty())
        clip->SetTextureByName(entry.licenceTexture);
    // Set on every load, so that a notice does not stay behind for a background that has none.
    clip->SetVisible(!entry.licenceTexture.empty());
}

void CSubMonitorProcess::CSubMonitorBG::CrossFade() {
    // Called before the trade, so the fade-out applies to the layer showing now. The fade-in comes
    // after it, so LoadBackground fills the other layer through GetLayer.
    PlayOutLabels("fade_out", "fade_out_end");
    // The layers trade their draw priorities rather than their places on the screen.
    std::swap(m_frontPriority, m_backPriority);
    if (QZ2D::CLayerBase* front = GetLayer())
        front->SetPlayerPriority(m_frontPriority);
    if (QZ2D::CLayerBase* back = m_back->GetLayer())
        back->SetPlayerPriority(m_backPriority);
    SwapLayerWith(*m_back);
    PlayInLabels("fade_in", "fade_in_end", [this] { LoadBackground(); });
}

void CSubMonitorProcess::CSubMonitorBG::PlayIn() {
    m_request = Request::Show;
    m_requestTime = zel::Now();
}

void CSubMonitorProcess::CSubMonitorBG::PlayOut() {
    m_request = Request::Hide;
    m_requestTime = zel::Now();
}

void CSubMonitorProcess::CSubMonitorBG::HideImmediately() {
    CLayerComponent::HideImmediately();
    m_back->HideImmediately();
    // The paused layer would never finish playing out, so the background counts as hidden at once.
    m_state = State::Hidden;
    m_request = Request::Hide;
    // With no time, HasRequestTimedOut answers true, and together with the Hide request IsHidden
    // does so at once.
    m_requestTime.reset();
    if (m_video)
        m_video->Start(Video::PlayMode::Loop);
}

bool CSubMonitorProcess::CSubMonitorBG::HasRequestTimedOut() const {
    return !m_requestTime || zel::Now() - *m_requestTime >= kRequestTimeOut;
}

bool CSubMonitorProcess::CSubMonitorBG::IsHidden() const {
    return m_request == Request::Hide && (m_state == State::Hidden || HasRequestTimedOut());
}

bool CSubMonitorProcess::CSubMonitorBG::IsShown() const {
    // Relies on the order of the enum: Shown, CrossFading, Switching and ShowingNew count as
    // shown, so a change of picture does not look like a disappearance. Showing does not count
    // yet.
    const bool showing = m_state >= State::Shown && m_state <= State::ShowingNew;
    return m_request == Request::Show && (showing || HasRequestTimedOut());
}
