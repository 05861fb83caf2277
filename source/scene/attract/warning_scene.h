#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/base_scene.h"
#include "platform/graphics/texture_file.h"
#include "platform/state_machine.h"
#include "qz2d/layers/sprite.h"
#include "scene/attract/notice_pages.h"

class VemTextureEx;

namespace scene {

/// The four steps of a picture that fades in, stays and fades out, among a state's own steps.
template <StateStep Step>
struct PictureSlideSteps {
    Step fadeIn;
    Step stay;
    Step fadeOut;
    Step after;
};

}  // namespace scene

/// Opens each attract cycle with the caution, the logos and the notices. Meanwhile it makes the cabinet's reports.
class CWarningScene final : public CBaseScene {
private:
    using State = StateFuncRunner<CWarningScene>::State;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;
    void OnPhaseIn() override;
    void OnPhaseMain() override;
    void OnPhaseOut() override;

    void StateFuncPrepare();
    void StateFuncCaution();
    void StateFuncMakerLogo();
    void StateFuncServiceLogo();
    void StateFuncFamilyLogo();
    void StateFuncNotices();
    void StateFuncEventPictures();
    void StateFuncEnd();
    /// Whether the state has waited for the service's data longer than one request may take; logs it once.
    bool IsServiceDataOverdue();

    /// Runs the three steps from `firstStep` on: fade in, stay, fade out. True when the last is over.
    /// True once the picture has faded out.
    template <StateStep Step>
    bool RunSlide(scene::PictureSlideSteps<Step> steps, platform::FadeMode in, std::uint32_t stayMs,
                  platform::FadeMode out);
    void RunPicture(const char* image, platform::FadeMode in, State next);
    void ShowPicture(const char* image);
    /// The first of them, while the screen before it shows: a picture the size of the screen takes frames to decode.
    void ReadNextEventPictureAhead(const std::vector<std::string>& pictures);
    bool ShowNextEventPicture();
    void WatchForPlayer();
    QZ2D::CSprite& Picture() { return static_cast<QZ2D::CSprite&>(*m_picture); }

    StateFuncRunner<CWarningScene> m_runner;
    /// Null when the packages did not load.
    QZ2D::LayerPtr m_picture;
    QZ2D::CBoxFillPrim m_whiteBox;
    std::optional<scene::NoticePages> m_notices;
    std::vector<std::string> m_eventPictures;  ///< Those still to come.
    std::shared_ptr<VemTextureEx> m_eventTexture;
    platform::TextureReadAhead m_eventPictureAhead;
    bool m_leaving = false;
    bool m_coinSeen = false;
    bool m_serviceDataOverdue = false;  ///< The scene no longer waits for the service's data.
};
