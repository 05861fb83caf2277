#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/state_machine.h"
#include "ui/component/menu_component.h"

namespace CardEntryComponent {

/// Whether a clip has come to a label. A clip or a layer that is not there is logged and counts as arrived, so that
/// a window never waits for an animation that cannot play.
bool HasClipReached(const QZ2D::CMovieClip* clip, std::string_view label, std::string_view window);
bool HasRootReached(const QZ2D::CLayerBase* layer, std::string_view label, std::string_view window);

/// The context of the debug dump while a window draws: its name and "::Draw".
template <class Window>
std::string_view FixedDrawContext() {
    static const std::string context = std::string(Window::kName) + "::Draw";
    return context;
}

/// What the windows of card entry share: a layer set made from a table of rows, and a state machine that plays the
/// first layer from "in" to "loop" when it opens and from "out" to "out_end" when it closes. A scene opens a window,
/// writes its text or moves its cursor, polls it and closes it; the windows never play the open and close sounds.
template <class Window>
class CCardEntryWindow : public CLayeredComponent {
public:
    // The window itself is not whole yet, so its states get their owner at the first update.
    CCardEntryWindow() { m_runner.Start(nullptr, &CCardEntryWindow::StateFuncIdle); }

    void Update() override {
        m_runner.SetOwner(static_cast<Window*>(this));
        m_runner.Update();
    }
    void SetVisible(bool visible) override {
        m_visible = visible;
        if (visible)
            m_layers.Play(true);
        else
            m_layers.Stop();
    }

    void Open() { m_runner.ChangeState(&CCardEntryWindow::StateFuncOpen); }
    void Close() { m_runner.ChangeState(&CCardEntryWindow::StateFuncClose); }
    bool IsShown() const { return m_runner.Is(&CCardEntryWindow::StateFuncLoop); }
    bool IsClosed() const { return m_runner.Is(&CCardEntryWindow::StateFuncIdle); }

protected:
    using Runner = StateFuncRunner<Window>;

    /// Stores the priority, makes the layers, starts at rest and hides; false when a layer could not be made.
    bool CreateWindow(std::span<const CLayerSet::Row> rows, QZ2D::Priority priority) {
        m_priority = priority;
        const bool created = m_layers.Create(rows, priority);
        m_runner.Start(static_cast<Window*>(this), &CCardEntryWindow::StateFuncIdle);
        SetVisible(false);
        return created;
    }

    void StateFuncIdle() {}
    void StateFuncLoop() {}
    void StateFuncOpen() {
        if (m_runner.IsFirstFrameOfState()) {
            SetVisible(true);
            ui::PlayLayerFrom(GetLayer(), "in");
        }
        if (HasRootReached(GetLayer(), "loop", Window::kName))
            m_runner.ChangeState(&CCardEntryWindow::StateFuncLoop);
    }
    /// Also from a hidden window.
    void StateFuncClose() {
        if (m_runner.IsFirstFrameOfState()) {
            SetVisible(true);
            ui::PlayLayerFrom(GetLayer(), "out");
        }
        if (HasRootReached(GetLayer(), "out_end", Window::kName)) {
            SetVisible(false);
            m_runner.ChangeState(&CCardEntryWindow::StateFuncIdle);
        }
    }

    Runner m_runner;
};

}  // namespace CardEntryComponent
