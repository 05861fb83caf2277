#pragma once

#include <cstdint>
#include <memory>

#include "gamedata/text/text_ids.h"
#include "scene/card_entry/common/card_entry_child_scene.h"
#include "scene/card_entry/common/card_entry_pin_view.h"
#include "ui/pin/pin_dialog.h"

class RuvoLinkCodeWindow;

/// The login of a known card: its PIN, the card manager's login and bind, then the profile, music records and rivals
/// from the service and the lock on the profile. A new player chooses the data inheritance and agrees to the terms; a
/// known one sees the player-data window.
class CCardEntryAuthScene final : public CCardEntryChildScene<CCardEntryAuthScene> {
public:
    CCardEntryAuthScene();
    ~CCardEntryAuthScene() override;

private:
    friend class CCardEntryChildScene<CCardEntryAuthScene>;
    enum class ProfileStep;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;
    bool IsLinkHintShown() const;

    void StateFuncPin();
    void StateFuncWrongPin();
    void StateFuncGetPD();
    void StateFuncDataInheritance();
    void StateFuncAgreement();
    void StateFuncPlayerData();

    void TypePin();
    void PollLogin();
    void PollBind();
    void PollProfile();
    void PollRequest(ProfileStep nextStep, const char* busyText);
    void PollFrozen();
    /// Text 4 in the error window, which follows the notice that closes now.
    void FailWithBusy(bool withSound);
    void FailWith(gamedata::TextId text, bool withSound);
    void SetPinMessage(std::uint32_t state);

    ui::PinDialog m_pinDialog;
    std::unique_ptr<scene::CardEntryPinView<CardEntryComponent::CCardEntryAuthPassword>> m_pinView;
    /// FX-R at the player data links the account with the linked service by a passcode.
    std::unique_ptr<RuvoLinkCodeWindow> m_linkDialog;
};
