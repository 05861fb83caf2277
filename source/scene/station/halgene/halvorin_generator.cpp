/*
 * Runs the item generator's screen as a state machine: opening, selection, confirmation, payment
 * or ticket use, the draw, and closing. Update runs the current state and then steps the save
 * queue, so saving goes on whatever state is showing. A paid draw picks its item and queues the
 * save once the payment is done, while a ticket draw has to be accepted by the service before its
 * animation starts. Both meet in StateFuncDraw, which shows the item, marks it as owned and
 * returns to the selection. The selected generator, ticket count, price and drawn item are members
 * that the states hand on to each other, so the order in which they are set matters.
 */
#include "scene/station/halgene/halvorin_generator.h"

#include <algorithm>
#include <optional>
#include <span>

#include "assets/pictures/loose_pictures.h"
#include "assets/sound/exclusive_voice_player.h"
#include "assets/sound/sound_control.h"
#include "framework/test_mode.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/credit_state.h"
#include "gamedata/customize/backgrounds.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/events/arena_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_params.h"
#include "gamedata/progress/profile_queries.h"
#include "gamedata/registry.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "io/lamps.h"
#include "network/reports/statistics.h"
#include "platform/graphics/texture_file.h"
#include "platform/math/random.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/font_ex.h"
#include "scene/station/halgene/halgene_item_caption.h"
#include "sound/ctrl_sound.h"
#include "sound/voice/voice.h"
#include "sound/wave/wave_buffer.h"
#include "ui/component/menu_input.h"
#include "ui/component/widget_assets.h"
#include "ui/overlays/system_overlay.h"
#include "ui/pay/coin_consume.h"
#include "ui/windows/message_window.h"
#include "ui/windows/yes_no_window.h"

namespace CtrlSound = CtrlSdNameSpace2::CtrlSound;

namespace {

constexpr int kPackage = 340;
constexpr char kMaskedItemSymbol[] = "item_dummy";
/// Takes the stand-in's place again, so that an item drawn after a masked one shows without its cover.
constexpr char kPlainItemSymbol[] = "item_plain";
constexpr char kItemClip[] = "item_usr";
constexpr QZ2D::Priority kPriority = 36;
constexpr QZ2D::Priority kYesNoPriority = 37;
constexpr QZ2D::Priority kTextPriority = 40;
/// In front of the layer of the drawn item.
constexpr QZ2D::Priority kItemNamePriority = 37;
constexpr char kItemKindClip[] = "item_name_usr/kind_usr";
constexpr QZ2D::Priority kMessagePriority = 35;
constexpr std::uint32_t kArenaPointSource = 13;
constexpr std::uint32_t kVoiceFrame = 179;
constexpr int kNoCreditVoice = 1;
constexpr char kBannerFolder[] = "/data/graphics/halgene_banner/";
constexpr char kDummyBanner[] = "bn_gene_dummy.png";

// Indexes both m_texts and kTextPlaces, so the order here must match the rows below.
enum Text { Name, Price, Count, TicketCount, TicketLimit };
struct TextPlace {
    const char* clip;
    std::uint32_t align;
};
constexpr TextPlace kTextPlaces[] = {
    {"fuda_gene_usr/text_usr", TextAlign::kCentered},
    {"fuda_gene_usr/num_vorlix_usr", TextAlign::kRight | TextAlign::kMiddle},
    {"fuda_gene_usr/num_item_usr", TextAlign::kRight | TextAlign::kMiddle},
    {"info_ticket_usr/num_usr", TextAlign::kRight | TextAlign::kMiddle},
    {"info_ticket_usr/text_usr", TextAlign::kLeft | TextAlign::kMiddle},
};

constexpr ui::SoundCue kOpenSound{Sound::Bank::System, 89};
constexpr ui::SoundCue kCloseSound{Sound::Bank::System, 93};
constexpr ui::SoundCue kBuzzer{Sound::Bank::System, 3};
constexpr ui::SoundCue kMoveSound{Sound::Bank::System, 14};
constexpr ui::SoundCue kDrawSound{Sound::Bank::Big, 8};
constexpr ui::SoundCue kGetSound{Sound::Bank::Big, 9};
/// The play event that the service hears of every paid draw.
constexpr int kPaidDrawPlayEvent = 8;
constexpr ui::SoundCue kFailSound{Sound::Bank::TransitionIn, 2};
constexpr ui::SoundCue kMessageCloseSound{Sound::Bank::TransitionOut, 1};

/// Type 21 has no place among the player's items, but the service may name it.
constexpr auto kSystemBackgroundPicture = static_cast<gamedata::ItemType>(21);

qz2d::VemTexturePtr LoadQorvanItemTexture(int id) {
    return LoadHalGeneQorvanItemTexture(id);
}

// The loader and the kind must stand for the same picture, or the read ahead fetches a file that
// the loader does not use.
struct ItemImage {
    gamedata::ItemType type;
    station::HalGeneItemLoader load;
    /// The kind that the loader reads, for the path that a read ahead reads.
    const char* kind;
};
constexpr ItemImage kItemImages[] = {
    {gamedata::ItemType::Crew, LoadHalGeneCrewItemTexture, "crew"},
    {gamedata::ItemType::ChatStamp, LoadHalGeneStampItemTexture, "stamp"},
    {gamedata::ItemType::SystemBackground, LoadHalGeneBgItemTexture, "bg"},
    {gamedata::ItemType::CustomBgm, LoadHalGeneBgmItemTexture, "bgm"},
    {gamedata::ItemType::CustomQorvan, LoadQorvanItemTexture, "qorvan"},
    {kSystemBackgroundPicture, LoadHalGeneSysBgItemTexture, "sysbg"},
};

// Null for a type without a row. The callers turn that into a null loader or an empty path.
const ItemImage* FindItemImage(const HalGeneItem& item) {
    const auto* image = std::ranges::find(kItemImages, static_cast<gamedata::ItemType>(item.type), &ItemImage::type);
    return image == std::end(kItemImages) ? nullptr : image;
}

// Null when the file gives no texture, which LoadHalGeneBanner uses to fall back to the dummy
// banner.
qz2d::VemTexturePtr LoadLooseTexture(const std::string& path) {
    gfx::TexturePtr texture = CreateTextureFromFile(path);
    return texture ? MakeVemTextureEx(std::move(texture)) : nullptr;
}

void StopSound(const ui::SoundCue& cue) {
    CtrlSound::Stop(cue.bank, cue.index);
}

void PlayVoice(int index) {
    CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_05_halgene, index);
}

}  // namespace

