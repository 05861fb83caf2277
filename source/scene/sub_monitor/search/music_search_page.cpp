/*
 * Runs the page that turns typed text into a scrolling list of cards and an information panel.
 * Update lets the keyboard go first; a changed input makes RunSearch replace m_results, go back to
 * the top and refill the cards through RefreshList. UpdateScroll then turns drags into
 * m_scrollPosition, from which come the first row (m_topRow) and the list clip's frame, and
 * PickCards turns a tap into m_pickedMusicId, which RefreshMusicInfo shows. A few card clips are
 * reused for all hits, so a card's music is known by m_topRow plus its index, and the cards must
 * be refilled whenever the results or the position change.
 */
#include "scene/sub_monitor/search/music_search_page.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "assets/pictures/jacket_loader.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/level_display.h"
#include "qz2d/layers/layer_utility.h"
#include "scene/sub_monitor/sub_monitor_packages.h"
#include "scene/sub_monitor/sub_texts.h"
#include "sound/banks/bank_ids.h"

using namespace scene;

namespace {

using Page = CSubMonitorProcess::CSubMonitorMusicSearchPageImpl;

constexpr QZ2D::Priority kKeyboardPriority = 34;
constexpr char kList[] = "search_fuda_list_usr";
constexpr char kMask[] = "fuda_list_mask_usr";
constexpr char kScrollBar[] = "scroll_bar_usr";
constexpr char kScrollTab[] = "scroll_bar_usr/scroll_bar_tab_usr";
constexpr char kInfo[] = "music_info_usr";
// The list's own button sits behind the cards in m_buttons, so card indices can be used there
// unchanged.
constexpr int kListButton = Page::kCardCount;
constexpr int kSpeedHistory = 5;
/// A drag longer than this never picks the card under the finger.
constexpr int kDragBeforeScroll = 20;
// Makes a fast flick carry further than its measured speed: 10 becomes 12 and 20 becomes 26, cut
// to whole steps.
constexpr float kFlingExponent = 1.1f;
constexpr int kLeastTab = 20;
constexpr int kTabScale = 3000;
constexpr int kShownSound = 2;
constexpr int kHiddenSound = 3;
constexpr int kPickSound = 6;
constexpr float kLevelOffsetY = -3;

// Cards count from 0 but their clips from 1: card 0 is "search_box_fuda_01_usr".
std::string CardClip(int card) {
    char name[40];
    std::snprintf(name, sizeof name, "search_box_fuda_%02d_usr", card + 1);
    return name;
}

// Row 0 is "level_01_usr". The zero is fixed text, so the name has two digits only up to the ninth
// row.
std::string LevelClip(int row) {
    return "level_0" + std::to_string(row + 1) + "_usr";
}

const MusicInfoEntry* Find(std::uint32_t musicId) {
    return FindMusic(static_cast<int>(musicId));
}

void SetJacket(QZ2D::CLayerBase* layer, const std::string& clipPath, int musicId, int chart, assets::JacketSize size) {
    QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(clipPath) : nullptr;
    if (clip)
        clip->SetBitmapInfo(CIndividualJacketLoader::GetInstance().GetJacket(musicId, chart, size)->GetBitmapInfo());
}

bool IsTouchState(const CTouchManager& button, CTouchManager::State state) {
    return button.GetState() == state;
}

}  // namespace

