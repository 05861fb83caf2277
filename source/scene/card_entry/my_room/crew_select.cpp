/*
 * Runs the dial on which the player picks a navigator crew and its costume, and keeps the list of
 * starred crews that the shuffle entry draws from. CCharacterSelectComponent is the state machine:
 * it opens a CCharacterSelect, feeds it knob and button input, plays the decision sounds and
 * destroys it once it has closed. CCharacterSelect moves its cursor at once, while the icons slide
 * and the navigator follows after a countdown. Create must run before Open, because Open reads the
 * crew list, cursor and costumes that Create fills. Both classes and the star functions work on
 * the same stored player params and items.
 */
#include "scene/card_entry/my_room/crew_select.h"

#include <algorithm>

#include "assets/sound/crew_sounds.h"
#include "assets/sound/sound_control.h"
#include "framework/sub_monitor.h"
#include "gamedata/battle/battle_member_game_data.h"
#include "gamedata/crew/crew_queries.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_param_game_data.h"
#include "gamedata/player/player_params.h"
#include "gamedata/registry.h"
#include "gamedata/switches/event_params.h"
#include "io/input.h"
#include "io/lamps.h"
#include "live2d/crew/crew_component_base.h"
#include "platform/frame_pacer.h"
#include "platform/math/numbers.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/packages/package_loading.h"
#include "scene/card_entry/work/card_entry_work.h"
#include "ui/component/menu_component.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"

using namespace scene;

namespace {

constexpr int kCharaSelectPackage = 115;
constexpr int kCharaIconPackage = 117;
constexpr CLayerSet::Row kRows[] = {{kCharaSelectPackage, "chara_select_all", 35},
                                    {kCharaSelectPackage, "chara_select_bg", 37}};
constexpr QZ2D::Priority kIconPriority = 34;
constexpr QZ2D::Priority kStarPriority = 33;
// 36 lies between the two layer rows above, 35 and 37, so the navigator is layered between them.
constexpr int kPickerNavigatorPriority = 36;
constexpr int kLastCrew = 164;
// Costume numbers run from 0 to 2.
constexpr int kCostumes = 3;
constexpr int kStarLimitDefault = 165;
/// The list holds 256 values; the service's limit may not go beyond it.
constexpr int kStarListSize = 256;
// Values that Move writes to Param::CrewShuffle: 2 when the cursor is on the shuffle entry and
// some crew is starred, otherwise 1. IsCrewShuffleActive treats a stored 0 like 1.
constexpr int kShuffleMoveOption = 2;
constexpr int kFixedCrewOption = 1;
constexpr float kSmallScale = 0.7f;
constexpr float kCentreScale = 1.2f;
// Steps per slide. AnimateDial's scale factor 0.125 is 1/8 and has to change together with this.
constexpr int kDialSteps = 8;
constexpr char kCreditStyle[] = "[f:12][sz:16]";

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 101};
constexpr ui::SoundCue kDialSound{Sound::Bank::System, 19};
constexpr ui::SoundCue kCostumeSound{Sound::Bank::System, 28};
constexpr ui::SoundCue kStarSound{Sound::Bank::System, 11};
constexpr ui::SoundCue kRefuseSound{Sound::Bank::System, 3};
constexpr ui::SoundCue kDecideSound{Sound::Bank::System, 100};

bool IsShuffleEventOn() {
    return IsEventEnabled(EventSwitchId::FAVORITE_CREW_ENABLE);
}

// The default crew passes even when IsCrewSelectable rejects it; the shuffle entry itself can't
// carry a star.
bool CanBeStarred(int crew) {
    return crew != kShuffleCrew && (crew == gamedata::kDefaultCrew || IsCrewSelectable(crew));
}

// A view of the stored list, not a copy: ToggleCrewStar writes the player's data through it. Zero
// marks an empty place, and the stars are packed at the front.
std::span<std::int32_t> GetStarList() {
    return gamedata::GameData<CPlayerParamGameData>().GetParam(gamedata::ParamRecord::FavouriteCrews).values;
}

// Icons on the same side stand 101 apart. The right-hand formula is shifted by 106 against the
// left one (88 instead of -18), which leaves room for the larger centre icon.
float SlotX(int slot) {
    if (slot < CCharacterSelect::kCentreSlot)
        return static_cast<float>(101 * slot - 18);
    if (slot == CCharacterSelect::kCentreSlot)
        return 540;
    return static_cast<float>(101 * slot + 88);
}

float SlotY(int slot) {
    return slot == CCharacterSelect::kCentreSlot ? 1233.0f : 1252.0f;
}

float SlotScale(int slot) {
    return slot == CCharacterSelect::kCentreSlot ? kCentreScale : kSmallScale;
}

int GetRefreshHz() {
    return GetDisplayRefreshRate().FramesPerSecond();
}