namespace station {

HalGeneItemLoader GetHalGeneItemLoader(const HalGeneItem& item) {
    const ItemImage* image = FindItemImage(item);
    return image ? image->load : nullptr;
}

// An empty path means that there is nothing to read ahead, and StateFuncDraw then skips that step.
std::string GetHalGeneItemPicturePath(const HalGeneItem& item) {
    const ItemImage* image = FindItemImage(item);
    return image ? GetHalGeneItemPath(image->kind, static_cast<int>(item.id)) : std::string();
}

// Leaves out voices without sound. For a crew, voice 3 is certain if 2 is silent, else either may
// come. For other items the choice is among 4, 5 and 6, or just 4 and 5 if 6 is silent. Voices 3,
// 4 and 5 are not checked.
int PickHalGeneItemVoice(bool crew, bool (*isSilent)(int voice)) {
    constexpr int kCrewVoices[] = {2, 3};
    constexpr int kItemVoices[] = {4, 5, 6};
    constexpr int kCrewVoiceOnly = 3;
    if (crew)
        return isSilent(kCrewVoices[0]) ? kCrewVoiceOnly : GetRandomEngine().Pick(kCrewVoices);
    // The span shortens the list from its end, so the voice that may drop out has to stay last in
    // kItemVoices.
    const std::span<const int> voices(kItemVoices, isSilent(kItemVoices[2]) ? 2 : 3);
    return GetRandomEngine().Pick(voices);
}

// A voice counts as silent when its category, sound or wave is missing, and also when its wave
// data is empty or holds nothing but zero bytes.
bool IsHalGeneVoiceSilent(int voice) {
    const auto categories = CtrlSound::GetVoiceCategories();
    const auto found =
        std::ranges::find(categories, assets::VoiceCategory::vo001_05_halgene, &CtrlSound::VoiceCategoryBank::category);
    if (found == categories.end())
        return true;
    const QZSoundLib2017::VoicePtr sound = CtrlSound::FindSound(found->bank, voice);
    const auto wave = sound ? sound->GetWave() : nullptr;
    return !wave || std::ranges::all_of(wave->GetData(), [](std::byte b) { return b == std::byte{0}; });
}

// Banner 7 gives bn_gene_07.png. Zero and negative ids give the dummy banner, and BannerIdOf
// relies on that for masked generators.
std::string GetHalGeneBannerPath(int bannerId) {
    return kBannerFolder + (bannerId >= 1 ? FormatString("bn_gene_%02d.png", bannerId) : std::string(kDummyBanner));
}

// Falls back to the dummy when the generator's own banner cannot be loaded. The result is null if
// the dummy cannot be loaded either.
qz2d::VemTexturePtr LoadHalGeneBanner(int bannerId) {
    qz2d::VemTexturePtr texture = LoadLooseTexture(GetHalGeneBannerPath(bannerId));
    return texture ? texture : LoadLooseTexture(GetHalGeneBannerPath(0));
}

// Decides whether ShowDrawnItem covers the picture and how the caption is made. Item types without
// a case are never masked.
bool UsesMaskedItemDisplay(const HalGeneItem& item) {
    const int id = static_cast<int>(item.id);
    switch (static_cast<gamedata::ItemType>(item.type)) {
        // The sub-monitor's backgrounds, which the service may exempt from the mask.
        case gamedata::ItemType::SystemBackground:
            return IsSubBgRegionMasked(GetSubBgEntry(id)) &&
                   !EventParamContains(EventSwitchId::SUBBG_IGNORE_DISABLE, id);
        case gamedata::ItemType::CustomBgm: return gamedata::IsMusicJacketMasked(GetCustomBgmEntry(id).musicId);
        case gamedata::ItemType::CustomQorvan: {
            // An id too large for an int turns negative in the cast above and is looked up as 0.
            // Without an entry the item is not masked, and with one a single masked track among
            // its related music is enough.
            const std::optional<CustomQorvanInfo> frame =
                gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(std::max(id, 0));
            return frame && std::ranges::any_of(frame->relatedMusicIds, gamedata::IsMusicJacketMasked);
        }
        default: return false;
    }
}

}  // namespace station