// The base class is constructed first, so GetLayer can be asked here. The layer may still be null,
// which is why each direct use of it is guarded. Texts and buttons are made once for each card and
// then refilled.
CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::CSubMonitorMusicSearchPageImpl()
    : CLayerComponent(SubMonitorPackage::kPages, "page_music_search", kPagePriority) {
    m_keyboard.Initialize(kKeyboardPriority);
    QZ2D::CLayerBase* layer = GetLayer();
    const std::optional<QZ2D::Rect> mask = GetMaskRect();
    const auto listText = [&](const std::string& clip, bool fit, float offsetY) {
        auto text =
            MakeSubScreenText(layer, clip, kPagePriority, fit, TextAlign::kLeft | TextAlign::kMiddle, 0, offsetY);
        // The rectangle is read once here and kept by every list text, so that rows sliding past
        // the edge are cut. With no mask clip an empty rectangle is set.
        text->SetClipRect(mask.value_or(QZ2D::Rect{}));
        return text;
    };
    for (int card = 0; card < kCardCount; ++card) {
        const std::string path = std::string(kList) + "/" + CardClip(card);
        m_cardTexts[card].title = listText(path + "/title_usr", true, 0);
        m_cardTexts[card].artist = listText(path + "/artist_usr", true, 0);
        for (int row = 0; row < kLevelRows; ++row) {
            m_cardTexts[card].levels[row] = listText(path + "/" + LevelClip(row) + "/num_usr", false, kLevelOffsetY);
            m_cardTexts[card].levels[row]->SetAlign(TextAlign::kCenter | TextAlign::kMiddle);
            GraphicUtility::SetClipSymbol(layer, path + "/" + LevelClip(row), SubMonitorPackage::kLevelPlates,
                                          "level_small");
        }
        // No label functions are given, because PickCards sets each card's label itself from the
        // selected row.
        m_buttons[card] = std::make_unique<CMCTouchButton>(layer, path, CMCTouchButton::Functions{});
    }
    m_buttons[kListButton] = std::make_unique<CMCTouchButton>(layer, kList, CMCTouchButton::Functions{});
    const auto infoText = [&](const char* child) {
        return MakeSubScreenText(layer, std::string(kInfo) + "/" + child, kPagePriority, true,
                                 TextAlign::kLeft | TextAlign::kMiddle, 0, -2);
    };
    m_infoTitle = infoText("title_usr");
    m_infoArtist = infoText("artist_usr");
    m_infoEffector = infoText("effector_usr");
    m_infoIllustrator = infoText("illustrator_usr");
    for (int row = 0; row < kLevelRows; ++row) {
        const std::string rowPath = std::string(kInfo) + "/" + LevelClip(row);
        m_infoLevels[row] = infoText((LevelClip(row) + "/num_usr").c_str());
        m_infoLevels[row]->SetAlign(TextAlign::kCenter | TextAlign::kMiddle);
        GraphicUtility::SetClipSymbol(layer, rowPath, SubMonitorPackage::kLevelPlates, "level_small");
        if (layer)
            layer->SetClipVisible(rowPath + "/level_usr", false);
    }
}

CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::~CSubMonitorMusicSearchPageImpl() = default;

// Screen position and size of the list's window, cut to whole pixels. Without the clip there is no
// value, and PickCards then accepts no tap.
std::optional<QZ2D::Rect> CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::GetMaskRect() const {
    const QZ2D::CLayerBase* layer = GetLayer();
    const QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(kMask) : nullptr;
    if (!clip)
        return std::nullopt;
    const QZ2D::Bounds box = clip->GetScreenBounds();
    return QZ2D::Rect{static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.Width()),
                      static_cast<int>(box.Height())};
}

// Redraws from the hits already held and does not search again. After a change of scope, the
// charts on the cards follow here, but which musics are listed changes only with the next
// RunSearch.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::Refresh() {
    RefreshMusicInfo();
    RefreshList();
}

// Empties the word and the keyboard's input only; m_results and the filled cards stay until the
// next search.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::Clear() {
    m_searchText.clear();
    m_keyboard.ClearInput();
}

