#pragma once

#include "scene/card_entry/common/card_entry_child_scene.h"

/// Checks the card in with the e-money service, with the PIN typed at the login. The pay flow shows how it went;
/// card entry goes on either way.
class CCardEntryCheckinScene final : public CCardEntryChildScene<CCardEntryCheckinScene> {
private:
    friend class CCardEntryChildScene<CCardEntryCheckinScene>;
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void StateFuncCheckin();
};

/// The last scene of card entry: the backdrop leaves.
class CCardEntryEndScene final : public CCardEntryChildScene<CCardEntryEndScene> {
private:
    friend class CCardEntryChildScene<CCardEntryEndScene>;
    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
};

/// After a failure: e-money is checked out, the card logged out, and the backdrop leaves.
class CCardEntryErrorEndScene final : public CCardEntryChildScene<CCardEntryErrorEndScene> {
private:
    friend class CCardEntryChildScene<CCardEntryErrorEndScene>;
    bool OnAttach(const framework::SceneValue& param) override;
    void StateFuncLogout();
};