CHalvorinGeneratorComponent::CHalvorinGeneratorComponent() {
    m_runner.Start(this, &CHalvorinGeneratorComponent::StateFuncIdle);
}

CHalvorinGeneratorComponent::~CHalvorinGeneratorComponent() {
    Release();
}

// Fails before anything is created if there is no payment flow. The flow is kept as a plain
// pointer that this class does not delete, so it must outlive its use here. The steps build on
// each other: the layers come before the texts and pictures that sit on their clips, and the table
// comes before the selection and the banner read ahead.
bool CHalvorinGeneratorComponent::Init(CoinConsume* payFlow) {
    if (!payFlow)
        return false;
    m_payFlow = payFlow;
    m_priority = kPriority;
    // The way of paying is fixed here. Price, confirmation text, payment mark and save record all
    // follow from it until the next Init.
    m_payWithVorlix = gamedata::GetPlayerInfo().paidWithVorlix;
    m_payKind = m_payWithVorlix ? PayKinds::kGeneratorVorlix : PayKinds::kGeneratorCredit;
    const CLayerSet::Row rows[] = {
        {kPackage, "generator_sel", 41, GraphicUtility::kCreateDefault, false},
        {kPackage, "anime_gene", 39, GraphicUtility::kCreateDefault, false},
        {kPackage, "item_get", 38, GraphicUtility::kCreateDefault, false},
        {kPackage, "bg_gene", 42, GraphicUtility::kCreateDefault, false},
    };
    m_layers.Create(rows, 0);
    m_layers.Stop();
    m_itemTable.Load();
    // Needs the loaded table, and must come before ReadBannersAhead, which does nothing without a
    // valid selection.
    SelectStartingGenerator();
    for (std::size_t i = 0; i < m_texts.size(); ++i) {
        m_texts[i].SetupOnClip(GetLayer(Selection), kTextPlaces[i].clip, kTextPriority);
        m_texts[i].SetFont(FontEx::GetStaticFontSet());
        m_texts[i].SetAlign(kTextPlaces[i].align);
        // The card's tiles and the ticket bar raise the figures that the game writes small.
        m_texts[i].SetSharpWhenRaised(true);
    }
    m_yesNo = std::make_unique<CYesNoWindow>();
    m_yesNo->Initialize(kYesNoPriority);
    m_itemPicture.Init(GetLayer(ItemGet), kItemClip);
    m_itemName.SetupOnClip(GetLayer(ItemGet), "item_name_usr/name_usr", kItemNamePriority);
    m_itemName.SetFont(FontEx::GetStaticFontSet());
    m_maskedPicture.Init(GetLayer(ItemGet), "item_usr/item_mask_usr");
    m_banner.Init(GetLayer(Selection), "fuda_gene_usr/banner_usr");
    ReadBannersAhead();
    m_runner.Start(this, &CHalvorinGeneratorComponent::StateFuncIdle);
    return true;
}

// Also called by the destructor, so it has to cope with a component that was never set up or is
// already released. The texts and pictures let go of their clips before the base class's Release,
// and the pictures are detached before the textures they show are dropped.
void CHalvorinGeneratorComponent::Release() {
    m_texts = {};
    m_itemName = {};
    if (m_yesNo)
        m_yesNo->Release();
    m_yesNo.reset();
    m_message.reset();
    m_itemPicture.Detach();
    m_maskedPicture.Detach();
    m_banner.Detach();
    m_banners.clear();
    m_bannersAhead.clear();
    m_itemAhead.Drop();
    m_itemTexture.reset();
    CLayeredComponent::Release();
}

// Prefers the generator drawn from last. If that one has nothing left, the highest id that still
// has items is taken, and if all are used up, the highest id. With ids 1 to 5, last used 3 and
// items left in 2 and 4, the start is 4.
void CHalvorinGeneratorComponent::SelectStartingGenerator() {
    const std::vector<int> ids = m_itemTable.GetGeneratorIds();
    m_selectedIndex = 0;
    m_selectedValid = !ids.empty();
    if (ids.empty())
        return;
    int id = gamedata::GetPlayerParam(gamedata::Param::LastItemGenerator);
    if (!m_itemTable.HasRemainingItems(id)) {
        // Searching backwards finds the highest id first because GetGeneratorIds is ascending.
        const auto newest =
            std::find_if(ids.rbegin(), ids.rend(), [this](int each) { return m_itemTable.HasRemainingItems(each); });
        id = newest != ids.rend() ? *newest : ids.back();
    }
    m_selectedId = id;
    const auto at = std::ranges::find(ids, id);
    m_selectedIndex = at == ids.end() ? 0 : static_cast<int>(at - ids.begin());
}

