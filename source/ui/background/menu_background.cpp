/*
 * Keeps the one background behind the menus and fades to another when the player's choice or the
 * mode changes. Each Update compares the choice with what is shown; on a difference, m_current
 * moves into a BackgroundSwapper, which owns both backgrounds until the fade ends and FinishSwap
 * takes the new one back. Calls that need a settled background, such as Show and SetColor, finish
 * the fade first.
 */
#include "ui/background/menu_background.h"

#include <algorithm>
#include <utility>

#include "gamedata/customize/backgrounds.h"
#include "platform/state_machine.h"

namespace {

constexpr std::uint32_t kFadeMs = 250;

std::unique_ptr<CMenuBG2> g_background;

}  // namespace

class CMenuBG2::BackgroundSwapper {
public:
    // visible is declared before m_oldBg and so is set first, while oldBg still holds its pointer.
    // Declared after it, it would read a pointer already moved from and be false each time.
    BackgroundSwapper(std::unique_ptr<ISysBg> oldBg, std::unique_ptr<ISysBg> newBg)
        : visible(oldBg && oldBg->IsShown()), m_oldBg(std::move(oldBg)), m_newBg(std::move(newBg)) {
        m_newBg->SetColor(0, 1, 1, 1);
        m_runner.Start(this, &BackgroundSwapper::FadeOut);
    }

    void Update() {
        if (m_oldBg)
            m_oldBg->Update();
        m_newBg->Update();
        m_runner.Update();
    }

    void SetPriority(QZ2D::Priority priority) {
        if (m_oldBg)
            m_oldBg->SetPriority(priority);
        m_newBg->SetPriority(priority);
    }

    bool IsDone() const { return m_done; }

    /// Gives up the new background, opaque.
    std::unique_ptr<ISysBg> Finish() {
        // Also called in the middle of a fade, so the alpha is set to 1 here whatever the fade had
        // reached.
        Show(*m_newBg, 1);
        return std::move(m_newBg);
    }

    bool visible;

private:
    // Each half runs for 250 ms: after 125 ms the progress is 0.5.
    float GetProgress() const { return std::min(static_cast<float>(m_runner.GetMsInState()) / kFadeMs, 1.0f); }

    void Show(ISysBg& background, float alpha) const {
        background.SetColor(alpha, 1, 1, 1);
        background.SetVisible(visible);
    }

    void FadeOut() {
        // Without an old background the 250 ms still pass before the new one starts to appear.
        if (m_runner.GetMsInState() > kFadeMs) {
            m_oldBg.reset();
            m_runner.ChangeState(&BackgroundSwapper::FadeIn);
        } else if (m_oldBg) {
            Show(*m_oldBg, 1 - GetProgress());
        }
    }

    void FadeIn() {
        Show(*m_newBg, GetProgress());
        m_done = m_runner.GetMsInState() > kFadeMs;
    }

    StateFuncRunner<BackgroundSwapper> m_runner;
    std::unique_ptr<ISysBg> m_oldBg;
    std::unique_ptr<ISysBg> m_newBg;
    bool m_done = false;
};

CMenuBG2& CMenuBG2::GetInstance() {
    if (!g_background) {
        g_background = std::make_unique<CMenuBG2>();
        g_background->Create(0, Mode::Common);
    }
    return *g_background;
}

void CMenuBG2::ReleaseInstance() {
    g_background.reset();
}

CMenuBG2::CMenuBG2() = default;
CMenuBG2::~CMenuBG2() = default;

bool CMenuBG2::Create(QZ2D::Priority priority, Mode mode) {
    m_priority = priority;
    const int id = GetSelectedSystemBackgroundId();
    m_current = CreateSysBg(id, priority, mode == Mode::Room);
    if (!m_current)
        return false;
    m_mode = mode;
    m_backgroundId = id;
    SetVisible(false);
    return true;
}

void CMenuBG2::Release() {
    m_current.reset();
    m_swapper.reset();
}

void CMenuBG2::Update() {
    FollowChoice();
    if (m_current)
        m_current->Update();
    if (!m_swapper)
        return;
    m_swapper->Update();
    if (m_swapper->IsDone())
        FinishSwap();
}

void CMenuBG2::SetVisible(bool visible) {
    m_visible = visible;
    // During a swap the wish is only noted; the swapper applies it to the background it is fading
    // at its next update.
    if (m_swapper)
        m_swapper->visible = visible;
    else if (m_current)
        m_current->SetVisible(visible);
}

void CMenuBG2::Show(QZ2D::Priority priority, Mode mode) {
    m_priority = priority;
    if (m_swapper)
        m_swapper->SetPriority(priority);
    else if (m_current)
        m_current->SetPriority(priority);
    // The request is taken up by the Update below. That may start a swap, which FinishSwap ends at
    // once, so the menu opens on the right background without a fade.
    m_requestedMode = mode;
    Update();
    FinishSwap();
    SetVisible(true);
}

void CMenuBG2::Close() {
    Update();
    FinishSwap();
    SetVisible(false);
}

void CMenuBG2::SetColor(float alpha, float red, float green, float blue) {
    // A running fade sets the colour on each update and would overwrite this one.
    FinishSwap();
    if (m_current)
        m_current->SetColor(alpha, red, green, blue);
}

void CMenuBG2::FollowChoice() {
    const int id = GetSelectedSystemBackgroundId();
    // The exchange empties the request, so it counts once; without a request the mode stays.
    const Mode mode = std::exchange(m_requestedMode, {}).value_or(m_mode);
    if (id == m_backgroundId && mode == m_mode)
        return;
    // A choice made during a fade ends that fade first, so that m_current is there to hand over.
    FinishSwap();
    // Noted before the background is built: if that fails, the old one stays and the attempt is
    // not repeated on each update.
    m_backgroundId = id;
    m_mode = mode;
    if (auto next = CreateSysBg(id, m_priority, mode == Mode::Room))
        m_swapper = std::make_unique<BackgroundSwapper>(std::move(m_current), std::move(next));
}

void CMenuBG2::FinishSwap() {
    if (m_swapper)
        m_current = std::exchange(m_swapper, nullptr)->Finish();
}