constexpr int kCustomizeVoiceBank = Sound::Bank::VoiceCustomize;
constexpr int kSystemVoiceBank = Sound::Bank::VoiceSystem;
/// Kept from the opening navigator.
constexpr int kHeldVoice = 8;

void PlayCustomizeVoice(int index) {
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_04_customize, index);
}

}  // namespace

// A star belongs to a crew and costume together, so the same crew in another costume counts as not
// starred.
bool IsCrewStarred(int crew, int costume) {
    if (!CanBeStarred(crew))
        return false;
    const int key = gamedata::EncodeFavouriteCrew({crew, costume});
    // Comparing iterators from two calls works because both spans view the same storage.
    return std::ranges::find(GetStarList(), key) != GetStarList().end();
}

bool HasStarredCrew() {
    return std::ranges::any_of(GetStarList(), [](std::int32_t value) { return value != 0; });
}

// Adds or removes the star of the crew in its stored costume. Returns false, with the list
// unchanged, when the crew can't be starred or the list is full; the caller then plays the
// refusing sound.
bool ToggleCrewStar(int crew) {
    if (!CanBeStarred(crew))
        return false;
    const std::span<std::int32_t> list = GetStarList();
    const int key = gamedata::EncodeFavouriteCrew({crew, GetCrewCharacterNumber(crew)});
    if (const auto found = std::ranges::find(list, key); found != list.end()) {
        // Closes the gap so that the list stays packed. Starting from 5, 7, 9, 0, removing 7 gives
        // 5, 9, 0, 0. The last place has to be cleared by hand, since the shift leaves its old
        // value there and a full list would end in a duplicate.
        std::shift_left(found, list.end(), 1);
        list.back() = 0;
        return true;
    }
    const int limit = std::min(GetEventParam(EventSwitchId::FAVORITE_CREW_MAX, kStarLimitDefault), kStarListSize);
    int count = 0;
    // Stops at the first empty place, or at the first entry whose crew can no longer be starred.
    // The new star is written there, so such an entry is overwritten instead of taking up room.
    while (count < static_cast<int>(list.size()) && list[count] != 0 &&
           CanBeStarred(gamedata::DecodeFavouriteCrew(list[count]).crewId))
        ++count;
    if (count >= limit || count >= static_cast<int>(list.size()))
        return false;
    list[count] = key;
    return true;
}

// Lists the dial's crews by sort group, then by crew number within a group. The result holds at
// least one crew, so the cursor has something to stand on and wrapping has a count above zero.
std::vector<int> ListDialCrews() {
    std::vector<std::pair<int, int>> sorted;
    sorted.reserve(kLastCrew + 1);
    for (int crew = 1; crew <= kLastCrew; ++crew) {
        // The row of costume 0 decides for the whole crew whether it is listed and where.
        const CrewData* row = gamedata::FindCrewRow(crew, 0);
        if (row && row->kind == gamedata::CrewKind::Navigator &&
            (crew == gamedata::kDefaultCrew || IsCrewSelectable(crew)))
            sorted.emplace_back(row->sortGroup, crew);
    }
    // The shuffle entry is sorted in like a crew; without a row of its own it falls into group 0.
    if (IsShuffleEventOn()) {
        const CrewData* row = gamedata::FindCrewRow(kShuffleCrew, 0);
        sorted.emplace_back(row ? row->sortGroup : 0, kShuffleCrew);
    }
    std::ranges::sort(sorted);
    std::vector<int> crews;
    for (const auto& [key, crew] : sorted)
        crews.push_back(crew);
    if (crews.empty())
        crews.push_back(gamedata::kDefaultCrew);
    return crews;
}

// Needs both the event and a stored choice other than 0 or 1, so a choice left over from the event
// has no effect while the event is off.
bool IsCrewShuffleActive() {
    const int choice = gamedata::GetPlayerParam(gamedata::Param::CrewShuffle);
    return IsShuffleEventOn() && choice != 0 && choice != kFixedCrewOption;
}

CCharacterSelect::CCharacterSelect(CCardEntryWork* work) : m_work(work) {
    // At least 1, because Draw divides by this length.
    m_fadeLength = std::max(static_cast<int>(GetDisplayRefreshRate().Rate() / 4000), 1);
}

// The text set up on the base layer's clip and the sprites go first, the layers last.
CCharacterSelect::~CCharacterSelect() {
    m_creditText = {};
    for (Slot& slot : m_slots) {
        slot.icon.reset();
        slot.star.reset();
    }
    m_layers.Release();
}

// Returns the costume number, not its place in the owned list: with owned 0 and 2 and current at
// 1, the result is 2. An unknown crew or one without owned costumes gives 0.
int CCharacterSelect::CostumeOf(int crew) const {
    const auto found = m_costumes.find(crew);
    if (found == m_costumes.end() || found->second.owned.empty())
        return 0;
    return found->second.owned[found->second.current];
}

