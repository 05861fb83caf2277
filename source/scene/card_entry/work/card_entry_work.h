#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gamedata/credit_state.h"
#include "scene/card_entry/windows/backdrop.h"
#include "scene/card_entry/windows/guide_windows.h"
#include "scene/card_entry/windows/message_windows.h"
#include "scene/card_entry/windows/pin_windows.h"
#include "scene/card_entry/windows/player_data_window.h"
#include "scene/card_entry/windows/yes_no_windows.h"

class CCrewComponentBase;
class CoinConsume;
class FontSet;
class ScreenFade;
class cPadButton;
class cPadVol;
class PinInput;

/// What the scenes of one card entry share: the windows, the pay flow, the PIN that is being typed, the pads, the
/// fonts, the navigator, and the decisions that steer the chain of scenes. The card-entry scene owns it and hands it to
/// each child, which drives its windows, leaves its decisions in the flags, and calls Update and Draw every frame.
/// Main thread, but for LoadData.
class CCardEntryWork {
public:
    CCardEntryWork();
    ~CCardEntryWork();
    CCardEntryWork(const CCardEntryWork&) = delete;
    CCardEntryWork& operator=(const CCardEntryWork&) = delete;

    /// On the card-entry scene's load thread: the packages of card entry and the fonts. False, with the data error
    /// raised, when a package does not load; every package is tried all the same.
    bool LoadData();
    /// The windows, once the packages are in. False, with the data error raised, when one cannot be made: the scenes
    /// would wait on it for good.
    bool InitComponents();
    void Update();
    void Draw();
    void ReleaseComponents();
    /// Once the player has chosen everything: all but the backdrop go, and the packages that the play needs stay.
    void ReleaseEntryResources();

    /// False when there is a navigator already.
    bool CreateCrew();
    void ChangeCrew(std::uint32_t crewId);
    void ShowCrew();

    std::unique_ptr<PinInput> pin;
    std::vector<CMenuComponentBase*> activeComponents;
    CardEntryComponent::CCardEntryBG background;
    CardEntryComponent::CCardEntryWaitCard waitCard;
    CardEntryComponent::CCardEntryCardInquire cardInquire;
    CardEntryComponent::CCardEntryAuthPassword authPassword;
    CardEntryComponent::CCardEntryRegistPassword registPassword;
    CardEntryComponent::CCardEntryAgreement agreement;
    CardEntryComponent::CCardEntryNewRegistGuide newRegistGuide;
    CardEntryComponent::CCardEntryPlayerData playerData;
    CardEntryComponent::CCardEntryWarning warning;
    CardEntryComponent::CCardEntryError error;
    std::unique_ptr<CoinConsume> payFlow;
    CardEntryComponent::CCardEntryNotTiedOrbPassGuide notTiedGuide;
    CardEntryComponent::CCardEntryDataInheritance dataInheritance;

    bool cardConfirmed = false;   ///< The inquiry knows the card.
    bool needsNameEntry = false;  ///< There is no profile yet.
    bool inheritanceOffered = false;
    bool unregisteredCard = false;
    bool registrationChosen = false;
    bool termsAgreed = false;
    bool nameEntryDone = false;
    bool serverDataReady = false;  ///< The common data asked for at the card wait has come.
    bool playTutorial = false;     ///< The card-entry scene's result.
    bool crewShown = false;

    std::unique_ptr<cPadVol> volLeftPad;
    std::unique_ptr<cPadVol> volRightPad;
    std::unique_ptr<cPadButton> buttonPad;
    std::unique_ptr<FontSet> fontSet;
    std::unique_ptr<ScreenFade> fade;

    /// From the card manager's inquiry: the first two decide whether the login binds the card, the third is 1 for a
    /// card that pays with e-money.
    std::array<std::uint32_t, 3> inquiryResult{};
    gamedata::GameMode playModeChoice = gamedata::GameMode::None;
    gamedata::StartType playSubModeChoice = gamedata::StartType::Light;
    std::shared_ptr<CCrewComponentBase> crew;
};
