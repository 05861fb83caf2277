#pragma once

#include <array>
#include <memory>

#include "scene/sub_monitor/layer_component.h"
#include "ui/touch/touch_button.h"

/// Two round buttons that lead to the options and to the music search, as their tabs do.
class CSubMonitorProcess::CSubMonitorHomePage final : public CLayerComponent {
public:
    enum Button { OptionButton = 0, MusicSelectButton = 1 };

    explicit CSubMonitorHomePage(const CCommonFrame& frame);
    ~CSubMonitorHomePage() override;

    void Update() override;
    void PlayIn() override { FadeIn(scene::GetPageFadeFrames()); }
    void PlayOut() override { FadeOut(scene::GetPageFadeFrames()); }

    bool IsButtonTapped(Button button) const;

private:
    const CCommonFrame& m_frame;
    std::array<std::unique_ptr<CMCTouchButton>, 2> m_buttons;
};