// Moves one place per call however far the knob was turned, and wraps at both ends. The list is
// read anew each time, and an empty one makes the selection invalid.
void CHalvorinGeneratorComponent::StepSelection(int delta) {
    const std::vector<int> ids = m_itemTable.GetGeneratorIds();
    if (ids.empty()) {
        m_selectedValid = false;
        return;
    }
    const int count = static_cast<int>(ids.size());
    // With a single generator, or after an invalid selection, the index starts over at 0 and the
    // direction does not count.
    if (count == 1 || !m_selectedValid)
        m_selectedIndex = 0;
    else if (delta != 0)
        m_selectedIndex = ((m_selectedIndex + (delta > 0 ? 1 : -1)) % count + count) % count;
    m_selectedId = ids[m_selectedIndex];
    m_selectedValid = true;
}

// Two causes lock the generator: the credit state's stop, and a ticket request that failed in
// StateFuncUseTicket.
bool CHalvorinGeneratorComponent::IsLocked() const {
    return gamedata::GetCreditState().vorlixStoppedForPlay || m_unavailable;
}

// A held ticket is enough by itself, whatever the price or credit. Otherwise the result rests on
// m_price, which RefreshDisplay has to have filled.
bool CHalvorinGeneratorComponent::CanAfford() const {
    return m_ticketCount > 0 || (m_price.IsChargeable() && CanPayByCredit(m_payKind, 1));
}

// For when ownership or the price may have changed, as on opening and after a draw. The table must
// be refreshed first, since UpdateDisplay reads its counts. Turning to another generator calls
// UpdateDisplay alone.
void CHalvorinGeneratorComponent::RefreshDisplay() {
    m_itemTable.RefreshRemaining();
    m_price = GetPayKindPrice(m_payKind, 1);
    UpdateDisplay();
}

// Fills the card for the selected generator from the counts and price already held. Without a name
// entry the name is left blank.
void CHalvorinGeneratorComponent::UpdateDisplay() {
    QZ2D::CLayerBase* card = GetLayer(Selection);
    if (!card)
        return;
    const int id = GetSelectedId();
    const CHalGeneInfoGameData* info = gamedata::FindGameData<CHalGeneInfoGameData>();
    const HalGeneName* name = info ? info->FindName(id) : nullptr;
    const bool english = GetRegionCode() != platform::RegionCode::J;
    const std::string shown = name ? (english ? name->nameEnglish : name->name) : std::string();
    const int total = m_itemTable.GetItemCount(id);
    const int remaining = m_itemTable.GetRemainingCount(id);
    m_texts[Name].SetText("[f:12][sz:26][c:ffffff]" + shown);
    m_texts[Price].SetTextF("[f:12][c:ffffff][sz:17]%d", static_cast<int>(m_price.price));
    // Shows the items already owned against the total: 20 items with 5 remaining read as 15 / 20.
    m_texts[Count].SetTextF("[f:12][c:ffffff][sz:17]%2d / %2d", total - remaining, total);
    card->SetClipVisible("fuda_gene_usr/arrow_usr", m_itemTable.GetGeneratorIds().size() > 1);
    card->SetClipVisible("fuda_gene_usr/complete_usr", m_selectedValid && remaining == 0);
    // The check of the total keeps a generator without items from counting as new, since its
    // remaining count equals its total too.
    card->SetClipVisible("fuda_gene_usr/new_usr", m_selectedValid && total > 0 && remaining == total);
    card->SetClipTexture("fuda_gene_usr/payment_usr", m_payWithVorlix ? "box_gene_vorlix" : "box_gene_credit");
    RefreshNoCreditMark();
    // Keyed by banner and not by generator, so masked generators share the one dummy entry. A load
    // that failed leaves a null entry, which is tried again the next time the card is updated.
    qz2d::VemTexturePtr& cached = m_banners[BannerIdOf(id)];
    if (!cached) {
        cached = station::LoadHalGeneBanner(BannerIdOf(id));
        // The texture is cached from here on, so its read ahead has done its work.
        // ReadBannersAhead skips banners that have a cache entry.
        m_bannersAhead.erase(BannerIdOf(id));
    }
    if (cached)
        m_banner.SetBitmapInfo(cached->GetBitmapInfo());
    ReadBannersAhead();
}

// Banner 0 stands for the dummy, which hides the real banner of a generator named by the event
// switch.
int CHalvorinGeneratorComponent::BannerIdOf(int generatorId) {
    return EventParamContains(EventSwitchId::HALGENE_MASK_BANNER, generatorId) ? 0 : generatorId;
}

void CHalvorinGeneratorComponent::ReadBannersAhead() {
    const std::vector<int> ids = m_itemTable.GetGeneratorIds();
    if (!m_selectedValid || ids.empty())
        return;
    const int count = static_cast<int>(ids.size());
    // The shown one, for the opening, and those that a turn either way shows next.
    for (const int offset : {0, -1, 1}) {
        // Wraps like StepSelection: of 4 generators with index 0 selected, the offsets give 0, 3
        // and 1.
        const int bannerId = BannerIdOf(ids[((m_selectedIndex + offset) % count + count) % count]);
        if (!m_banners.contains(bannerId))
            m_bannersAhead.try_emplace(bannerId).first->second.Start(station::GetHalGeneBannerPath(bannerId));
    }
}

