#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "scene/card_entry/common/card_entry_child_scene.h"
#include "scene/card_entry/common/card_entry_pin_view.h"
#include "ui/pin/pin_dialog.h"

/// For a pass that the service does not know: register it as new, or see how to tie it to an account that exists.
/// It always returns 0; the work's `registrationChosen` tells whether the registration follows.
class CCardEntryNewOrbPassGuide final : public CCardEntryChildScene<CCardEntryNewOrbPassGuide> {
private:
    friend class CCardEntryChildScene<CCardEntryNewOrbPassGuide>;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;

    void StateFuncGuideChoiceOpen();
    void StateFuncGuideChoice();
    void StateFuncGuideDecided();
    void StateFuncTransferGuideOpen();
    void StateFuncTransferGuide();
    void StateFuncGuideClose();
};

/// A new pass: the terms, a new PIN typed twice, the card manager's activation and login, the guide, and the new
/// profile with its lock.
class CCardEntryRegistScene final : public CCardEntryChildScene<CCardEntryRegistScene> {
private:
    friend class CCardEntryChildScene<CCardEntryRegistScene>;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;

    void StateFuncRegistAgreement();
    void StateFuncRegistPin();
    void StateFuncRegistPinRefused();
    void StateFuncRegistGuide();
    void StateFuncRegistLoad();

    void TypePin(bool confirming);
    void PollActivation();
    void PollLogin();
    void FailWith(const char* decoratedText);
    void SetPinMessage(std::uint32_t state);

    ui::PinDialog m_pinDialog;
    std::unique_ptr<scene::CardEntryPinView<CardEntryComponent::CCardEntryRegistPassword>> m_pinView;
    /// The first PIN while the second is typed. Wiped as soon as it is not needed.
    std::array<char, 5> m_firstPin{};
};

namespace scene {

/// A PIN of four equal digits is never sent.
bool IsPinRefusedLocally(std::string_view pin);

}  // namespace scene