int CCharacterSelect::GetCursorCrew() const {
    return m_cursor >= 0 && m_cursor < static_cast<int>(m_crews.size()) ? m_crews[m_cursor] : 0;
}

int CCharacterSelect::GetCursorCostume() const {
    return CostumeOf(GetCursorCrew());
}

// The dial runs against the list: the slot left of the centre shows the crew after the cursor.
// When the cursor goes up by one, the crew of slot 3 therefore belongs in slot 4, which matches
// the icons sliding right. A list shorter than the dial repeats its crews.
int CCharacterSelect::GetCrewAtSlot(int slot) const {
    const int count = static_cast<int>(m_crews.size());
    if (count == 0)
        return 0;
    const int crew = m_crews[WrapIndex(m_cursor - slot + kCentreSlot, count)];
    return crew == kShuffleCrew ? kShuffleCrew : crew > kLastCrew ? 0 : crew;
}

void CCharacterSelect::Create() {
    m_crews = ListDialCrews();

    int start = GetSelectedCrewId();
    if (IsCrewShuffleActive())
        start = kShuffleCrew;
    // A selected crew that isn't on the dial puts the cursor on the first entry.
    const auto found = std::ranges::find(m_crews, start);
    m_cursor = found == m_crews.end() ? 0 : static_cast<int>(found - m_crews.begin());

    for (const int crew : m_crews) {
        Costumes costumes;
        for (int costume = 0; costume < kCostumes; ++costume) {
            const CrewData* row = gamedata::FindCrewRow(crew, costume);
            if (row && GetCrewOwnedState(*row) > 0)
                costumes.owned.push_back(costume);
        }
        const int chosen = crew > 0 ? GetCrewCharacterNumber(crew) : 0;
        // A stored 4 is looked up as costume 0. If the chosen costume isn't owned, the first owned
        // one becomes current.
        const auto at = std::ranges::find(costumes.owned, chosen == 4 ? 0 : chosen);
        costumes.current = at != costumes.owned.end() ? static_cast<std::size_t>(at - costumes.owned.begin()) : 0;
        m_costumes[crew] = std::move(costumes);
    }
    if (IsCrewShuffleActive()) {
        const gamedata::CrewKey pick = PickRandomFavouriteCrew();
        m_shuffle = {pick.crewId, pick.costume};
    }
    // The last real crew stands in when the shuffle entry is decided without any starred crew, so
    // it must not be the shuffle entry itself.
    m_lastCrew = GetCursorCrew() == kShuffleCrew ? GetSelectedCrewId() : GetCursorCrew();
    m_lastCostume = CostumeOf(m_lastCrew);
}

// Builds the layers, text and icons for what Create has chosen and starts the opening animation.
// Update moves the phase on to Ready once the base layer reaches its loop.
void CCharacterSelect::Open() {
    m_phase = Phase::Opening;
    m_layers.Create(kRows, 0);
    // A full count means transparent; Update counts it down to fade the picker in.
    m_fadeCount = m_fadeLength;
    m_creditText.SetupOnClip(GetBase(), "copyright_usr", 35);
    m_creditText.SetAlign(TextAlign::kLeft | TextAlign::kMiddle);
    if (QZ2D::CLayerBase* base = GetBase()) {
        base->SetClipTexture("text_10key_usr", "text_chasel_10key");
        base->SetClipVisible("text_10key_usr", IsShuffleEventOn());
    }
    GraphicUtility::LoadPackageWithCatalogPriority(kCharaIconPackage);
    for (int slot = 0; slot < kSlots; ++slot) {
        Slot& entry = m_slots[slot];
        entry.icon.reset(QZ2D::CreateSprite("icon_nocrew_i_orb", kIconPriority));
        entry.star.reset(QZ2D::CreateSprite("icon_star", kStarPriority));
        for (QZ2D::CLayerBase* sprite : {entry.icon.get(), entry.star.get()}) {
            if (sprite)
                sprite->AlignToAnchor(QZ2D::Anchor::Center, QZ2D::Anchor::Center);
        }
        entry.homeX = entry.targetX = SlotX(slot);
        entry.homeScale = entry.targetScale = SlotScale(slot);
    }
    // Gives the icons their pictures, so it has to follow the creation of the sprites.
    SetDialTargets(0);
    kOpenSound.Play();
    PlayDialLabel("in");
    UpdateNamePlate();
    UpdateCreditText();
    if (m_work && m_work->crew)
        m_work->crew->SetPriority(kPickerNavigatorPriority);
    if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
        overlay->SetTitle("title_crew");
        overlay->SetOperation("operation_chara_select");
    }
    // With shuffle active the navigator has to change to the crew drawn in Create, which need not
    // be the one now showing.
    if (IsCrewShuffleActive())
        ApplyCrew();
    UpdateStars();
}

