/*
 * Shows the player's new maps, charts, cards, achievements and characters one page at a time in an
 * animated window. Requests wait in a queue; Open starts a state machine that builds a page, plays
 * it in, waits for Start or a timeout, plays it out and takes the next request until the queue is
 * empty. The page builders share one layer and collect their textures, texts and sound cues in
 * members that ClearPage empties before the next page. Update has to run each frame to advance the
 * states, and Draw draws the collected texts.
 */
#include "scene/events/adventure/unlock_window.h"

#include <algorithm>

#include "assets/pictures/appeal_card_textures.h"
#include "assets/pictures/jacket_loader.h"
#include "assets/sound/crew_sounds.h"
#include "assets/sound/sound_control.h"
#include "gamedata/catalog/achievements.h"
#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "gamedata/rules/level_display.h"
#include "gamedata/text/localized_text.h"
#include "io/input.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/packages/package_loading.h"

namespace PawletAdventure {

namespace {

constexpr int kWindowPackage = 390;
constexpr int kLevelPackage = 179;
constexpr std::string_view kWindowSymbol = "win_pawadv_reward";
constexpr unsigned kDrawGroup = 2;

constexpr std::string_view kInfoClip = "info_usr";
constexpr std::string_view kContentClip = "info_usr/content_usr";
constexpr std::string_view kTitleClip = "info_usr/text_title_usr";
constexpr std::string_view kCharacterClip = "info_usr/chara_anime_usr/chara_usr";
constexpr std::string_view kMapPictureFolder = "/data/graphics/pawadv_map/";
constexpr char kCharacterIconFile[] = "/data/graphics/pawadv_chara/icon/icon_%04d.png";

constexpr int kOpenSystemSound = 72;
constexpr int kOpenSound = 2;
constexpr int kCueSound = 3;
constexpr int kCloseSound = 4;
constexpr int kOpenVoice = 2;
constexpr int kAdventureCrew = 84;

/// A level this high is not a chart of the music.
constexpr int kLevelLimit = 20;
constexpr int kAppealCardFallback = 5001;
constexpr int kGoldTrophy = 2;
constexpr std::uint32_t kChartBits = 0x1f;

void PlayAdventureSound(int index) {
    CtrlSound::Play(Sound::Bank::Adventure, index);
}

// Picks the layout made for a number of pictures: "map" with 2 files gives "map_02". Any other
// stem uses the character row, and a count of 0 is raised to 1 so the index cannot go below the
// array. The strings are static, so the returned view stays valid.
std::string_view CountedSymbol(std::string_view stem, std::size_t count) {
    static const std::string names[2][kPageItems] = {{"map_01", "map_02", "map_03"},
                                                     {"chara_01", "chara_02", "chara_03"}};
    const int row = stem == "map" ? 0 : 1;
    return names[row][std::clamp<std::size_t>(count, 1, kPageItems) - 1];
}

}  // namespace

// Skips packages that are already loaded, so calling it repeatedly does no extra loading; the
// constructor relies on this when the packages were loaded ahead.
void PawletAdventureUnlockWindow::LoadPackages() {
    for (const int package : {kWindowPackage, kLevelPackage}) {
        if (!FindIfsFileData(package))
            GraphicUtility::LoadIfs(package);
    }
}

// Without the package m_layer stays null. The window then still accepts requests, but
// StateFuncShowNext returns to idle instead of building a page.
PawletAdventureUnlockWindow::PawletAdventureUnlockWindow(QZ2D::Priority priority) : m_priority(priority) {
    LoadPackages();
    if (const QZ2D::CFileData* package = FindIfsFileData(kWindowPackage)) {
        m_layer.reset(
            GraphicUtility::CreateLayer(package, kWindowSymbol, priority, GraphicUtility::kCreateDefault, false));
    }
    if (m_layer) {
        m_layer->SetPlayRate(0);
        m_layer->SetVisible(false);
        m_layer->SetDrawFlagsB(kDrawGroup);
    }
    m_runner.Start(this, &PawletAdventureUnlockWindow::StateFuncIdle);
}

// The texts and the character were set up on m_layer, so they are released before it.
PawletAdventureUnlockWindow::~PawletAdventureUnlockWindow() {
    ClearPage();
    m_character.reset();
    m_layer.reset();
}

// Queues without opening. A request added while a page is up is still shown, because the queue is
// read again after each page closes.
void PawletAdventureUnlockWindow::PushRequest(PawAdvUnlockRequest request) {
    m_queue.push_back(std::move(request));
}

// One reward can become several pages, or none: a music reward without chart bits and the kinds
// not listed here queue nothing.
void PawletAdventureUnlockWindow::AddReward(const RewardItem& reward) {
    switch (reward.kind) {
        case gamedata::ItemType::Music: {
            // Charts with a title of their own are kept apart from the ordinary ones, because a
            // page has a single title, artist and jacket, which ShowTrack takes from its last
            // chart.
            std::vector<int> ordinary;
            std::vector<int> ownNamed;
            for (int chart = 0; chart < gamedata::kChartCount; ++chart) {
                // Each of the low bits of param stands for the chart of that index: 0x13 is binary
                // 10011 and selects charts 0, 1 and 4.
                if ((reward.param & kChartBits) >> chart & 1u)
                    (gamedata::FindSpecialChart(reward.id, chart) ? ownNamed : ordinary).push_back(chart);
            }
            for (const std::vector<int>* charts : {&ordinary, &ownNamed}) {
                // Cuts the list into pages of at most kTrackPageRows charts; the last page takes
                // the remainder, and an empty list gives no page.
                for (std::size_t first = 0; first < charts->size(); first += kTrackPageRows) {
                    TrackPage page{reward.id, {}};
                    const std::size_t last = std::min(charts->size(), first + kTrackPageRows);
                    page.charts.insert(charts->begin() + static_cast<std::ptrdiff_t>(first),
                                       charts->begin() + static_cast<std::ptrdiff_t>(last));
                    PushRequest(page);
                }
            }
            break;
        }
        case gamedata::ItemType::AppealCard: PushRequest(AppealCardPage{static_cast<std::uint16_t>(reward.id)}); break;
        case gamedata::ItemType::Achievement: PushRequest(AchievementPage{reward.id}); break;
        default: break;
    }
}

// Has an effect only when idle, so a second call cannot cut off the page on display.
void PawletAdventureUnlockWindow::Open() {
    if (IsIdle())
        m_runner.ChangeState(&PawletAdventureUnlockWindow::StateFuncShowNext);
}

// The states run first, so a page built in this call has its cues checked and its texts placed
// before it is drawn.
void PawletAdventureUnlockWindow::Update() {
    m_runner.Update();
    PlayCues();
    for (const auto& text : m_texts)
        text->UpdateFromClip();
}

void PawletAdventureUnlockWindow::Draw() {
    for (const auto& text : m_texts)
        text->Draw();
}

void PawletAdventureUnlockWindow::PlayCues() {
    if (m_cueClip.empty() || m_cueFrames.empty() || !m_layer)
        return;
    const QZ2D::CMovieClip* clip = m_layer->GetMovieClip(m_cueClip);
    // Compares with "at or past" rather than equality, so a cue whose frame was skipped still
    // sounds. One cue is played per call, and any others already due follow on later updates.
    if (clip && *m_cueFrames.begin() <= clip->GetCurrentFrame()) {
        PlayAdventureSound(kCueSound);
        m_cueFrames.erase(m_cueFrames.begin());
    }
}

// The first frame in the state builds the page and starts the animation; the later ones just wait
// for "in_end". A null layer leaves for idle on that first frame, before the later branch could
// use it.
void PawletAdventureUnlockWindow::StateFuncShowNext() {
    if (!m_runner.IsFirstFrameOfState()) {
        if (m_layer->IsPastLabel("in_end"))
            m_runner.ChangeState(&PawletAdventureUnlockWindow::StateFuncWait);
        return;
    }
    if (m_queue.empty() || !m_layer) {
        m_runner.ChangeState(&PawletAdventureUnlockWindow::StateFuncIdle);
        return;
    }
    ClearPage();
    // The request leaves the queue before it is built, so one that cannot be shown is dropped
    // rather than tried again.
    const PawAdvUnlockRequest request = std::move(m_queue.front());
    m_queue.pop_front();
    if (!BuildPage(request)) {
        // Enters the same state afresh, so the next request is built on a new first frame; this
        // ends at the latest when the queue is empty.
        m_runner.ChangeState(&PawletAdventureUnlockWindow::StateFuncShowNext);
        return;
    }
    m_character = std::make_unique<PawletAdventureCharacter>(m_layer.get(), kCharacterClip);
    m_character->PlayAnimation(CharacterAnimation::Move);
    m_layer->SetPlayRate(1.0f);
    m_layer->SetVisible(true);
    // After an earlier page the layer stands past "out_end", so it must go back to "in", or the
    // wait for "in_end" would be over at once.
    m_layer->SetFrameLabel("in", false, true);
    CtrlSound::Play(Sound::Bank::System, kOpenSystemSound);
    PlayAdventureSound(kOpenSound);
    PlaySpecialCrewSound(kOpenVoice, kAdventureCrew);
}

// Start counts only after kStartGuardMs, so a press carried over from before does not dismiss the
// page unseen. Without a press the page closes once kAutoCloseMs is reached.
void PawletAdventureUnlockWindow::StateFuncWait() {
    const std::uint32_t ms = m_runner.GetMsInState();
    const bool start = ms > kStartGuardMs && IOUtility::IsTriggered(IOUtility::Switch::Start);
    if (!start && ms < kAutoCloseMs)
        return;
    // If the animation has already run into "out", neither the closing sound nor the jump is
    // repeated.
    if (!m_layer->IsPastLabel("out")) {
        PlayAdventureSound(kCloseSound);
        m_layer->SetFrameLabel("out", false, true);
    }
    m_runner.ChangeState(&PawletAdventureUnlockWindow::StateFuncClose);
}

void PawletAdventureUnlockWindow::StateFuncClose() {
    // Goes on to the next request instead of straight to idle; StateFuncShowNext decides whether
    // any are left.
    if (m_layer->IsPastLabel("out_end"))
        m_runner.ChangeState(&PawletAdventureUnlockWindow::StateFuncShowNext);
}

// Everything a page builder appends to has to be emptied here, or the texts and cues of one page
// would carry over into the next.
void PawletAdventureUnlockWindow::ClearPage() {
    m_textures.clear();
    m_texts.clear();
    m_cueClip.clear();
    m_cueFrames.clear();
}

// The type held by the request selects the builder at compile time. False means that the page
// cannot be shown, and the caller then skips it. A new request type needs a branch here, otherwise
// the last one drops it without notice.
bool PawletAdventureUnlockWindow::BuildPage(const PawAdvUnlockRequest& request) {
    return std::visit(
        [this](const auto& page) {
            using Page = std::decay_t<decltype(page)>;
            if constexpr (std::is_same_v<Page, MapsPage>)
                return ShowMaps(page);
            else if constexpr (std::is_same_v<Page, TrackPage>)
                return ShowTrack(page);
            else if constexpr (std::is_same_v<Page, AppealCardPage>)
                return ShowAppealCard(page);
            else if constexpr (std::is_same_v<Page, AchievementPage>)
                return ShowAchievement(page);
            else if constexpr (std::is_same_v<Page, CharactersPage>)
                return ShowCharacters(page);
            else
                return false;
        },
        request);
}

// The texts are held through pointers, so the returned reference stays valid while more are added,
// until ClearPage.
CULKazariFontMcOff& PawletAdventureUnlockWindow::AddText(std::string_view clip) {
    auto text = std::make_unique<CULKazariFontMcOff>();
    text->SetupOnClip(m_layer.get(), clip, m_priority);
    m_texts.push_back(std::move(text));
    return *m_texts.back();
}

// The title clip lies inside the info clip, so the builders choose the info symbol before calling
// this.
void PawletAdventureUnlockWindow::SetTitle(int textId) {
    CULKazariFontMcOff& title = AddText(kTitleClip);
    title.SetOffset(0, -2.0f);
    title.SetFitWidth(false);
    title.SetText(GetLocalizedText(static_cast<gamedata::TextId>(textId)));
}

// Called last by each builder, once the symbols are in place: it rewinds the info clip, starts its
// "in" animation and reads the cue labels of the chosen clip.
void PawletAdventureUnlockWindow::FinishPage(std::string_view cueClip) {
    m_layer->SetClipFrame(kInfoClip, 0, false);
    if (QZ2D::CMovieClip* info = m_layer->GetMovieClip(kInfoClip))
        info->SetFrameLabel("in", false, true);
    m_cueClip = cueClip;
    if (const QZ2D::CMovieClip* clip = m_layer->GetMovieClip(m_cueClip)) {
        // Collects the frames of "s1", "s2" and so on up to the first missing number: with "s1",
        // "s2" and "s4" present, just the first two become cues.
        for (int cue = 1;; ++cue) {
            const std::string label = FormatString("s%d", cue);
            if (!clip->HasLabel(label))
                break;
            m_cueFrames.insert(clip->GetLabelFrame(label));
        }
    }
}

// Sets the info symbol first, then the content symbol inside it, then the pictures inside that.
// Both the layout and the number of textures follow from the size of files.
void PawletAdventureUnlockWindow::ShowPictures(std::string_view info, std::string_view item,
                                               const std::vector<std::string>& files) {
    GraphicUtility::SetClipSymbol(m_layer.get(), kInfoClip, kWindowPackage, info);
    GraphicUtility::SetClipSymbol(m_layer.get(), kContentClip, kWindowPackage, CountedSymbol(item, files.size()));
    for (std::size_t k = 0; k < files.size(); ++k) {
        // Kept in m_textures so that the texture lives as long as the page; the layer is handed
        // just its bitmap info.
        m_textures.push_back(MakeVemTextureFromImage(files[k]));
        // The clips count from 1, so the first map goes to
        // "info_usr/content_usr/map_01_usr/image_usr". As %s reads up to a terminating zero, item
        // must come from a literal or another terminated string.
        m_layer->SetTextureOfClips(
            FormatString("%s/%s_%02d_usr/image_usr", kContentClip.data(), item.data(), static_cast<int>(k + 1)),
            m_textures.back()->GetBitmapInfo());
    }
}

bool PawletAdventureUnlockWindow::ShowMaps(const MapsPage& page) {
    std::vector<std::string> files;
    // Ids beyond kPageItems are left out, not moved to another page, so whoever fills the request
    // has to split longer lists.
    for (std::size_t k = 0; k < std::min<std::size_t>(page.mapIds.size(), kPageItems); ++k)
        files.push_back(std::string(kMapPictureFolder) + GetStageTextureName(page.mapIds[k]) + ".png");
    ShowPictures("info_map", "map", files);
    SetTitle(static_cast<int>(gamedata::TextId::AdventureNewMap));
    FinishPage(kContentClip);
    return true;
}

bool PawletAdventureUnlockWindow::ShowCharacters(const CharactersPage& page) {
    std::vector<std::string> files;
    for (std::size_t k = 0; k < std::min<std::size_t>(page.characterIds.size(), kPageItems); ++k)
        files.push_back(FormatString(kCharacterIconFile, page.characterIds[k]));
    ShowPictures("info_chara", "chara", files);
    SetTitle(static_cast<int>(gamedata::TextId::AdventureCharacter));
    FinishPage(kContentClip);
    return true;
}

// All checks come before the first change to the layer, so a page that is turned down leaves the
// clips as they were.
bool PawletAdventureUnlockWindow::ShowTrack(const TrackPage& page) {
    const MusicInfoEntry* music = FindMusic(page.musicId);
    if (!music)
        return false;
    std::vector<int> rows;
    for (const int chart : page.charts) {
        // Keeps the charts that the music really has: a level below 0 or from kLevelLimit upwards
        // is passed over, and a page left with no rows is not shown.
        if (chart < gamedata::kChartCount && music->level[chart] >= 0 && music->level[chart] < kLevelLimit)
            rows.push_back(chart);
    }
    if (rows.empty())
        return false;
    GraphicUtility::SetClipSymbol(m_layer.get(), kInfoClip, kWindowPackage, "info_track");
    // Hides every row first, since the loop below reveals just the ones in use.
    for (int row = 1; row <= kTrackPageRows; ++row)
        m_layer->SetClipVisible(FormatString("info_usr/diff_%02d_usr", row), false);
    for (std::size_t k = 0; k < rows.size() && k < kTrackPageRows; ++k) {
        const int chart = rows[k];
        const std::string row = FormatString("info_usr/diff_%02d_usr", static_cast<int>(k + 1));
        GraphicUtility::SetClipSymbol(m_layer.get(), row, kLevelPackage, "level_small");
        m_layer->SetClipVisible(row, true);
        m_layer->SetClipTexture(row + "/level_usr",
                                GetDifficultyFrameLabel(LevelDisplayStyle::Small, GetDifficultyType(*music, chart)));
        CULKazariFontMcOff& level = AddText(row + "/num_usr");
        level.SetOffset(0, -3.0f);
        // Levels are stored one lower than they are displayed: a stored 17 reads "18".
        level.SetTextF("[f:11][sz:24]%02d", music->level[chart] + 1);
    }
    // The last listed chart speaks for the page: its own title, artist and jacket are used if it
    // has them, otherwise those of the music.
    const int last = rows.back();
    const gamedata::SpecialChart* own = gamedata::FindSpecialChart(page.musicId, last);
    for (const auto& [clip, name] : {std::pair{"info_usr/text_track_usr", own ? own->title : music->display_title},
                                     std::pair{"info_usr/text_artist_usr", own ? own->artist : music->artist_name}}) {
        CULKazariFontMcOff& text = AddText(clip);
        text.SetOffset(0, -1.0f);
        text.SetMarquee(qz2d::Marquee{1.0f, 120.0f, 40, 0});
        text.SetText("[f:12][f:12][c:FFFFFFFF][sz:22][c:FFFFFF]" + std::string(name));
    }
    const qz2d::VemTexturePtr jacket =
        CIndividualJacketLoader::GetInstance().GetJacket(page.musicId, last, assets::JacketSize::Big);
    // A missing jacket does not stop the page; the clip then simply keeps its present picture.
    if (jacket) {
        m_textures.push_back(jacket);
        m_layer->SetTextureOfClips("info_usr/jacket_usr", jacket->GetBitmapInfo());
    }
    SetTitle(static_cast<int>(gamedata::TextId::AdventureNewChart));
    FinishPage(kInfoClip);
    return true;
}

bool PawletAdventureUnlockWindow::ShowAppealCard(const AppealCardPage& page) {
    int cardId = page.cardId;
    // An unknown card is replaced by the fallback, so unlike tracks and achievements this page is
    // never turned down.
    if (!gamedata::GameData<CAppealCardInfoGameData>().FindCard(cardId))
        cardId = kAppealCardFallback;
    GraphicUtility::SetClipSymbol(m_layer.get(), kInfoClip, kWindowPackage, "info_apica");
    const TextureAndBitmapInfo card = GetAppealCardTexture(cardId);
    if (card.texture)
        m_textures.push_back(card.texture);
    m_layer->SetTextureOfClips("info_usr/apica_usr", card.bitmapInfo);
    SetTitle(static_cast<int>(gamedata::TextId::AdventureAppealCard));
    FinishPage(kInfoClip);
    return true;
}

bool PawletAdventureUnlockWindow::ShowAchievement(const AchievementPage& page) {
    const AchievementInfo* achievement = FindAchievementInfo(page.achievementId);
    // The text is required even for a title part, whose displayed word comes from elsewhere.
    if (!achievement || achievement->text.empty())
        return false;
    const bool title = achievement->rewardKind == AchievementInfo::Reward::TitlePart;
    GraphicUtility::SetClipSymbol(m_layer.get(), kInfoClip, kWindowPackage, "info_achievement");
    SetTitle(static_cast<int>(title ? gamedata::TextId::AdventureAppealTitle : gamedata::TextId::AdventureAchievement));
    CULKazariFontMcOff& name = AddText("info_usr/text_achievement_usr");
    name.SetFitWidth(true);
    name.SetOffset(0, -4.0f);
    // A title part shows the word that rewardValue points to; any other achievement shows its own
    // text.
    name.SetText("[sz:26][olc:FFFFFF]" + (title
                                              ? gamedata::GameData<CAkaNameGameData>().GetWord(achievement->rewardValue)
                                              : achievement->text));
    // Every grade other than kGoldTrophy gets the bronze trophy.
    m_layer->SetClipTexture("info_usr/trophy_usr", achievement->grade == kGoldTrophy ? "trophy_gold" : "trophy_bronze");
    FinishPage(kInfoClip);
    return true;
}

}  // namespace PawletAdventure
