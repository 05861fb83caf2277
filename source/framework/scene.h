#pragma once

#include <cstdint>

#include "framework/screen_fade.h"
#include "framework/sequence.h"

/// What the two scene bases share: a screen fade, the frame statistics and the way out by the TEST switch.
/// Derive from CBaseScene or CPJOBaseScene.
class CScene : public CSequence {
protected:
    void OnDraw() override {}

    ScreenFade& GetFade() { return m_fade; }
    /// The scene's updates that are over.
    std::uint32_t GetFrameCount() const { return m_frameCount; }

private:
    friend class CBaseScene;
    friend class CPJOBaseScene;

    void EndUpdate(bool childReturned);
    void CheckTestSwitch();
    void ReleaseScreen(bool releaseLayers);
    static void SaveSwitchCounters();

    ScreenFade m_fade;
    std::uint32_t m_frameCount = 0;
};