void CCharacterSelect::PlayDialLabel(std::string_view label) {
    for (int index = 0; index < 2; ++index) {
        if (QZ2D::CLayerBase* layer = m_layers.GetLayer(index)) {
            layer->SetFrameLabel(label, true, true);
            layer->Play(true);
        }
    }
    UpdateDialGuide();
}

// Direction 1 or -1 sends each icon to the place and size of its neighbour; an icon at the edge
// goes 101 further out. Direction 0 ends a slide: targets return to the home places, and the icons
// take the pictures of the crews now around the cursor.
void CCharacterSelect::SetDialTargets(int direction) {
    for (int slot = 0; slot < kSlots; ++slot) {
        Slot& entry = m_slots[slot];
        const int to = slot + direction;
        const bool shift = direction == 1 || direction == -1;
        entry.targetX = shift && to >= 0 && to < kSlots ? SlotX(to)
                        : shift                         ? SlotX(slot) + 101.0f * direction
                                                        : entry.homeX;
        entry.targetScale = shift && to >= 0 && to < kSlots ? SlotScale(to) : entry.homeScale;
        if (direction == 0) {
            const int crew = GetCrewAtSlot(slot);
            const CrewData* row = crew > 0 ? gamedata::FindCrewRow(crew, CostumeOf(crew)) : nullptr;
            if (auto* icon = static_cast<QZ2D::CSprite*>(entry.icon.get()))
                icon->SetImage(row && !row->iconImage.empty() ? row->iconImage : std::string("icon_nocrew_i_orb"));
        }
    }
}

// Slides the icons and ends the slide by putting them back home with new pictures. The icon that
// slid into a place and the one that reappears there show the same crew, so the jump back isn't
// seen.
void CCharacterSelect::AnimateDial() {
    for (int slot = 0; slot < kSlots; ++slot) {
        Slot& entry = m_slots[slot];
        // Cut to a whole number: a distance of 101 gives steps of 12. After eight steps the icon
        // has gone 96, the remaining 5 is less than a step, and the next call snaps it home.
        const float step = static_cast<float>(static_cast<int>((entry.targetX - entry.homeX) / kDialSteps));
        // Between centre and neighbour this is 0.5 / 8 = 0.0625 a step, so the eight steps cover
        // the whole change from 1.2 to 0.7.
        const float scaleStep = (entry.targetScale - entry.homeScale) * 0.125f;
        QZ2D::CLayerBase* icon = entry.icon.get();
        QZ2D::CLayerBase* star = entry.star.get();
        if (!icon)
            continue;
        const float x = icon->GetScreenPositionF().x;
        if (step != 0 && std::abs(entry.targetX - x) >= std::abs(step)) {
            icon->SetPositionF(x + step, SlotY(slot));
            icon->SetScale(icon->RootClip().GetScreenScale().x + scaleStep);
        } else {
            entry.targetX = entry.homeX;
            entry.targetScale = entry.homeScale;
            icon->SetPositionF(entry.homeX, SlotY(slot));
            icon->SetScale(entry.homeScale);
            // The first icon to arrive resets the targets of the whole dial. Slots later in this
            // loop then compute a step of 0 and snap home in the same call, so the dial changes
            // its pictures in one go.
            if (step != 0)
                SetDialTargets(0);
        }
        if (star) {
            // Read after the icon has moved, so the star keeps to the icon's upper right corner
            // during a slide.
            const QZ2D::PointF at = icon->GetScreenPositionF();
            star->SetPositionF(at.x + (slot == kCentreSlot ? 73.0f : 40.0f),
                               at.y - (slot == kCentreSlot ? 68.0f : 38.0f));
        }
    }
}

// The exact comparison holds because a resting icon is placed at the very value of its target.
// Move refuses a new turn until then, so slides don't overlap.
bool CCharacterSelect::IsDialSettled() const {
    const QZ2D::CLayerBase* icon = m_slots[kCentreSlot].icon.get();
    return !icon || icon->GetScreenPositionF().x == m_slots[kCentreSlot].targetX;
}

void CCharacterSelect::UpdateNamePlate() {
    QZ2D::CLayerBase* base = GetBase();
    if (!base)
        return;
    const int crew = GetCursorCrew();
    const CrewData* row = crew > 0 ? gamedata::FindCrewRow(crew, GetCursorCostume()) : nullptr;
    const bool shown = row && !row->nameImage.empty();
    base->SetClipVisible("name_usr/name_usr", shown);
    if (shown)
        base->SetClipTexture("name_usr/name_usr", row->nameImage);
}

// While shuffle is active the notice is that of the drawn crew, not of the shuffle entry under the
// cursor.
void CCharacterSelect::UpdateCreditText() {
    const bool shuffle = IsCrewShuffleActive();
    const int crew = shuffle ? m_shuffle.first : GetCursorCrew();
    const int costume = shuffle ? m_shuffle.second : GetCursorCostume();
    const CrewData* row = crew > 0 ? gamedata::FindCrewRow(crew, costume) : nullptr;
    m_creditText.SetText(kCreditStyle + (row ? row->rightsNotice : std::string()));
}