// Must follow a change of m_ticketCount. It does not touch the limit's text, which is set when the
// generator opens.
void CHalvorinGeneratorComponent::ShowTickets() {
    const bool held = m_ticketCount > 0;
    if (QZ2D::CLayerBase* selection = GetLayer(Selection))
        selection->SetClipVisible("info_ticket_usr", held);
    m_texts[TicketCount].SetTextF("[f:12][sz:20]%d", m_ticketCount);
    m_texts[TicketCount].SetVisible(held);
    m_texts[TicketLimit].SetVisible(held);
}

// Marks a generator that has items left but that the player cannot pay for. One without items left
// does not get the mark, as credit would not help there.
void CHalvorinGeneratorComponent::RefreshNoCreditMark() {
    if (QZ2D::CLayerBase* card = GetLayer(Selection)) {
        card->SetClipVisible("fuda_gene_usr/no_credit_usr",
                             m_selectedValid && m_itemTable.HasRemainingItems(m_selectedId) && !CanAfford());
    }
}

// The state runs first, so texts and windows follow what it changed, and a record that it queued
// can be sent in the same frame.
void CHalvorinGeneratorComponent::Update() {
    m_runner.Update();
    for (CULKazariFontMcOff& text : m_texts)
        text.UpdateFromClip();
    m_itemName.UpdateFromClip();
    if (m_yesNo)
        m_yesNo->Update();
    if (m_message)
        m_message->Update();
    // Stepped in all states, so a paid draw's save and its retries go on while the player watches
    // the animation or selects again.
    m_saveQueue.Step();
    // The draw state refreshes the mark itself once the item is shown. Elsewhere it is refreshed
    // each frame, because the credit can change without any action on this screen.
    const bool busy = m_runner.Is(&CHalvorinGeneratorComponent::StateFuncIdle) ||
                      m_runner.Is(&CHalvorinGeneratorComponent::StateFuncPay) ||
                      m_runner.Is(&CHalvorinGeneratorComponent::StateFuncDraw);
    if (!busy)
        RefreshNoCreditMark();
}

void CHalvorinGeneratorComponent::Draw() {
    if (IsIdle())
        return;
    // The payment's window lies over the card while it works.
    if (!m_runner.Is(&CHalvorinGeneratorComponent::StateFuncPay)) {
        for (CULKazariFontMcOff& text : m_texts)
            text.Draw();
    }
    m_itemName.Draw();
    m_banner.Update();
    m_itemPicture.Update();
    m_maskedPicture.Update();
    if (m_yesNo)
        m_yesNo->Draw();
    if (m_message)
        m_message->Draw();
}

void CHalvorinGeneratorComponent::StateFuncOpen() {
    QZ2D::CLayerBase* selection = GetLayer(Selection);
    if (m_runner.IsFirstFrameOfState()) {
        kOpenSound.Play();
        ui::ShowLayerFrom(GetLayer(Background), "in");
        ui::ShowLayerFrom(selection, "in");
        const PlayerInfo& player = gamedata::GetPlayerInfo();
        // Must be set before ShowTickets and RefreshDisplay, which use it for the ticket bar and,
        // through CanAfford, for the no-credit mark.
        m_ticketCount = player.halgeneTicketCount;
        ShowTickets();
        m_texts[TicketLimit].SetText("[f:12][sz:20][c:FF0]" + player.halgeneTicketLimitText);
        RefreshDisplay();
        // Stores the highest generator id as seen, whichever generator is selected.
        gamedata::SetPlayerParam(gamedata::Param::NewestSeenItemGenerator, m_itemTable.GetMaxGeneratorId());
        if (CmnSysOverlay* overlay = CmnSysOverlay::Find()) {
            overlay->CloseTitle();
            overlay->SetOperation("operation_generator_halvorin");
        }
        PlayVoice(0);
    }
    // At or past the label: a skipped frame must not keep the generator from opening.
    if (ui::HasLayerReached(selection, "in_end"))
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncSelect);
}

void CHalvorinGeneratorComponent::LeaveSelection() {
    IOUtility::ClearButtonLamps();
    m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncClose);
}