// Searches with whatever the keyboard still holds, so the list is built anew from its top.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::ReopenKeyboard() {
    m_keyboard.Open();
    RunSearch();
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::PlayIn() {
    PlayInLabels(
        "in", "in_end", [this] { OnShowStart(); }, [this] { m_buttons[kListButton]->SetEnabled(true); });
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::OnShowStart() {
    if (QZ2D::CLayerBase* layer = GetLayer())
        layer->SetClipFrame(kList, 0, false);
    // All buttons go off before RunSearch, whose RefreshList switches the filled cards on again.
    // In the other order the cards would stay dead. The list button waits for the end of the
    // animation, so no drag scrolls before then.
    for (const auto& button : m_buttons)
        button->SetEnabled(false);
    m_keyboard.Open();
    // The old pick must be forgotten before RunSearch, which refills the panel from
    // m_pickedMusicId and would bring the former music back.
    ResetMusicInfo();
    RunSearch();
    PlaySubMonitorSound(Sound::Bank::Decide, kShownSound);
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::OnShowEnd() {
    // The cards take touches as the list fills them.
    m_buttons[kListButton]->SetEnabled(true);
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::PlayOut() {
    PlayOutLabels("out", "out_end", [this] { OnHideStart(); });
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::OnHideStart() {
    m_keyboard.RequestClose();
    PlaySubMonitorSound(Sound::Bank::Decide, kHiddenSound);
}

// The keyboard's Close hides it at once but leaves its state machine to run out in later updates,
// so Update must still be called afterwards.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::HideImmediately() {
    m_keyboard.Close();
    CLayerComponent::HideImmediately();
}

bool CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::IsHidden() const {
    return CLayerComponent::IsHidden() && m_keyboard.IsIdle();
}

// Takes the word from the keyboard, replaces the hits and starts again from the top. The position
// is zeroed before RefreshList, since that reads m_topRow; an old value could point past a shorter
// result.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::RunSearch() {
    m_searchText = m_keyboard.GetInput().Join();
    m_results = SearchMusic(m_searchText, m_scope);
    m_keyboard.SetHitCount(static_cast<int>(m_results.size()));
    UpdateScrollBar();
    m_scrollPosition = m_topRow = m_scrollSpeed = 0;
    m_speedHistory.clear();
    RefreshMusicInfo();
    RefreshList();
    // The selected row counted within the old hits and would mark an unrelated card now. The
    // picked id is kept, so the panel goes on showing the music.
    m_selectedRow = -1;
}

// Packs the shown charts into the rows from the top without gaps: if only charts 0, 1 and 3 are
// shown, they take rows 0 to 2 and row 3 is emptied. Charts beyond the last row are dropped. The
// cards and the information panel both use it.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::FillLevels(
    const MusicInfoEntry& music, const std::string& rowsPath,
    std::array<std::unique_ptr<CULKazariFontMcOff>, kLevelRows>& texts) {
    QZ2D::CLayerBase* layer = GetLayer();
    std::vector<int> charts;
    for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
        if (IsChartShown(music, chart, m_scope))
            charts.push_back(chart);
    }
    for (int row = 0; row < kLevelRows; ++row) {
        const std::string plate = rowsPath + "/" + LevelClip(row) + "/level_usr";
        QZ2D::CMovieClip* clip = layer ? layer->GetMovieClip(plate) : nullptr;
        if (row >= static_cast<int>(charts.size())) {
            texts[row]->SetText("");
            if (clip)
                clip->SetVisible(false);
            continue;
        }
        const int chart = charts[row];
        const int level = gamedata::GetChartLevel(music, chart);
        // Levels are stored from 0 and shown from 1, so 9 is printed as "10". A value that is no
        // chart level is printed as "00".
        texts[row]->SetTextF("[f:11][sz:22]%02d", gamedata::IsChartLevel(level) ? level + 1 : 0);
        // The panel's level texts were made with another offset than the cards'; setting it here
        // gives both the same one.
        texts[row]->SetOffset(0, kLevelOffsetY);
        if (clip) {
            clip->SetVisible(true);
            clip->SetTextureByName(GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(music, chart)));
        }
    }
}

