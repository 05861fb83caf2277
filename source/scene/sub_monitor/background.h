#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "host/zel/time.h"
#include "qz2d/textures/vem_texture.h"
#include "scene/sub_monitor/layer_component.h"

namespace Video {
class VideoPlayer;
}

/// The title's loop, which the sub screen shows while the cabinet waits for a player.
class CSubMonitorProcess::CDemoLoopLayer final : public CLayerComponent {
public:
    CDemoLoopLayer();
    void PlayIn() override;
    void PlayOut() override { FadeOut(scene::GetPageFadeFrames()); }
};

/// The player's chosen background behind the pages: a movie on the newer cabinet, or still pictures that take turns
/// with a cross-fade, with a licence notice where the picture needs one.
class CSubMonitorProcess::CSubMonitorBG final : public CLayerComponent {
public:
    CSubMonitorBG();
    ~CSubMonitorBG() override;

    void Update() override;
    void PlayIn() override;
    void PlayOut() override;
    void HideImmediately() override;
    /// Also after 10 s, however far the animations have come.
    bool IsHidden() const override;
    bool IsShown() const override;

    /// The pictures in their turn; the one shown last is at the back.
    const std::vector<qz2d::VemTexturePtr>& GetTextures() const { return m_textures; }
    bool HasVideo() const { return m_video != nullptr; }
    int GetCurrentId() const { return m_currentId; }

private:
    class CBackLayer;
    enum class Request { Show, Hide };
    enum class State { Hidden, Showing, Shown, CrossFading, Switching, ShowingNew, Hiding };

    void LoadBackground();
    void CrossFade();
    bool IsRotationDue() const;
    bool HasRequestTimedOut() const;
    void ApplyTexture(const qz2d::VemTexturePtr& texture, const struct SubBgEntry& entry);
    void ApplyLicence(const SubBgEntry& entry);

    Request m_request = Request::Hide;
    State m_state = State::Hidden;
    std::vector<qz2d::VemTexturePtr> m_textures;
    int m_currentId;
    zel::Duration m_loadTime{};
    /// None after HideImmediately, which counts as long past.
    std::optional<zel::Duration> m_requestTime = zel::Duration{};
    std::unique_ptr<CBackLayer> m_back;
    std::unique_ptr<Video::VideoPlayer> m_video;
    QZ2D::Priority m_frontPriority;
    QZ2D::Priority m_backPriority;
};
