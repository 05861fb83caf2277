#pragma once

#include "scene/card_entry/common/card_entry_child_scene.h"

/// The first scene of card entry: waits for a card or START, asks the card manager who the card belongs to, makes
/// sure that the service's common data has come, and rebuilds what depends on it on the worker pool.
class CCardEntryJoinScene final : public CCardEntryChildScene<CCardEntryJoinScene> {
private:
    friend class CCardEntryChildScene<CCardEntryJoinScene>;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    void StateFuncJoinStart();
    void StateFuncWaitCard();
    void StateFuncInquire();
    void StateFuncLoadServerData();

    void PollInquiry();
    void FailInquiry(bool withSound);

    /// Whether the wait for a card has logged, since it opened, that it takes START.
    bool m_takesStartLogged = false;
};

/// Whether the background worker pool has nothing left to do.
bool IsWorkerPoolIdle();
