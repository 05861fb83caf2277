/*
 * Gives tests a process dispatcher, a stepped clock and a written record of events. A test
 * registers process types under ids, calls Start() and then RunFrames(), which steps whole frames
 * and returns the notes made since the last call. Processes reach the record through a static
 * pointer to the newest stage, so one stage at a time can collect notes.
 */
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "framework/process_dispatcher.h"
#include "framework/scene_host.h"
#include "framework/sequence.h"
#include "framework/test_mode.h"
#include "host/zel/time.h"
#include "tests/support/sandbox.h"

namespace test {

constexpr framework::SceneId Id(int number) {
    return static_cast<framework::SceneId>(number);
}

/// A dispatcher over a registry that the test fills, with a record of what its processes did.
class ProcessStage : public framework::ISceneHost {
public:
    using Events = std::vector<std::string>;

    ProcessStage() {
        s_current = this;
        // Assigns the whole state, so whatever an earlier test left in the other fields returns to
        // its default.
        framework::GetTestModeState() = {.switchEnabled = true};
    }
    // Ends the processes while the record and the clock still exist, because a process that
    // detaches may still write a note.
    ~ProcessStage() override { m_dispatcher.reset(); }

    static void Note(const CProcess& process, const std::string& what) {
        s_current->m_events.push_back(std::to_string(framework::ToNumber(process.GetProcessInfo().GetId())) + " " +
                                      what);
    }

protected:
    template <class Process>
    void Register(std::initializer_list<int> ids, int priority = 4) {
        // The rows must be registered before Start(), which hands them to the dispatcher it
        // creates.
        for (const int id : ids)
            m_rows.push_back(
                {Id(id), priority, "NAME", []() -> std::unique_ptr<CProcess> { return std::make_unique<Process>(); }});
    }
    bool Start() { return m_dispatcher.emplace(m_rows, *this).Start(); }

    /// Gives what happened since the last call.
    Events RunFrames(int count = 1) {
        for (int i = 0; i < count; ++i) {
            m_dispatcher->UpdateAll();
            m_dispatcher->DrawAll();
            m_dispatcher->EndFrame();
            // Moves the stepped clock on by one frame, after the frame's work is done.
            zel::SleepFor(kFrameTime);
        }
        // Leaves an empty record behind, so two calls in a row do not report the same event twice.
        return std::exchange(m_events, {});
    }
    bool Send(int id, ProcessMailKind kind, framework::SceneValue param = {}) {
        return m_dispatcher->GetMail().Send(Id(id), kind, std::move(param));
    }
    // Dereferences the result of the search, so the id must belong to a sequence that is alive;
    // IsAlive() can be asked about any id.
    static CSequence& Sequence(int id) { return *framework::FindProcess<CSequence>(Id(id)); }
    static bool IsAlive(int id) { return framework::FindProcess(Id(id)) != nullptr; }

    bool IsTestSwitchPressed() override { return m_testSwitch; }
    void OnSequenceAttach(framework::SceneId) override {}
    void PrepareAttachedGraphics(framework::SceneId) override {}
    void PreloadFollowerGraphics(framework::SceneId) override {}
    void ReleaseOwnedGraphics(framework::SceneId) override {}
    void LoadCommonGraphics() override {}
    // The one host callback that leaves a note, and it carries no scene number.
    void ReleaseSceneGraphics() override { m_events.push_back("release"); }

    static constexpr std::chrono::milliseconds kFrameTime{10};

    const zel::SteppedClock m_clock;
    LogCapture m_log;
    bool m_testSwitch = false;
    Events m_events;
    std::vector<framework::ProcessRow> m_rows;
    std::optional<CProcessDispatcher> m_dispatcher;

private:
    static inline ProcessStage* s_current = nullptr;
};

/// Notes its attach, its updates and its detach.
class ProbeSequence : public CSequence {
    bool OnAttach(const framework::SceneValue& param) override {
        ProcessStage::Note(*this, "attach " + std::to_string(param.AsNumber()));
        return true;
    }
    void OnDetach() override { ProcessStage::Note(*this, "detach"); }
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override {
        // A frame in which a child's result arrives is noted as "got" in place of "update", never
        // as both.
        ProcessStage::Note(*this, childReturned ? "got " + std::to_string(result.AsNumber()) : "update");
    }
    void OnDraw() override {}
};

}  // namespace test
