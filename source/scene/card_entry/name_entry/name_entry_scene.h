#pragma once

#include <memory>

#include "framework/base_scene.h"
#include "platform/state_machine.h"
#include "scene/card_entry/name_entry/name_entry_component.h"

class CCardEntryWork;

/// A new player chooses a name on the ring of cells. On OK, or when the countdown ends, the name goes into the
/// profile and to the service as a new player; the scene ends with 0, or with 1 when the service did not answer.
class CNameEntryScene final : public CBaseScene {
public:
    CNameEntryScene();
    ~CNameEntryScene() override;

private:
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void StateFuncMain();
    void StateFuncSaveName();
    void StateFuncEnd();
    void StateFuncError();

    StateFuncRunner<CNameEntryScene> m_runner;
    std::shared_ptr<CCardEntryWork> m_work;
    std::unique_ptr<NameEntryComponent> m_panel;
    StateFuncRunner<CNameEntryScene>::State m_followUp = nullptr;
};