void CCharacterSelect::UpdateDialGuide() {
    QZ2D::CLayerBase* base = GetBase();
    if (!base)
        return;
    const bool shuffle = GetCursorCrew() == kShuffleCrew;
    // The costume hint shows only with two or more owned costumes, the same condition under which
    // Move changes one.
    const bool styles = !shuffle && m_costumes[GetCursorCrew()].owned.size() >= 2;
    GraphicUtility::SetClipFrameLabel(base, "dial_usr", styles ? "crew_style" : "crew", true, false);
    // The star hint is hidden on the shuffle entry, which can't be starred.
    if (IsShuffleEventOn())
        base->SetClipVisible("text_10key_usr", !shuffle);
}

void CCharacterSelect::UpdateStars() {
    const bool on = IsShuffleEventOn();
    for (int slot = 0; slot < kSlots; ++slot) {
        const int crew = GetCrewAtSlot(slot);
        if (QZ2D::CLayerBase* star = m_slots[slot].star.get())
            star->SetVisible(on && IsCrewStarred(crew, CostumeOf(crew)));
    }
}

// Makes the crew under the cursor the navigator on screen. The shuffle entry stands for the drawn
// crew, or for the last real crew when nothing is starred; crew 0 becomes the default crew in
// costume 0.
void CCharacterSelect::ApplyCrew() {
    int crew = GetCursorCrew();
    int costume = GetCursorCostume();
    if (crew == kShuffleCrew) {
        const bool starred = HasStarredCrew();
        crew = starred ? m_shuffle.first : m_lastCrew;
        costume = starred ? m_shuffle.second : m_lastCostume;
    }
    if (crew == 0) {
        crew = gamedata::kDefaultCrew;
        costume = 0;
    }
    // ChangeCrew is given only the crew number, so the costume is stored before it is called.
    gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewCostume, static_cast<std::uint32_t>(crew),
                                       static_cast<std::uint32_t>(costume));
    if (m_work) {
        m_work->ChangeCrew(static_cast<std::uint32_t>(crew));
        if (m_work->crew)
            m_work->crew->SetPriority(kPickerNavigatorPriority);
    }
    kOpenSound.Play();
    // Releases the packages of the other crews, so those passed on the dial don't pile up in
    // memory.
    for (int other = 0; other <= kLastCrew; ++other) {
        if (other == crew)
            continue;
        if (const CrewData* row = gamedata::FindCrewRow(other, CostumeOf(other)); row && !row->package.empty())
            GraphicUtility::ReleaseIfs(row->package);
    }
}

// Mode 0 changes the costume, any other mode turns the dial. Returns false only for a zero delta
// or outside the Ready phase; true doesn't mean that something moved.
bool CCharacterSelect::Move(int delta, int mode) {
    if (m_phase != Phase::Ready || delta == 0)
        return false;
    if (mode == 0) {
        Costumes& costumes = m_costumes[GetCursorCrew()];
        // A costume changes only once the navigator has reached its neutral loop, so quick turns
        // of the knob don't cut into its entrance. Without a navigator there is nothing to wait
        // for.
        const bool neutral = !m_work || !m_work->crew || m_work->crew->IsPastLabel("neu_loop");
        if (costumes.owned.size() >= 2 && neutral) {
            const int count = static_cast<int>(costumes.owned.size());
            // One costume per call, whatever the size of delta; only its sign counts.
            costumes.current =
                static_cast<std::size_t>(WrapIndex(static_cast<int>(costumes.current) + (delta > 0 ? 1 : -1), count));
            SaveCostumes();
            ApplyCrew();
            SetDialTargets(0);
            UpdateNamePlate();
            UpdateCreditText();
            UpdateDialGuide();
            kCostumeSound.Play();
        }
    } else {
        const CmnSysOverlay* overlay = CmnSysOverlay::Find();
        if ((!overlay || !overlay->IsTimeUp()) && IsDialSettled()) {
            const int count = static_cast<int>(m_crews.size());
            m_cursor = WrapIndex(m_cursor + delta, count);
            // Restarted by each turn, so spinning the dial loads only the crew on which it comes
            // to rest.
            m_applyCountdown = kApplyDelay;
            SetDialTargets(delta);
            kDialSound.Play();
        }
    }
    if (IsShuffleEventOn()) {
        if (GetCursorCrew() != kShuffleCrew) {
            m_lastCrew = GetCursorCrew();
            m_lastCostume = GetCursorCostume();
        }
        // Stored before the check below, because IsCrewShuffleActive reads this very param.
        // Landing on the shuffle entry therefore draws a crew at once.
        if (mode == 1)
            gamedata::SetPlayerParam(gamedata::Param::CrewShuffle, GetCursorCrew() == kShuffleCrew && HasStarredCrew()
                                                                       ? kShuffleMoveOption
                                                                       : kFixedCrewOption);
        if (IsCrewShuffleActive()) {
            const gamedata::CrewKey pick = PickRandomFavouriteCrew();
            m_shuffle = {pick.crewId, pick.costume};
        }
    }
    return true;
}