// The state that confirmation, payment, tickets and draws come back to. Leaving is checked first,
// then the start button, then the knobs, and a frame with a start press ignores the knobs.
void CHalvorinGeneratorComponent::StateFuncSelect() {
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (gamedata::IsNormalOperation() && overlay && overlay->IsTimerHeld())
        overlay->ResumeTimer();
    // The lock closes the generator by itself only on the first frame, for example on the way back
    // from a failed ticket request. A lock that sets in later leaves the card up until the player
    // presses start, and is then explained by a message.
    if ((overlay && overlay->IsTimeUp()) || IOUtility::IsBothFxTriggered() ||
        (m_runner.IsFirstFrameOfState() && IsLocked())) {
        LeaveSelection();
        return;
    }
    if (IsStartTriggered()) {
        if (IsLocked()) {
            IOUtility::ClearButtonLamps();
            m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncUnavailable);
        } else if (!m_selectedValid || !m_itemTable.HasRemainingItems(m_selectedId)) {
            kBuzzer.Play();
        } else if (!CanAfford()) {
            kBuzzer.Play();
            CtrlSound::GetInstance().GetVoicePlayer().PlayNow(assets::VoiceCategory::vo001_12_end, kNoCreditVoice);
        } else {
            m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncConfirm);
        }
        return;
    }
    // The knobs are added together, so equal turns in opposite directions cancel out.
    const int delta = IOUtility::GetKnobDelta(IO::Knob::Right) + IOUtility::GetKnobDelta(IO::Knob::Left);
    if (delta != 0) {
        const int before = m_selectedId;
        StepSelection(delta);
        // With a single generator the id stays the same, so neither the card is rebuilt nor the
        // sound played.
        if (m_selectedId != before) {
            UpdateDisplay();
            kMoveSound.Play();
        }
    }
}

// Opens the message on its first frame and waits for it to close. It goes on to closing and not to
// the selection, since the generator cannot be used.
void CHalvorinGeneratorComponent::StateFuncUnavailable() {
    if (m_runner.IsFirstFrameOfState()) {
        m_message = std::make_shared<CMessageWindow>();
        m_message->Open(kMessagePriority, GetLocalizedText(gamedata::TextId::GeneratorUnavailable),
                        CMessageWindow::Mode::Skippable);
        return;
    }
    if (!m_message || m_message->IsClosed()) {
        m_message.reset();
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncClose);
    }
}

void CHalvorinGeneratorComponent::StateFuncClose() {
    QZ2D::CLayerBase* selection = GetLayer(Selection);
    if (m_runner.IsFirstFrameOfState()) {
        ui::PlayLayerFrom(GetLayer(Background), "out");
        ui::PlayLayerFrom(selection, "out");
        kCloseSound.Play();
    }
    // Every draw is saved before the room takes over again.
    if (ui::HasLayerReached(selection, "out_end") && m_saveQueue.IsIdle()) {
        m_layers.Stop();
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncIdle);
    }
}

// Asks before anything is spent. The first frame picks the text and opens the window with No
// selected, and later frames wait for the answer. Tickets go before payment both in the question
// and in the state that follows.
void CHalvorinGeneratorComponent::StateFuncConfirm() {
    if (m_runner.IsFirstFrameOfState()) {
        const bool ticket = m_ticketCount >= 1;
        const gamedata::TextId withTicket = IsEventEnabled(EventSwitchId::HalgeneTicketCaution)
                                                ? gamedata::TextId::GenerateWithTicketsCaution
                                                : gamedata::TextId::GenerateWithTickets;
        const gamedata::TextId text =
            ticket ? withTicket
                   : (m_payWithVorlix ? gamedata::TextId::GenerateWithVorlix : gamedata::TextId::GenerateWithCredits);
        // A draw takes one ticket, so the text gets 1 however many are held. Otherwise it gets the
        // price.
        const int argument = ticket ? 1 : static_cast<int>(m_price.price);
        m_yesNo->Open(FormatString(GetLocalizedText(text), argument), CYesNoWindow::Choice::No);
        return;
    }
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    if (!m_yesNo->IsIdle()) {
        // When time runs out the window is answered with No, which leads back to the selection,
        // and that then closes the generator.
        if (overlay && overlay->IsTimeUp())
            m_yesNo->Select(false);
        return;
    }
    if (m_yesNo->GetChoice() != CYesNoWindow::Choice::Yes)
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncSelect);
    else if (IsLocked())
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncUnavailable);
    else if (m_ticketCount > 0)
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncUseTicket);
    else
        m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncVorlixAuth);
}

// Starts the payment for credits as well as for Vorlix, since m_payKind carries the choice made in
// Init. It takes a single frame. The old result is cleared first so that StateFuncPay cannot read
// it as the new one.
void CHalvorinGeneratorComponent::StateFuncVorlixAuth() {
    // The shared payment flow asks for the PIN again when the e-money service wants it, then consumes.
    m_payFlow->ClearResult();
    m_payFlow->StartPayment(m_payKind, 0, false,
                            MakeMenuPaymentRules(CoinConsumeComponents::VorlixMessage::kOverNotchGenerate));
    m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncPay);
}

void CHalvorinGeneratorComponent::StateFuncPay() {
    // The first frame is passed over, so an idle flow is taken as finished only from the next
    // frame on.
    if (m_runner.IsFirstFrameOfState() || !m_payFlow->IsIdle())
        return;
    const PayResult result = m_payFlow->GetResult();
    m_payFlow->ClearResult();
    // Set before the draw state reads it: false makes that state pick the item and queue its save.
    // Any result but Done goes back to the selection without a draw.
    m_drawFromTicket = false;
    m_runner.ChangeState(result == PayResult::Done ? &CHalvorinGeneratorComponent::StateFuncDraw
                                                   : &CHalvorinGeneratorComponent::StateFuncSelect);
}

