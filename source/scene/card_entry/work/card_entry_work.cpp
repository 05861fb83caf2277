/*
 * Loads, makes, drives and releases what a card entry shows. LoadData comes first, then
 * InitComponents, which enters each window that came up into activeComponents; Update, Draw and
 * the release methods go through that list, so a window outside it gets none of those calls.
 * ReleaseEntryResources cuts the list down to the backdrop and gives up packages, while
 * ReleaseComponents empties it and is also the destructor's work. The navigator is apart from the
 * list: CreateCrew chooses it, ShowCrew brings it on, and ChangeCrew does both at once.
 */
#include "scene/card_entry/work/card_entry_work.h"

#include "framework/data_error.h"
#include "framework/screen_fade.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/switches/event_params.h"
#include "host/zel/log.h"
#include "io/led/patterns.h"
#include "io/pads.h"
#include "live2d/crew/async_crew_component.h"
#include "live2d/crew/crew_component.h"
#include "platform/diagnostics/debug_dump.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"
#include "qz2d/text/font_set.h"
#include "qz2d/text/text_types.h"
#include "scene/card_entry/work/card_entry_packages.h"
#include "sound/ctrl_sound.h"
#include "ui/credit_packages.h"
#include "ui/pay/coin_consume.h"
#include "ui/pay/digit_entry.h"
#include "ui/profile/appeal_card_font.h"

namespace {

constexpr const char* kLogCategory = "CardEntry";

constexpr int kGlyphCapacity = 65536;
constexpr int kChipTextureSize = 1024;
constexpr int kStandardSlot = 0;
constexpr int kRoundSlot = 4;
/// Face names are looked up as the font table writes them, in UTF-8.
constexpr char kRoundFace[] = "ＤＦ太丸ゴシック体";

constexpr QZ2D::Priority kBackgroundPriority = 30;
constexpr QZ2D::Priority kWindowPriority = 35;

constexpr std::uint32_t kCardEntrySceneNumber = 21;
constexpr int kCrewPriority = 45;
constexpr int kCrewPosition = 2000;

// ReleaseComponents stops these so that they do not play on after card entry.
constexpr int kWaitingLoopSounds[] = {96, 97};

/// The shared model draws the default crew while the service switches that crew off; any other crew, and the
/// default one otherwise, has a 2D display unless it has a model.
std::shared_ptr<CCrewComponentBase> ChooseCrewDisplay(int crewId) {
    // The ignore switch outweighs the disable switch: a default crew named in both counts as
    // switched on.
    const bool defaultSwitchedOff =
        EventParamContains(EventSwitchId::CHARACTER_DISABLE, gamedata::kDefaultCrew) &&
        !EventParamContains(EventSwitchId::CHARACTER_IGNORE_DISABLE, gamedata::kDefaultCrew);
    if ((crewId == gamedata::kDefaultCrew && defaultSwitchedOff) || !GetCrewModelInfo(crewId).empty())
        return GetSharedCrewComponent();
    return std::make_shared<CCrewComponent>();
}

}  // namespace

CCardEntryWork::CCardEntryWork()
    : pin(std::make_unique<PinInput>()),
      payFlow(std::make_unique<CoinConsume>()),
      fade(std::make_unique<ScreenFade>()) {}

// The list holds pointers to members, so the release has to run in the body, before the members
// are destroyed.
CCardEntryWork::~CCardEntryWork() {
    ReleaseComponents();
}

bool CCardEntryWork::LoadData() {
    zel_log_info(kLogCategory, "<CardEntrySceneWork LoadData Start>");
    bool loaded = true;
    for (const int package : ui::GetCardEntryPackages()) {
        zel_log_misc(kLogCategory, "pid:%d", package);
        if (!GraphicUtility::LoadIfs(package)) {
            zel_log_warning(kLogCategory, "package %s could not be loaded", GetIfsResourceName(package));
            loaded = false;
        }
    }
    if (!loaded) {
        framework::RecordDataError(framework::DataErrorKind::Graphic);
        return false;
    }
    // A repeated load gives up the old fonts before it replaces the set.
    if (fontSet)
        fontSet->Release();
    fontSet = std::make_unique<FontSet>(kGlyphCapacity);
    fontSet->Create(kGlyphCapacity, kChipTextureSize, kChipTextureSize);
    fontSet->SetFont(kStandardSlot, FontFace::kStandard);
    fontSet->SetFont(kRoundSlot, kRoundFace);
    GetAcmFont();
    // The pay flow's windows are made as the load ends, in a frame of their own.
    CoinConsume::PrepareGlyphs();
    zel_log_info(kLogCategory, "<CardEntrySceneWork LoadData Fin>");
    return true;
}