void CCharacterSelect::SaveCostumes() const {
    for (const auto& [crew, costumes] : m_costumes) {
        // Skips crews without owned costumes, for which there is no current costume to read.
        if (crew > 0 && !costumes.owned.empty())
            gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewCostume, static_cast<std::uint32_t>(crew),
                                               static_cast<std::uint32_t>(costumes.owned[costumes.current]));
    }
}

// Stores the choice and starts the closing animation. An active shuffle stores the drawn crew, the
// shuffle entry without stars the last real crew, and any other entry the current costumes of all
// crews.
void CCharacterSelect::Decide() {
    m_phase = Phase::Deciding;
    int chosen = GetCursorCrew();
    if (IsCrewShuffleActive()) {
        gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewCostume, static_cast<std::uint32_t>(m_shuffle.first),
                                           static_cast<std::uint32_t>(m_shuffle.second));
        chosen = m_shuffle.first;
    } else if (chosen == kShuffleCrew) {
        gamedata::GetPlayerItems().SetItem(gamedata::ItemType::CrewCostume, static_cast<std::uint32_t>(m_lastCrew),
                                           static_cast<std::uint32_t>(m_lastCostume));
        chosen = m_lastCrew;
    } else {
        SaveCostumes();
    }
    // The closing controller stores the same crew again once the picker has gone.
    if (m_crews.size() > 1)
        gamedata::SetPlayerParam(gamedata::Param::SelectedCrew, chosen);
    PlayDialLabel("out");
    const QZ2D::CLayerBase* base = GetBase();
    int frames = 0;
    if (base) {
        const int now = static_cast<int>(base->RootClip().GetCurrentFrame());
        // Turns the animation's remaining frames, at 60 a second, into display frames: 30 left at
        // 120 Hz make 60 updates.
        frames = std::max(static_cast<int>(base->RootClip().GetLabelFrame("out_end")) - now, 0) * GetRefreshHz() / 60;
    }
    // Waits for the longer of animation and fade. The fade part is at least 1, so a missing base
    // layer still closes.
    m_waitFrames = std::max(frames, m_fadeLength - m_fadeCount + 1);
}

// Advances phase, slide, countdowns and fade by one frame. The component calls it after the state
// function, so a turn of the dial takes effect in the same frame.
void CCharacterSelect::Update() {
    if (m_phase == Phase::Opening && ui::HasLayerReached(GetBase(), "loop"))
        m_phase = Phase::Ready;
    if (m_phase == Phase::Deciding && --m_waitFrames <= 0) {
        m_phase = Phase::Cleared;
        m_layers.Stop();
        for (Slot& slot : m_slots) {
            for (QZ2D::CLayerBase* sprite : {slot.icon.get(), slot.star.get()}) {
                if (sprite)
                    sprite->SetVisible(false);
            }
        }
    }
    AnimateDial();
    // True only in the update right after a turn, as the countdown is lowered further down: the
    // name changes at once, the navigator later.
    if (m_applyCountdown >= kApplyDelay)
        UpdateNamePlate();
    if (m_applyCountdown == 0) {
        PlaySpecialCrewSound(0, GetCursorCrew());
        UpdateCreditText();
        ApplyCrew();
        UpdateDialGuide();
        m_applyCountdown = -1;
        // Keeps the decision blocked for a while after the navigator has changed.
        m_lockCountdown = kLockAfterApply;
    } else if (m_applyCountdown == -1 && m_work && m_work->crew) {
        assets::PlaySpecialCrewCue(m_work->crew->GetCurrentFrame(), GetCursorCrew());
    }
    if (m_phase != Phase::Cleared) {
        // The count falls towards 0 while the picker shows and rises again once the base layer has
        // passed its closing label.
        const bool leaving = GetBase() && GetBase()->IsPastLabel("out");
        m_fadeCount = std::clamp(m_fadeCount + (leaving ? 1 : -1), 0, m_fadeLength);
    }
    m_creditText.Update();
    if (m_applyCountdown > 0)
        --m_applyCountdown;
    if (m_lockCountdown >= 0)
        --m_lockCountdown;
    // During a slide the cursor is already on the new crew while the icons still show the old
    // ones, so stars are worked out again only at rest or when the star key is pressed.
    if (IsShuffleEventOn() && (IOUtility::IsTenKeyTriggered(0) || IsDialSettled()))
        UpdateStars();
}