// Puts row m_topRow + card on each card. With 3 hits from the top, cards 0 to 2 are filled and the
// other four emptied; the same happens to a hit whose music is not found.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::RefreshList() {
    QZ2D::CLayerBase* layer = GetLayer();
    for (int card = 0; card < kCardCount; ++card) {
        const int row = m_topRow + card;
        const std::string path = std::string(kList) + "/" + CardClip(card);
        CardTexts& texts = m_cardTexts[card];
        const MusicInfoEntry* music = row < static_cast<int>(m_results.size()) ? Find(m_results[row].musicId) : nullptr;
        if (!music) {
            if (layer)
                layer->SetClipVisible(path, false);
            // Draw draws the texts in calls of their own, so they are emptied along with hiding
            // the clip.
            texts.title->SetText("");
            texts.artist->SetText("");
            for (const auto& level : texts.levels)
                level->SetText("");
            // m_cardMusicIds keeps its old id for an emptied card; with the button off, that id is
            // not to be picked.
            m_buttons[card]->SetEnabled(false);
            continue;
        }
        if (layer)
            layer->SetClipVisible(path, true);
        const int chart = FindShownDifficulty(*music, gamedata::kChartNovice, m_scope);
        m_cardMusicIds[card] = static_cast<std::uint32_t>(music->id);
        texts.title->SetText("[f:12][sz:36]" + GetChartTitle(*music, chart, true));
        texts.artist->SetText("[f:12][sz:22]" + GetChartArtist(*music, chart));
        SetJacket(layer, path + "/jacket_usr", music->id, chart, assets::JacketSize::Small);
        FillLevels(*music, path, texts.levels);
        m_buttons[card]->SetEnabled(true);
    }
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::RefreshMusicInfo() {
    const MusicInfoEntry* music = Find(m_pickedMusicId);
    // Leaves the panel as it is when the picked music is not found or not listed in the present
    // scope, rather than blanking it. Blanking is left to ResetMusicInfo.
    if (!music || !IsMusicListed(*music, m_scope))
        return;
    const int chart = FindShownDifficulty(*music, gamedata::kChartNovice, m_scope);
    m_infoTitle->SetText("[f:12][sz:36]" + GetChartTitle(*music, chart, true));
    m_infoArtist->SetText("[f:12][sz:22]" + GetChartArtist(*music, chart));
    m_infoEffector->SetText("[f:12][sz:22]" +
                            (gamedata::IsChartSlot(chart) ? music->effected_by[chart] : std::string()));
    m_infoIllustrator->SetText("[f:12][sz:22]" + GetChartIllustrator(*music, chart));
    SetJacket(GetLayer(), std::string(kInfo) + "/jacket_usr", music->id, chart, assets::JacketSize::Normal);
    FillLevels(*music, kInfo, m_infoLevels);
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::ResetMusicInfo() {
    m_selectedRow = -1;
    m_pickedMusicId = 0;
    QZ2D::CLayerBase* layer = GetLayer();
    SetJacket(layer, std::string(kInfo) + "/jacket_usr", 0, 0, assets::JacketSize::Normal);
    for (int row = 0; row < kLevelRows; ++row) {
        if (layer)
            layer->SetClipVisible(std::string(kInfo) + "/" + LevelClip(row) + "/level_usr", false);
        m_infoLevels[row]->SetText("");
    }
    for (CULKazariFontMcOff* text :
         {m_infoTitle.get(), m_infoArtist.get(), m_infoEffector.get(), m_infoIllustrator.get()})
        text->SetText("");
}

// The frame labelled "max" tells how many frames of the list clip make up one card's height. It is
// the unit between m_scrollPosition and rows, and 0 when there is no clip.
int CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::GetCardStep() const {
    const QZ2D::CLayerBase* layer = GetLayer();
    const QZ2D::CMovieClip* list = layer ? layer->GetMovieClip(kList) : nullptr;
    return list ? static_cast<int>(list->GetLabelFrame("max")) : 0;
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::UpdateScrollBar() {
    QZ2D::CLayerBase* layer = GetLayer();
    if (!layer)
        return;
    const int results = static_cast<int>(m_results.size());
    const bool scrolls = results > kVisibleCards;
    layer->SetClipVisible(kScrollBar, scrolls);
    QZ2D::CMovieClip* tab = scrolls ? layer->GetMovieClip(kScrollTab) : nullptr;
    if (!tab)
        return;
    // The tab shrinks as the hits grow: 60 hits give 50, and 200 would give 15 but are held at 20.
    // The division is sound because a scrolling list has at least six hits. Frame 0 of the tab is
    // the least size, so size 50 is frame 30.
    m_scrollTabSize = std::max(kTabScale / results, kLeastTab);
    const auto frame = std::min<std::uint32_t>(static_cast<std::uint32_t>(std::max(m_scrollTabSize - kLeastTab, 0)),
                                               tab->GetFrameCount());
    tab->SetFrame(frame, false, false);
}

// Works out this frame's speed from the list button, moves the position by it and sets the frames
// of list and bar. The position counts list frames: with a step of 100, position 250 means row 2
// on the first card and the list at frame 50.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::UpdateScroll() {
    QZ2D::CLayerBase* layer = GetLayer();
    QZ2D::CMovieClip* list = layer ? layer->GetMovieClip(kList) : nullptr;
    QZ2D::CMovieClip* bar = layer ? layer->GetMovieClip(kScrollBar) : nullptr;
    const int step = GetCardStep();
    // Without a card step the list cannot be scrolled, and would divide by it.
    if (!list || !bar || step <= 0)
        return;
    const int results = static_cast<int>(m_results.size());
    if (results > kVisibleCards) {
        const CMCTouchButton& drag = *m_buttons[kListButton];
        const CTouchManager::State state = drag.GetState();
        const bool held = state == CTouchManager::State::HeldInside || state == CTouchManager::State::HeldOutside;
        // A new touch stops a list that is still running and forgets the speeds of the drag
        // before.
        if (state == CTouchManager::State::Touched) {
            m_speedHistory.clear();
            m_scrollSpeed = 0;
        } else if (held && drag.GetHeldTouch()) {
            const ui::TouchPtr& touch = drag.GetHeldTouch();
            // A falling Y gives a positive speed, which moves towards later hits. While the finger
            // is held, the list follows it one to one.
            m_scrollSpeed = -touch->GetDeltaY();
            if (std::abs(touch->GetY() - touch->GetStartY()) > kDragBeforeScroll) {
                // Resetting the cards makes letting go after a long drag end the scroll without
                // picking the card below.
                for (int card = 0; card < kCardCount; ++card)
                    m_buttons[card]->Reset();
            }
        } else if (state >= CTouchManager::State::ReleasedInside && !m_speedHistory.empty()) {
            // The last frame before release is often slow, so the fastest recent speed in the same
            // direction is taken. With 4, 12, 20, 15 and 8 in the history, 20 is chosen and flung
            // as 26. A last speed of 0 counts as forward.
            const auto [low, high] = std::ranges::minmax_element(m_speedHistory);
            const int v = m_scrollSpeed < 0 ? *low : *high;
            const double flung = std::pow(static_cast<double>(std::abs(v)), static_cast<double>(kFlingExponent));
            m_scrollSpeed = (v < 0 ? -1 : 1) * static_cast<int>(flung);
        }
        // Slows the list by one each frame until it reaches exactly 0. It already applies in the
        // frame of release, so a fling of 26 starts by moving 25.
        if (!held && m_scrollSpeed != 0)
            m_scrollSpeed += m_scrollSpeed > 0 ? -1 : 1;
        m_speedHistory.push_back(m_scrollSpeed);
        if (static_cast<int>(m_speedHistory.size()) > kSpeedHistory)
            m_speedHistory.pop_front();
        // At the end the last five hits fill the window: 12 hits with a step of 100 stop at 700.
        // Both factors are above 0 here, so the division by it below is sound.
        const int limit = (results - kVisibleCards) * step;
        const int position = std::clamp(m_scrollPosition + m_scrollSpeed, 0, limit);
        if (position != m_scrollPosition) {
            m_scrollPosition = position;
            m_topRow = position / step;
            RefreshList();
        }
        const int barEnd = static_cast<int>(bar->GetLabelFrame("max"));
        const double share = m_scrollPosition <= 0 ? 0.0 : static_cast<double>(m_scrollPosition) / limit;
        // A tab longer than the bar has no way to go.
        const int travel = std::max(barEnd - m_scrollTabSize + kLeastTab, 0);
        // A longer tab leaves less way: if the bar's last frame is 300 and the tab 50, the travel
        // is 270, and halfway down the list the bar stands at frame 135.
        bar->SetFrame(static_cast<std::uint32_t>(travel * share), false, false);
    }
    // Runs for short lists as well; their position stays 0 since the last search, which puts the
    // list back to its first frame.
    list->SetFrame(static_cast<std::uint32_t>(m_scrollPosition % step), false, false);
}

// Looks for a tap on each card and marks the selected one. The touch must also lie within the
// mask, because cards reach past the visible window while the list is scrolled.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::PickCards() {
    const std::optional<QZ2D::Rect> mask = GetMaskRect();
    for (int card = 0; card < kCardCount; ++card) {
        CMCTouchButton& button = *m_buttons[card];
        const ui::TouchPtr& touch = button.GetHeldTouch();
        // Only the frame that saw the tap picks: the states of a frame without touch updates are old.
        const bool tapped = m_buttonsUpdated && IsTouchState(button, CTouchManager::State::ReleasedInside) && touch &&
                            mask && touch->GetX() >= mask->x && touch->GetX() <= mask->x + mask->width &&
                            touch->GetY() >= mask->y && touch->GetY() <= mask->y + mask->height;
        if (tapped) {
            // Keeps the row, not the card, so the mark moves with its music: row 5 is card 2 while
            // the top row is 3, and card 1 once it is 4.
            m_selectedRow = m_topRow + card;
            m_pickedMusicId = m_cardMusicIds[card];
            RefreshMusicInfo();
            m_picked = true;
            PlaySubMonitorSound(Sound::Bank::Short, kPickSound);
        }
        // Set for each card in every shown frame, since scrolling gives a card another row. A
        // selected row of -1 matches none.
        button.PlayLabel(m_topRow + card == m_selectedRow ? "touch" : "release");
    }
}