// The backdrop enters the list first, so it is updated and drawn ahead of the windows. A failure
// does not end the loop: the other windows are still tried, and one that failed stays out of the
// list.
bool CCardEntryWork::InitComponents() {
    bool complete = background.Initialize(kBackgroundPriority);
    if (complete)
        activeComponents.push_back(&background);
    CMenuComponentBase* const windows[] = {&waitCard,  &cardInquire,    &authPassword,   &registPassword,
                                           &agreement, &newRegistGuide, &playerData,     &warning,
                                           &error,     &notTiedGuide,   &dataInheritance};
    for (CMenuComponentBase* window : windows) {
        if (window->Initialize(kWindowPriority))
            activeComponents.push_back(window);
        else
            complete = false;
    }
    if (!complete) {
        zel_log_warning(kLogCategory, "a card-entry window could not be made");
        framework::RecordDataError(framework::DataErrorKind::Graphic);
    }
    return complete;
}

void CCardEntryWork::Update() {
    // The PIN comes first so that the windows work with this frame's input.
    UpdatePinInput(*pin);
    for (CMenuComponentBase* component : activeComponents)
        if (component)
            component->Update();
    payFlow->Update();
    fade->Update();
}

void CCardEntryWork::Draw() {
    IOUtility::UpdateLedPattern(IOUtility::LedPattern::CardEntry);
    for (CMenuComponentBase* component : activeComponents)
        if (component)
            component->Draw();
    // A dump with this text was taken after the components had drawn and before the pay flow's
    // Draw returned.
    DebugDumpSetContextText("CCardEntryWork::Draw compo term");
    payFlow->Draw();
    DebugDumpSetContextText("CCardEntryWork::Draw out");
}

// The destructor runs this again after an explicit call. By then the list is empty and the pads
// are null, but payFlow and crew are kept and get Release once more.
void CCardEntryWork::ReleaseComponents() {
    for (CMenuComponentBase* component : activeComponents)
        component->Release();
    activeComponents.clear();
    payFlow->Release();
    buttonPad.reset();
    volLeftPad.reset();
    volRightPad.reset();
    if (crew)
        crew->Release();
    for (const int sound : kWaitingLoopSounds)
        if (CtrlSound::FindSound(Sound::Bank::System, sound))
            CtrlSound::Stop(Sound::Bank::System, sound);
}

void CCardEntryWork::ReleaseEntryResources() {
    // Each released window leaves the list in the same pass, so no later Update, Draw or
    // ReleaseComponents reaches it. The windows go before the packages are released below.
    std::erase_if(activeComponents, [this](CMenuComponentBase* component) {
        if (component == &background)
            return false;
        component->Release();
        return true;
    });
    const std::vector<int> released = scene::GetCardEntryPackagesToRelease();
    GraphicUtility::ReleaseIfsList(released);
}

// Chooses the navigator and sets its crew, but leaves the call to Create to ShowCrew.
bool CCardEntryWork::CreateCrew() {
    if (crew)
        return false;
    const int crewId = GetSelectedCrewId();
    crew = ChooseCrewDisplay(crewId);
    crew->SetCrew(static_cast<std::uint32_t>(crewId), kCardEntrySceneNumber);
    return true;
}

void CCardEntryWork::ChangeCrew(std::uint32_t crewId) {
    // The old display is released before the new one is set up: both can be the one shared
    // component, and a later Release would then hit the new navigator.
    if (crew)
        crew->Release();
    crew = ChooseCrewDisplay(static_cast<int>(crewId));
    crew->SetCrew(crewId, kCardEntrySceneNumber);
    crew->Create(kCrewPriority, kCrewPosition, kCrewPosition);
    crew->SlideTo(0, 1.0f);
    crewShown = true;
}

void CCardEntryWork::ShowCrew() {
    if (crewShown || !crew)
        return;
    crew->Create(kCrewPriority, kCrewPosition, kCrewPosition);
    crew->SetVisible(false);
    crew->SlideTo(0, 1.0f);
    crewShown = true;
}