// Saves first and shows afterwards: the item is picked and sent, and the draw starts only once the
// service has accepted the ticket. If not, a message is shown and the selection returns without a
// draw.
void CHalvorinGeneratorComponent::StateFuncUseTicket() {
    const bool first = m_runner.IsFirstFrameOfStep();
    using Outcome = station::HalGeneSaveQueue::Outcome;
    switch (m_runner.GetStep<TicketStep>()) {
        case TicketStep::Save:
            if (first) {
                // Must come before AddSaveRequest, which copies the item into the record.
                m_drawnItem = m_itemTable.DrawRandomItem(m_selectedId);
                m_drawFromTicket = true;
                AddSaveRequest();
            } else if (m_saveQueue.IsIdle()) {
                // The service answers 1 or more for a ticket that it took, and 0 for one that it refused.
                const Outcome outcome = m_saveQueue.GetLastOutcome();
                if (outcome == Outcome::Saved && m_saveQueue.GetLastResult() >= 1) {
                    m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncDraw);
                } else {
                    // A refused ticket got an answer, so the generator stays usable. A request
                    // that failed locks it, and StateFuncSelect then leaves on its first frame.
                    m_unavailable = outcome != Outcome::Saved;
                    m_runner.ChangeStep(TicketStep::Message);
                }
            }
            break;
        case TicketStep::Message:
            if (first) {
                m_message = std::make_shared<CMessageWindow>();
                m_message->Open(kMessagePriority, GetLocalizedText(gamedata::TextId::TicketFailed),
                                CMessageWindow::Mode::Skippable);
                kFailSound.Play();
                // After a refusal the save queue has already passed the reply's ticket count to
                // the player's data, so the display takes it over. A failed request brought no
                // count.
                if (!m_unavailable) {
                    m_ticketCount = gamedata::GetPlayerInfo().halgeneTicketCount;
                    ShowTickets();
                }
            } else if (!m_message || m_message->IsClosed()) {
                kMessageCloseSound.Play();
                m_message.reset();
                m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncSelect);
            }
            break;
    }
}

// Builds the record from the selection, the drawn item and the price, so all three must be set
// beforehand. Whether it is a ticket draw follows from m_ticketCount and not from
// m_drawFromTicket, so the count must not be refreshed before this call.
void CHalvorinGeneratorComponent::AddSaveRequest() {
    if (!m_selectedValid)
        return;
    const bool ticket = m_ticketCount > 0;
    // A ticket draw is recorded at price 0. A Vorlix price goes in as it is, and credits are
    // converted to yen: 3 credits at one coin each become 300.
    const std::uint32_t price = ticket ? 0 : (m_payWithVorlix ? m_price.price : station::CreditsToYen(m_price.price));
    m_saveQueue.Add({
        .halgeneId = static_cast<std::uint32_t>(GetSelectedId()),
        .playId = CurrentPlayId(),
        .itemId = m_drawnItem.id,
        .itemType = m_drawnItem.type,
        .itemParam = m_drawnItem.param,
        .consumeType = ticket ? 2 : (m_payWithVorlix ? 1 : 0),
        .price = static_cast<std::int32_t>(price),
        .useTicket = ticket,
    });
}

void CHalvorinGeneratorComponent::UncoverItemPlace() {
    QZ2D::CLayerBase* layer = GetLayer(ItemGet);
    QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(kItemClip) : nullptr;
    const QZ2D::CFileData* package = GraphicUtility::RequirePackage(kPackage);
    if (clip && package)
        clip->SetSymbolFromFileData(*package, kPlainItemSymbol);
}

// Puts the drawn item on screen and then enters it in the player's data. The display is refreshed
// last, so that the counts already include the new item.
void CHalvorinGeneratorComponent::ShowDrawnItem() {
    const station::HalGeneItemLoader load = station::GetHalGeneItemLoader(m_drawnItem);
    // A type without a loader gets the common picture.
    m_itemTexture = load ? load(static_cast<int>(m_drawnItem.id)) : LoadHalGeneCommonItemTexture();
    const bool masked = station::UsesMaskedItemDisplay(m_drawnItem);
    m_maskedPicture.SetVisible(masked);
    // The flag remembers that the cover is in place, so the plain symbol is put back just once,
    // when an unmasked item follows a masked one.
    if (masked)
        m_itemPicture.SetSymbol(kPackage, kMaskedItemSymbol);
    else if (m_itemPlaceCovered)
        UncoverItemPlace();
    m_itemPlaceCovered = masked;
    if (m_itemTexture)
        (masked ? m_maskedPicture : m_itemPicture).SetBitmapInfo(m_itemTexture->GetBitmapInfo());
    const station::HalGeneItemCaption caption = station::DescribeHalGeneItem(m_drawnItem, masked);
    if (QZ2D::CLayerBase* layer = GetLayer(ItemGet))
        layer->SetClipTexture(kItemKindClip, caption.kindPicture);
    m_itemName.SetText("[f:12][sz:36][c:ffffff]" + caption.name);
    if (PlayerItem* item =
            gamedata::GetPlayerItems().FindItem(static_cast<gamedata::ItemType>(m_drawnItem.type), m_drawnItem.id)) {
        // The state is only ever raised, and the item is flagged as changed only when it was. The
        // param is written in either case. A type that the player's items do not hold is skipped
        // here but still listed below.
        if (item->state < gamedata::ItemState::Opened) {
            item->state = gamedata::ItemState::Opened;
            item->changed = true;
        }
        CPlayerItemGameData::SetItemParam(*item, m_drawnItem.param);
    }
    gamedata::GetPlayerInfo().generatedItems.push_back(
        {static_cast<int>(m_drawnItem.type), static_cast<int>(m_drawnItem.id), 0, m_drawFromTicket});
    RefreshDisplay();
}

