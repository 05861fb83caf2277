#pragma once

#include <optional>
#include <string>

#include "framework/base_scene.h"
#include "io/pads.h"
#include "platform/state_machine.h"
#include "scene/attract/title_view.h"

/// The title screen. It ends the attract flow when a player starts, and gives way to the next scene after a while.
class CTitleScene final : public CBaseScene {
private:
    /// A knob that sweeps the music's filter for as long as it is turned.
    struct FilterKnob {
        cPadVol pad;
        int holdFrames = 0;
    };

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncOpening();
    void StateFuncLoop();
    void StateFuncStart();
    void StateFuncTimeOut();

    bool IsStartPressed() const;
    void UpdateMusicFilter();
    void LeaveBehindShutter(framework::SceneValue result);

    StateFuncRunner<CTitleScene> m_runner;
    /// Absent when the packages did not load.
    std::optional<scene::TitleView> m_view;
    FilterKnob m_knobs[2] = {{{IO::Knob::Left, 0, 127, 2}}, {{IO::Knob::Right, 0, 127, 2}}};
    /// The cabinet's software code that heads the version text, read as the title comes up.
    std::string m_softInfo;
    bool m_canStart = false;
    /// Whether this loop has logged that it takes START.
    bool m_startLogged = false;
};