void CCharacterSelect::Draw() {
    if (m_phase == Phase::Cleared || m_phase == Phase::Idle)
        return;
    const float alpha =
        std::clamp(1.0f - static_cast<float>(m_fadeCount) / static_cast<float>(m_fadeLength), 0.0f, 1.0f);
    // Cut to a whole percent: 5 of 15 fade frames give 66.
    const int percent = static_cast<int>(alpha * 100);
    if (QZ2D::CLayerBase* base = GetBase())
        base->SetColorMulPercent(percent, 1, 1, 1);
    for (Slot& slot : m_slots) {
        for (QZ2D::CLayerBase* sprite : {slot.icon.get(), slot.star.get()}) {
            if (sprite)
                sprite->SetColorMulPercent(percent, 1, 1, 1);
        }
    }
    m_creditText.Draw();
}

CCharacterSelectComponent::CCharacterSelectComponent(CCardEntryWork* work) : m_work(work) {
    m_runner.Start(this, &CCharacterSelectComponent::StateFuncRest);
}

CCharacterSelectComponent::~CCharacterSelectComponent() = default;

void CCharacterSelectComponent::Update() {
    m_runner.Update();
    if (m_picker)
        m_picker->Update();
}

void CCharacterSelectComponent::Draw() {
    if (m_picker && !IsIdle())
        m_picker->Draw();
}

// Builds the picker on the first frame and waits on later ones until its opening animation is
// over. Party slot 0 gets crew 1 and slots 1 to 4 are emptied until StateFuncClose enters the
// decided crew.
void CCharacterSelectComponent::StateFuncOpen() {
    constexpr int kFirstMemberCrew = 1;
    constexpr int kOpenVoice = 1;
    if (m_runner.IsFirstFrameOfState()) {
        m_picker = std::make_unique<CCharacterSelect>(m_work);
        m_picker->Create();
        m_picker->Open();
        if (CBattleMemberGameData* members = gamedata::FindGameData<CBattleMemberGameData>()) {
            members->SetBattleMember(gamedata::BattleSide::Party, 0, kFirstMemberCrew, 0);
            for (int slot = 1; slot < 5; ++slot)
                members->SetBattleMember(gamedata::BattleSide::Party, slot, 0, 0);
        }
        // Fetched now because SayDecision may load another voice set before it is played. A line
        // that is already sounding isn't kept.
        m_heldVoice = GetCustomizeVoice(kHeldVoice);
        if (m_heldVoice && m_heldVoice->IsPlaying())
            m_heldVoice.reset();
        PlayCustomizeVoice(kOpenVoice);
        return;
    }
    if (m_picker->GetPhase() == CCharacterSelect::Phase::Ready)
        m_runner.ChangeState(&CCharacterSelectComponent::StateFuncMain);
}

// Null when the category has no bank, so callers check before use.
QZSoundLib2017::VoicePtr CCharacterSelectComponent::GetCustomizeVoice(int index) {
    const std::optional<int> bank =
        CtrlSound::GetInstance().GetVoicePlayer().FindBank(assets::VoiceCategory::vo001_04_customize);
    return bank ? CtrlSound::FindSound(*bank, index) : nullptr;
}

// Loads the decided crew's voices and speaks a line, unless a special sound has already taken its
// place. The loading comes before that early return because it is needed in both cases.
void CCharacterSelectComponent::SayDecision(int crew, int costume, bool specialPlayed) {
    constexpr int kVoiceSameSet = 9;
    constexpr int kVoiceChosen = 2;
    constexpr int kVoiceOtherSet = 4;
    auto& voice = CtrlSound::GetInstance().GetVoicePlayer();
    voice.ApplyLoaded();
    const std::optional<CtrlSound::CrewVoiceKey> found = voice.LoadCategory(crew, costume, kCustomizeVoiceBank);
    voice.LoadCategory(crew, costume, kSystemVoiceBank);
    // An empty result counts as changed but loads nothing, as there is no set to load.
    const bool changed = !found || *found != voice.GetCurrent();
    if (found && changed)
        voice.LoadAsync(crew, costume);
    if (specialPlayed)
        return;
    // Holds only if the set found is exactly that of this crew and costume. Asking for crew 20 in
    // costume 1 and finding costume 0 leads to the held line or, without one, to the line for
    // another set.
    if (found == CtrlSound::CrewVoiceKey{crew, costume}) {
        const QZSoundLib2017::VoicePtr same = GetCustomizeVoice(kVoiceSameSet);
        PlayCustomizeVoice(!changed && !(same && same->IsPlaying()) ? kVoiceSameSet : kVoiceChosen);
    } else if (m_heldVoice) {
        voice.Stop();
        m_heldVoice->Play();
    } else {
        PlayCustomizeVoice(kVoiceOtherSet);
    }
}