void CHalvorinGeneratorComponent::PlayItemVoice() {
    const bool crew = m_drawnItem.type == static_cast<std::uint32_t>(gamedata::ItemType::Crew);
    PlayVoice(station::PickHalGeneItemVoice(crew, &station::IsHalGeneVoiceSilent));
}

// Three steps: the animation, the item, and leaving. By the time it starts, a ticket draw has its
// item picked and saved, while a paid draw does both here and does not wait for the save.
void CHalvorinGeneratorComponent::StateFuncDraw() {
    QZ2D::CLayerBase* animation = GetLayer(Animation);
    QZ2D::CLayerBase* itemGet = GetLayer(ItemGet);
    CmnSysOverlay* overlay = CmnSysOverlay::Find();
    const bool first = m_runner.IsFirstFrameOfStep();
    switch (m_runner.GetStep<DrawStep>()) {
        case DrawStep::Animation:
            if (first) {
                // The timer stands still during the animation and resumes when that ends or is
                // skipped.
                if (gamedata::IsNormalOperation() && overlay)
                    overlay->HoldTimer();
                if (!m_drawFromTicket)
                    SendPlayEvent(kPaidDrawPlayEvent);
                CountUpCoinStatistic(network::CoinStatistic::HalvorinGenerator);
                // A ticket draw must keep the item that StateFuncUseTicket sent to the service.
                // Drawing again here would show a different one from the one recorded.
                if (!m_drawFromTicket) {
                    const CArenaInfoGameData* arena = gamedata::FindGameData<CArenaInfoGameData>();
                    if (arena && arena->isOpen &&
                        (framework::GetTestModeState().active || gamedata::GetPlayerInfo().hasCard))
                        AddShopPoints(kArenaPointSource);
                    m_drawnItem = m_itemTable.DrawRandomItem(m_selectedId);
                    AddSaveRequest();
                }
                // SelectStartingGenerator reads this at the next Init to begin with the same
                // generator.
                gamedata::SetPlayerParam(gamedata::Param::LastItemGenerator, m_selectedId);
                // Read while the animation plays, for the frame that shows the item.
                if (const std::string path = station::GetHalGeneItemPicturePath(m_drawnItem); !path.empty())
                    m_itemAhead.Start(path);
                ui::ShowLayerFrom(animation, "in");
                ui::PlayLayerFrom(GetLayer(Selection), "out");
                kDrawSound.Play();
            } else if (ui::HasLayerReached(animation, "end") || IsStartTriggered()) {
                if (gamedata::IsNormalOperation() && overlay)
                    overlay->ResumeTimer();
                if (animation)
                    animation->Stop(false);
                m_runner.ChangeStep(DrawStep::Item);
            }
            break;
        case DrawStep::Item:
            if (first) {
                m_voicePlayed = false;
                ui::ShowLayerFrom(itemGet, "in");
                ui::PlayLayerFrom(GetLayer(Selection), "in");
                // Taken over before ShowDrawnItem, whose refresh of the card uses the count to
                // decide on the no-credit mark.
                m_ticketCount = gamedata::GetPlayerInfo().halgeneTicketCount;
                ShowTickets();
                StopSound(kDrawSound);
                kGetSound.Play();
                ShowDrawnItem();
                break;
            }
            // Compares with greater than, so the voice still comes when frames are skipped, and
            // the flag keeps it from repeating.
            if (itemGet && !m_voicePlayed && itemGet->RootClip().GetCurrentFrame() > kVoiceFrame) {
                m_voicePlayed = true;
                PlayItemVoice();
            }
            // The first start press jumps ahead to the loop, and another one, or the end of the
            // time, sends the item away. Without a press the layer gets to the loop by itself.
            if (!ui::HasLayerReached(itemGet, "loop")) {
                if (IsStartTriggered() && itemGet)
                    itemGet->SetFrameLabel("loop", true, true);
            } else if ((overlay && overlay->IsTimeUp()) || IsStartTriggered()) {
                ui::PlayLayerFrom(itemGet, "out");
                m_runner.ChangeStep(DrawStep::Leave);
            }
            RefreshNoCreditMark();
            break;
        // Waits for the item's layer to finish before the selection takes input again.
        case DrawStep::Leave:
            RefreshNoCreditMark();
            if (ui::HasLayerReached(itemGet, "out_end")) {
                if (itemGet)
                    itemGet->Stop(false);
                m_runner.ChangeState(&CHalvorinGeneratorComponent::StateFuncSelect);
            }
            break;
    }
}
