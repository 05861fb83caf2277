/*
 * Shows the player's data after login and then announces the presents received. Open sorts the
 * presents into a music queue and an item queue, sets the festival banner and starts
 * StateFuncShow, which waits for the layout's opening, hands over all musics at once, then feeds
 * items to their window one at a time. IsShown becomes true only when both queues are dealt with.
 * Update keeps the separately created panel on its place in the layout, and Draw adds the panel,
 * texts and unlock windows while the window is visible. Initialize must precede Open, since the
 * show state uses both unlock windows without a null check.
 */
#include "scene/card_entry/windows/player_data_window.h"

#include "gamedata/crew/crew_queries.h"
#include "gamedata/events/kelfest_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/player/player_info.h"
#include "gamedata/player/player_items.h"
#include "gamedata/player/player_settings.h"
#include "gamedata/registry.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/switches/event_params.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/time.h"
#include "io/card.h"
#include "io/input.h"
#include "platform/diagnostics/debug_dump.h"
#include "qz2d/layers/layer.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/text/text_types.h"
#include "scene/card_entry/common/card_entry_packages.h"
#include "scene/card_entry/common/card_number_text.h"
#include "ui/windows/item_unlock_window.h"
#include "ui/windows/music_unlock_window.h"

namespace CardEntryComponent {

namespace {

constexpr QZ2D::Priority kLayerOffset = 42;
constexpr QZ2D::Priority kPanelOffset = 32;
constexpr QZ2D::Priority kNumberPriority = 32;
constexpr std::uint32_t kLastUnlockableMusic = 3071;
constexpr std::uint32_t kCrewCostumeBits = 3;
constexpr const char* kFestivalFormat = "[f:8][sz:72][c:004392:16a5ff][ol:8][olc:ffffff]%s  %02d.%02d - %02d.%02d";
/// Where the panel would be when the layout has no place for it.
constexpr QZ2D::ColorF kMisplacedPanelColor{1.0f, 1.0f, 1.0f, 0.0f};

// Indexed by the player's cloudRelation value; 1 and 3 share a symbol. Values past the end are
// handled where the table is read.
constexpr std::string_view kLinkStateSymbols[] = {"wendle_link_1", "wendle_link_0", "wendle_link_2", "wendle_link_0"};

void ShowClip(QZ2D::CLayerBase* layer, std::string_view clip, bool visible) {
    if (layer)
        layer->SetClipVisible(clip, visible);
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// CItemUnlockWindow, and a unique_ptr needs the complete type to delete it.
CCardEntryPlayerData::CCardEntryPlayerData() = default;
CCardEntryPlayerData::~CCardEntryPlayerData() = default;

bool CCardEntryPlayerData::Initialize(QZ2D::Priority priority) {
    static constexpr CLayerSet::Row kRows[] = {{scene::CardEntryPackage::kCardEntry, "entry_02_id", kLayerOffset}};
    const bool created = CreateWindow(kRows, priority);
    // The panel is a layer of its own, not a clip of this window, so it needs its own priority and
    // is moved into place on each update.
    m_panel.Create(priority + kPanelOffset);
    scene::BindCardNumberText(m_numberFont, GetLayer(), kNumberPriority);
    m_festivalText.SetupOnClip(GetLayer(), "fes_usr/fes_season_usr", priority + kPanelOffset);
    m_linkText.SetupOnClip(GetLayer(), "make_ruvo_id_usr", priority + kPanelOffset);
    m_linkText.SetAlign(TextAlign::kLeft);
    m_musicUnlock = std::make_unique<CMusicUnlockWindow>();
    m_musicUnlock->Initialize(0);
    m_itemUnlock = std::make_unique<CItemUnlockWindow>();
    m_itemUnlock->Initialize(0);
    // The banner is decided once, here: the event switch must be on and the coin service must
    // report something other than NotOffered. A later change of either has no effect until the
    // next Initialize.
    ShowClip(
        GetLayer(), "vorlix_banner_usr",
        IsEventEnabled(EventSwitchId::DISP_VORLIX_BANNER) && ulm_orbcoin_get_status() != UlmOrbcoinStatus::NotOffered);
    return created;
}

void CCardEntryPlayerData::Release() {
    m_panel.Release();
    m_festivalText = {};
    m_linkText = {};
    m_numberFont = {};
    // The unlock windows exist only between Initialize and Release, so the checks let Release run
    // without an earlier Initialize, or twice.
    if (m_musicUnlock)
        m_musicUnlock->Release();
    if (m_itemUnlock)
        m_itemUnlock->Release();
    m_musicUnlock.reset();
    m_itemUnlock.reset();
    CCardEntryWindow::Release();
}

void CCardEntryPlayerData::Update() {
    CCardEntryWindow::Update();
    m_panel.Update();
    m_festivalText.Update();
    m_linkText.Update();
    if (m_musicUnlock)
        m_musicUnlock->Update();
    if (m_itemUnlock)
        m_itemUnlock->Update();
    if (IOUtility::IsTriggered(IO::Switch::FxL))
        m_masked = !m_masked;
    QZ2D::CLayerBase* panel = m_panel.GetLayer();
    const QZ2D::CLayerBase* window = GetLayer();
    if (!panel || !window)
        return;
    // The place is looked up on every update so that the panel follows the layout's animation.
    // Without it, the panel's colour gets an alpha of 0, which hides it.
    if (QZ2D::CMovieClip* place = window->GetMovieClip("play_data_usr"))
        GraphicUtility::PlaceLayerAtClip(panel, place, false);
    else
        panel->SetColorMul(kMisplacedPanelColor);
}

void CCardEntryPlayerData::Draw() {
    if (!IsVisible())
        return;
    DebugDumpSetContextText("CCardEntryPlayerData::Draw");
    m_panel.Draw();
    m_festivalText.Draw();
    m_linkText.Draw();
    DrawCardNumberText(m_numberFont, IOUtility::GetCardNumber(), m_masked);
    if (m_musicUnlock)
        m_musicUnlock->Draw();
    if (m_itemUnlock)
        m_itemUnlock->Draw();
    DebugDumpSetContextText("CCEPD::Draw exit");
}

void CCardEntryPlayerData::Open() {
    // The queues are filled before the state change, because StateFuncShow consumes them. The
    // prompt is emptied so that text from an earlier player does not remain; the scene's own text
    // therefore has to come after Open.
    QueuePresents();
    SetFestivalBanner();
    m_linkText.SetText({});
    m_runner.ChangeState(&CCardEntryPlayerData::StateFuncShow);
}

void CCardEntryPlayerData::QueuePresents() {
    // Both queues are cleared before the lookup, so missing item data leaves them empty and not
    // filled with the previous player's presents.
    m_items.clear();
    m_musics.clear();
    const auto* items = gamedata::FindGameData<CPlayerItemGameData>();
    if (!items)
        return;
    for (const gamedata::PlayerPresent& present : items->presents) {
        if (present.type == gamedata::ItemType::Music) {
            const MusicInfoEntry* music = FindMusic(static_cast<int>(present.id));
            if (!IsMusicAvailable(music))
                continue;
            CMusicUnlockWindow::Entry entry{.musicId = static_cast<int>(present.id)};
            bool anyChart = false;
            // Each bit of param grants one chart, counted from bit 0. A param of 5 (binary 101)
            // sets charts 0 and 2 and leaves the others false; anyChart records whether at least
            // one was set.
            for (int chart = 0; chart < gamedata::kChartCount; ++chart)
                anyChart |= entry.charts[chart] = (present.param >> chart & 1) != 0;
            // An id of 0, an id above 3071 or a present without charts is not announced.
            if (present.id >= 1 && present.id <= kLastUnlockableMusic && anyChart)
                m_musics.push_back(entry);
            // This happens for each available music, even one not queued above, so the last such
            // present in the list decides the value.
            gamedata::GetPlayerSettings().lastMusicId = static_cast<int>(present.id);
        } else if (present.type == gamedata::ItemType::Crew) {
            // The range is checked while the id is still unsigned, so a huge id cannot turn into a
            // negative index in the cast.
            const CrewData* crew = present.id < static_cast<std::uint32_t>(gamedata::kCrewIdCount)
                                       ? GetCrewData(static_cast<int>(present.id), 0)
                                       : nullptr;
            if (crew && crew->kind == gamedata::CrewKind::IconOnly)
                continue;
            // Each costume becomes an announcement of its own. A param of 5 queues two items, with
            // parameters 1 and 4; a param of 0 queues none, and bits above the third are ignored.
            for (std::uint32_t bit = 0; bit < kCrewCostumeBits; ++bit)
                if (present.param >> bit & 1)
                    m_items.push_back({static_cast<std::uint32_t>(present.type), present.id, 1u << bit});
        } else {
            m_items.push_back({static_cast<std::uint32_t>(present.type), present.id, present.param});
        }
    }
}

void CCardEntryPlayerData::SetFestivalBanner() {
    QZ2D::CLayerBase* layer = GetLayer();
    // Layouts without the festival clips are left entirely as they are, including the "shima_usr"
    // symbol below.
    if (!layer || !layer->GetMovieClip("fes_usr") || !layer->GetMovieClip("fes_usr/fes_sub_title_usr"))
        return;
    const auto* festival = gamedata::FindGameData<CKelfestInfoGameData>();
    const bool open = festival && festival->isOpen;
    GraphicUtility::SetClipSymbol(layer, "shima_usr", scene::CardEntryPackage::kCardEntry,
                                  open ? "shima_bl" : "shima_pk");
    m_festivalText.SetVisible(open);
    layer->SetClipVisible("fes_usr", open);
    if (!open)
        return;
    layer->SetClipTexture("fes_usr/fes_sub_title_usr", "fes_title_01");
    const ZelDate start = zel_time_to_date_utc(festival->timeStart);
    // The end time is taken back by one day so that the banner names the last day of the festival:
    // an end at 00:00 UTC on 11 May is shown as 10 May. The cast to a signed type comes first, so
    // the subtraction cannot wrap around.
    const ZelDate end = zel_time_to_date_utc(static_cast<std::int64_t>(festival->timeEnd) - gamedata::kSecondsPerDay);
    // The month is counted from 0 and the day is not, hence the +1 on months alone: month 4, day
    // 10 prints as "05.10".
    m_festivalText.SetTextF(kFestivalFormat, festival->name.c_str(), start.month + 1, start.day, end.month + 1,
                            end.day);
    layer->SetClipTexture("fes_usr/minichara_L_usr", "minichara_05");
    layer->SetClipTexture("fes_usr/minichara_R_usr", "minichara_06");
}

void CCardEntryPlayerData::StateFuncShow() {
    enum class Step { Opening, Musics, Items };
    QZ2D::CLayerBase* layer = GetLayer();
    switch (m_runner.GetStep<Step>()) {
        case Step::Opening:
            if (m_runner.IsFirstFrameOfStep()) {
                if (layer)
                    layer->Play(true);
                const PlayerInfo& info = gamedata::GetPlayerInfo();
                m_panel.SetData(info.gamecoinBlock, info.shopPoint);
                ShowClip(m_panel.GetLayer(), "blpass_time_usr", false);
                if (CULKazariFont* passTime = m_panel.GetPassTimeText())
                    passTime->SetVisible(false);
                ShowClip(m_panel.GetLayer(), "blpass_huta_usr", info.blasterPassEnable);
                ShowClip(layer, "event_code", false);
                m_eventCodeShown = false;
                if (!IsEventEnabled(EventSwitchId::CLOUD_LINK_ENABLE)) {
                    ShowClip(layer, "wendle_link_usr", false);
                } else if (layer) {
                    // Compared as an unsigned index, so a negative or unknown relation also falls
                    // back to "wendle_link_2".
                    const auto state = static_cast<std::size_t>(info.cloudRelation);
                    GraphicUtility::SetClipSymbol(
                        layer, "wendle_link_usr", scene::CardEntryPackage::kCardEntry,
                        state < std::size(kLinkStateSymbols) ? kLinkStateSymbols[state] : "wendle_link_2");
                }
                // FX-L flips the masking in every update, even while the window is hidden, so it
                // is set back here to hide the number at each opening.
                m_masked = true;
                m_visible = true;
            } else if (HasRootReached(layer, "loop", kName)) {
                m_runner.ChangeStep(Step::Musics);
            }
            break;
        case Step::Musics:
            // The idle test waits for a later frame than Open, so the step does not end on the
            // idle state from before the opening.
            if (m_runner.IsFirstFrameOfStep())
                m_musicUnlock->Open(std::move(m_musics));
            else if (m_musicUnlock->IsIdle())
                m_runner.ChangeStep(Step::Items);
            break;
        case Step::Items:
            // An item still being announced blocks both the next item and the end of the sequence,
            // so the shown state is not reached under an open unlock window.
            if (!m_itemUnlock->IsIdle())
                break;
            if (m_items.empty()) {
                m_runner.ChangeState(&CCardEntryPlayerData::StateFuncShown);
                break;
            }
            // Taken by value, since erase would leave a reference to the front element pointing at
            // something else.
            const QueuedItem item = m_items.front();
            m_items.erase(m_items.begin());
            m_itemUnlock->Open({static_cast<gamedata::ItemType>(item.type), static_cast<int>(item.id), item.parameter});
            break;
    }
}

void CCardEntryPlayerData::StateFuncShown() {
    const QZ2D::CLayerBase* layer = GetLayer();
    // The clip is hidden only after it has passed its end label, which lets its animation finish.
    if (QZ2D::CMovieClip* code = layer ? layer->GetMovieClip("event_code") : nullptr;
        code && code->IsPastLabel("select_end"))
        code->SetVisible(false);
}

void CCardEntryPlayerData::StateFuncDataClose() {
    if (m_runner.IsFirstFrameOfState())
        ui::PlayLayerFrom(GetLayer(), "out");
    // The window stays visible until the closing animation ends; hiding it earlier would cut the
    // animation off.
    if (HasRootReached(GetLayer(), "out_end", kName)) {
        SetVisible(false);
        m_runner.ChangeState(&CCardEntryPlayerData::StateFuncIdle);
    }
}

}  // namespace CardEntryComponent