// The order matters: the keyboard runs first, as it decides whether the page's buttons may see the
// touch and whether to search; scrolling follows the search, and picking uses the rows that
// scrolling has settled.
void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::Update() {
    RunTransitions();
    m_keyboard.Update();
    m_buttonsUpdated = !m_keyboard.IsTouchOnKeyboard();
    // While a touch is on the keyboard the page's buttons are not updated, so typing cannot press
    // the cards beneath it.
    if (m_buttonsUpdated) {
        for (const auto& button : m_buttons)
            button->Update();
    }
    // The pick is reported until the next Update only, so a caller has to ask in every frame.
    m_picked = false;
    if (IsShown()) {
        if (m_keyboard.IsInputChanged())
            RunSearch();
        UpdateScroll();
        PickCards();
    }
    // The texts come last, after the steps above may have given them new contents.
    for (CULKazariFontMcOff* text :
         {m_infoTitle.get(), m_infoArtist.get(), m_infoEffector.get(), m_infoIllustrator.get()})
        text->Update();
    for (const auto& level : m_infoLevels)
        level->Update();
    for (CardTexts& texts : m_cardTexts) {
        texts.title->Update();
        texts.artist->Update();
        for (const auto& level : texts.levels)
            level->Update();
    }
}

void CSubMonitorProcess::CSubMonitorMusicSearchPageImpl::Draw() {
    // Drawn before the check of the page's own layer, as the keyboard has its own closing
    // animation and may still be visible.
    m_keyboard.Draw();
    if (!GetLayer() || !GetLayer()->IsShown())
        return;
    for (CULKazariFontMcOff* text :
         {m_infoTitle.get(), m_infoArtist.get(), m_infoEffector.get(), m_infoIllustrator.get()})
        text->Draw();
    for (const auto& level : m_infoLevels)
        level->Draw();
    for (CardTexts& texts : m_cardTexts) {
        texts.title->Draw();
        texts.artist->Draw();
        for (const auto& level : texts.levels)
            level->Draw();
    }
}