// Plays the sounds for the decision and moves on to closing. The stored choice is written later,
// by the picker's Decide and by StateFuncClose.
void CCharacterSelectComponent::DecideNow() {
    constexpr int kSituationDecide = 7;
    const CCharacterSelect& picker = *m_picker;
    int crew = picker.GetCursorCrew();
    // A default crew that is disabled, and not exempted, is passed to the sounds as crew 0.
    if (crew == gamedata::kDefaultCrew &&
        EventParamContains(EventSwitchId::CHARACTER_DISABLE, gamedata::kDefaultCrew) &&
        !EventParamContains(EventSwitchId::CHARACTER_IGNORE_DISABLE, gamedata::kDefaultCrew))
        crew = 0;
    else if (IsCrewShuffleActive())
        crew = picker.GetShuffleCrew();
    else if (crew == kShuffleCrew)
        crew = picker.GetLastCrew();
    m_decidedCrew = crew;
    const int costume = IsCrewShuffleActive() ? picker.GetShuffleCostume() : picker.GetCursorCostume();
    // The second sound is tried only when the first has none to play, so the two don't overlap.
    const bool special = PlayCrewSituationSound(kSituationDecide, crew) || PlaySpecialCrewSound(2, crew);
    SayDecision(crew, costume, special);
    kDecideSound.Play();
    if (m_work && m_work->crew && m_work->crew->IsLive2D() && m_work->crew->IsAtRest())
        m_work->crew->PlayOk();
    m_runner.ChangeState(&CCharacterSelectComponent::StateFuncClose);
}

void CCharacterSelectComponent::StateFuncMain() {
    using IOUtility::KnobResolution;
    CCharacterSelect& picker = *m_picker;
    const bool wantsDecide = IsStartTriggered() || IOUtility::IsBothFxTriggered();
    // Both countdowns must have run out, so the navigator on screen is the crew being decided.
    // Until then the press is ignored.
    if (wantsDecide && picker.GetApplyCountdown() < 0 && picker.GetLockCountdown() < 0) {
        if (picker.GetCursorCrew() == kShuffleCrew && !HasStarredCrew()) {
            kRefuseSound.Play();
            return;
        }
        DecideNow();
        return;
    }
    const CmnSysOverlay* overlay = CmnSysOverlay::Find();
    // Running out of time decides at once, past the countdowns and the refusal above; a shuffle
    // entry without stars then resolves to the last real crew.
    if (overlay && overlay->IsTimeUp()) {
        DecideNow();
        return;
    }
    SetStartLampOnly(IOUtility::GetButtonLamps());
    // The right knob turns the dial and the left one changes the costume, in this order, so a
    // costume change in the same frame applies to the new crew.
    picker.Move(IOUtility::GetKnobDelta(IO::Knob::Right, KnobResolution::Medium), 1);
    picker.Move(IOUtility::GetKnobDelta(IO::Knob::Left, KnobResolution::Medium), 0);
    if (IsShuffleEventOn() && IOUtility::IsTenKeyTriggered(0))
        (ToggleCrewStar(picker.GetCursorCrew()) ? kStarSound : kRefuseSound).Play();
}

// Starts the picker's closing on the first frame, then waits until it has cleared and at least
// three quarters of a second have passed: 45 frames at 60 Hz, 90 at 120 Hz.
void CCharacterSelectComponent::StateFuncClose() {
    if (m_runner.IsFirstFrameOfState()) {
        IOUtility::ClearButtonLamps();
        m_picker->Decide();
        if (IsShuffleEventOn()) {
            if (framework::ISubMonitor* subMonitor = GetSubMonitorProcess())
                subMonitor->RequestPage(subMonitor->GetPreviousPage());
        }
        return;
    }
    const int minimum = GetRefreshHz() * 3 / 4;
    if (m_picker->GetPhase() != CCharacterSelect::Phase::Cleared ||
        static_cast<int>(m_runner.GetFramesInState()) < minimum)
        return;
    // Resolves the shuffle entry to a real crew while the picker still exists; it is destroyed
    // below, once nothing more is read from it.
    int crew = IsCrewShuffleActive() ? m_picker->GetShuffleCrew() : m_picker->GetCursorCrew();
    if (crew == kShuffleCrew)
        crew = m_picker->GetLastCrew();
    if (m_picker->GetCrews().size() > 1)
        gamedata::SetPlayerParam(gamedata::Param::SelectedCrew, crew);
    // Crew 0 enters the party as the default crew, because 0 marks an empty slot, as in
    // StateFuncOpen.
    if (CBattleMemberGameData* members = gamedata::FindGameData<CBattleMemberGameData>())
        members->SetBattleMember(gamedata::BattleSide::Party, 0, crew == 0 ? gamedata::kDefaultCrew : crew, 0);
    m_picker.reset();
    m_runner.ChangeState(&CCharacterSelectComponent::StateFuncRest);
}
