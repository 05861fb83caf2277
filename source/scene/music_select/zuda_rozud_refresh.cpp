/*
 * Writes the contents of the course panel and of its rank and announcement windows from the
 * cursor, the difficulty and the rank. Refresh sets the carousel first, then the chosen entry's
 * picture, texts, charts, points and speech, and last notes the entry as a fallback if one of its
 * difficulties is open. FillRankWindow fills the rank window and calls UpdateRankGauge, which can
 * also run alone when just the rank has changed. These methods share m_cursor, m_difficulty and
 * m_texts, so the texts must exist and the cursor must be set before they are called.
 */
#include <algorithm>
#include <array>
#include <string>

#include "assets/pictures/jacket_loader.h"
#include "assets/pictures/music_clips.h"
#include "gamedata/events/zuda_rozud_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/player/player_info.h"
#include "gamedata/progress/zuda_rozud_rules.h"
#include "platform/text/format.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/text/font_ex.h"
#include "scene/music_select/zuda_rozud_list.h"
#include "scene/music_select/zuda_rozud_parts.h"
#include "ui/labels/place_digits.h"

namespace MusicSelectComponent {

namespace {

using namespace ZudaRozudParts;

constexpr char kCursorClip[] = "content_usr/cursor_usr";
constexpr char kCharaInfoClip[] = "content_usr/chara_info_usr";
constexpr char kCharaImageClip[] = "content_usr/chara_info_usr/chara_loop_usr/chara_img_usr";
constexpr char kBarrierClip[] = "content_usr/chara_info_usr/effect_barrier_unknown_usr";
constexpr char kSupportIconClip[] = "content_usr/chara_info_usr/fukidashi_support_usr/icon_support_usr/icon_usr";
constexpr char kTitleEffectClip[] = "content_usr/music_info_usr/music_title_usr/eff_music_title_usr";
constexpr char kHpClip[] = "content_usr/music_info_usr/music_status_usr/status_hp_usr";
constexpr char kGaugeClip[] = "content_usr/music_info_usr/music_status_usr/gauge_hp_usr";
constexpr char kRankJacketClip[] = "hexa_rank_sel_usr/jk_usr";
constexpr char kRankLevelClip[] = "hexa_rank_sel_usr/diff_usr";
constexpr char kRankHpClip[] = "target_status_usr/status_hp_usr";
constexpr char kRankGaugeClip[] = "target_status_usr/gauge_hp_usr";
constexpr char kMusicGetClip[] = "music_get_number_usr";
// Replaces an entry's own icon, in the carousel and in the announcement alike, when its music is
// not found or has a masked jacket.
constexpr char kDummyIcon[] = "0000_dummy_icon";
constexpr char kUnknownText[] = "???";
constexpr char kQuestionLevel[] = "h_diff_num_ques";

// Bubble clips count from 1, so this covers fukidashi_1_usr to fukidashi_9_usr. ShowSpeech hides
// just this range; a layout with a tenth bubble needs a higher count, or that bubble stays visible
// when the entry changes.
constexpr int kBubbleClipCount = 9;
constexpr char kHpDigits[] = "num_hp_";
constexpr char kQuestionHp[] = "num_hp_ques";
/// The layout packages from which the panel takes swapped symbols; later packages have none of them.
constexpr int kLastSymbolPackage = 405;
// The highest number put into a music_get_number symbol name; a longer list uses the same symbol
// as a list of three.
constexpr int kMaxAnnouncedCount = 3;
/// The rank window predicts the damage of a cleared play, as the result counts it.
constexpr int kPredictedGauge = 17;
constexpr int kPredictedBonusStep = 1;

/// The four panels, by chart slot: the fourth tier has none.
struct DifficultyPanel {
    // Also the prefix of the panel's digit clips: ShowDifficultyPanels appends /level_00_usr and
    // /level_0_usr to it.
    const char* clip;
    int slot;
};
constexpr DifficultyPanel kDifficultyPanels[] = {
    {"content_usr/music_info_usr/music_status_usr/status_diff_usr/diff_nov_usr", gamedata::kChartNovice},
    {"content_usr/music_info_usr/music_status_usr/status_diff_usr/diff_adv_usr", gamedata::kChartAdvanced},
    {"content_usr/music_info_usr/music_status_usr/status_diff_usr/diff_exh_usr", gamedata::kChartExhaust},
    {"content_usr/music_info_usr/music_status_usr/status_diff_usr/diff_mxm_usr", gamedata::kChartMaximum},
};

/// The speech of NOV, ADV and EXH is their own; MXM and the fourth tier share the last page.
constexpr int kLastSpeechPage = 3;

// Missing music counts as unmasked here, so a caller that must treat it otherwise tests for null
// itself, as IconOf does.
bool IsAnyChartMasked(const MusicInfoEntry* music) {
    return music && gamedata::IsAnyJacketMasked(*music);
}

std::string IconOf(const ZudaRozudEntry& row) {
    const MusicInfoEntry* music = FindMusic(row.musicId);
    return !music || IsAnyChartMasked(music) ? kDummyIcon : row.iconImage;
}

// Level 0 stands for missing music, so the digits can be set without a null test at the call.
int ShownLevel(const MusicInfoEntry* music, int slot) {
    return music ? gamedata::GetShownChartLevel(*music, slot) : 0;
}

// Without music the slot number itself serves as the kind, which keeps the four panels distinct
// even for an entry whose music is not found.
DifficultyKind KindOf(const MusicInfoEntry* music, int slot) {
    return music ? GetDifficultyType(*music, slot) : static_cast<DifficultyKind>(slot);
}

/// The entry's points left and its total, five digits each; question marks for an entry not yet met.
void SetHexaHpDigits(QZ2D::CLayerBase* layer, std::string_view clip, int remaining, int total, bool question) {
    // The parent clip is tested once, before any of the digit clips below it are addressed. This
    // also lets callers pass a null layer.
    if (!layer || !layer->GetMovieClip(clip))
        return;
    const std::string path(clip);
    const std::string_view instead = question ? kQuestionHp : "";
    ui::ShowFivePlaces(layer, path + "/e_total_hp_", kHpDigits, total, instead);
    ui::ShowFivePlaces(layer, path + "/e_hp_", kHpDigits, remaining, instead);
}

void SetGaugeChild(QZ2D::CMovieClip* gauge, std::string_view child, int total, int value, bool variant) {
    QZ2D::CMovieClip* bar = gauge->GetChild(child);
    if (!bar)
        return;
    // The number of frames between the full and the empty bar, taken from the layout's labels so
    // that a redrawn bar needs no change here. With hp_100 at frame 10 and hp_0 at frame 110 the
    // span is 100. Both frames become int before the subtraction, which keeps the difference
    // signed.
    const int span = static_cast<int>(bar->GetLabelFrame("hp_0")) - static_cast<int>(bar->GetLabelFrame("hp_100"));
    // No frame may come back for the given values; the bar then stays at the frame it has.
    if (const auto frame =
            MusicSelect::GetZudaRozudGaugeFrame(total, value, span, static_cast<int>(bar->GetFrameCount())))
        bar->SetFrame(static_cast<std::uint32_t>(*frame), variant, false);
}

/// The red bar shows what is left now, the orange one what a play would leave.
void SetHexaHpGauge(QZ2D::CLayerBase* layer, std::string_view clip, int total, int red, int orange) {
    // Takes a null layer too, so the rank gauge can be updated without its window.
    QZ2D::CMovieClip* gauge = layer ? layer->GetMovieClip(clip) : nullptr;
    if (!gauge)
        return;
    gauge->Pause(false);
    SetGaugeChild(gauge, "gauge_red_usr", total, red, false);
    SetGaugeChild(gauge, "gauge_orange_usr", total, orange, true);
}

std::string MusicTitle(const MusicInfoEntry* music, int slot) {
    return music ? GetChartTitle(*music, slot, true) : std::string();
}

std::string MusicArtist(const MusicInfoEntry* music, int slot) {
    return music ? GetChartArtist(*music, slot) : std::string();
}

std::string BpmText(const MusicInfoEntry* music) {
    if (!music)
        return {};
    // The stored tempo is in hundredths and the division drops the fraction before the two are
    // compared. 12000 and 12050 both become 120 and show as "BPM 120", while 12000 and 18000 show
    // as "BPM 120 - 180".
    const auto low = static_cast<int>(music->bpm_min / 100);
    const auto high = static_cast<int>(music->bpm_max / 100);
    return low != high ? FormatString("BPM %d - %d", low, high) : FormatString("BPM %d", low);
}

}  // namespace

void CZudaRozudList::Refresh(int direction) {
    // With an empty list or a cursor past its end the panel keeps its former contents, and the
    // last valid cursor is not touched.
    if (m_cursor.GetCursor() >= static_cast<int>(m_cursor.GetEntries().size()))
        return;
    const int entry = m_cursor.GetCursorValue();
    const bool open = IsZudaRozudEntryOpen(entry, m_difficulty);
    // Kept apart from `open`, which follows the chosen difficulty: an entry whose novice chart is
    // open counts as met, and its title, artist and points show even while the chosen chart is
    // locked.
    const bool noviceOpen = IsZudaRozudEntryOpen(entry, gamedata::kChartNovice);
    ShowCarousel(direction);
    // ShowEntry and ShowSpeech dereference the entry's row without a test of their own, so they
    // may be called only behind this one. The carousel does its own test for each icon and is
    // drawn either way.
    if (GetZudaRozudEntry(entry)) {
        GraphicUtility::SetClipFrameLabel(GetLayer(kList), kCharaInfoClip, "in", true, true);
        ShowEntry(entry, open, noviceOpen);
        ShowSpeech(entry, open);
    }
    RememberLastValid(entry);
}

void CZudaRozudList::ShowCarousel(int direction) {
    QZ2D::CLayerBase* list = GetLayer(kList);
    QZ2D::CMovieClip* cursor = list ? list->GetMovieClip(kCursorClip) : nullptr;
    if (!cursor)
        return;
    // Must come before the frame is read below, because the icons are laid out for the movement
    // that starts here. Direction 0 starts no movement and leaves the clip where it stands.
    if (direction != 0)
        cursor->SetFrameLabel(direction > 0 ? "next" : "back", false, true);
    const auto frame = cursor->GetCurrentFrame();
    const auto reached = [&](std::string_view label) {
        const auto at = cursor->FindLabelFrame(label);
        return at && frame >= *at;
    };
    // The phase is read from the clip's frame, so a refresh without a direction still matches a
    // movement that was started earlier. "back" is tested first: a frame that has reached both
    // labels counts as Back, which requires "back" to lie after "next" in the timeline.
    const MusicSelect::CarouselPhase phase = reached("back")   ? MusicSelect::CarouselPhase::Back
                                             : reached("next") ? MusicSelect::CarouselPhase::Next
                                                               : MusicSelect::CarouselPhase::Rest;
    const std::vector<int> shown = m_cursor.GetShownList();
    const auto positions = m_cursor.GetCarouselPositions(phase);
    for (int slot = 0; slot < MusicSelect::kZudaRozudCarouselSlots; ++slot) {
        QZ2D::CMovieClip* icon = cursor->GetChild(FormatString("icon_sel_%d_usr", slot));
        if (!icon)
            continue;
        const int position = positions[slot];
        // A position past the end of the shown list becomes 0, which the next line treats as no
        // entry; the icon then shows as locked. With 5 shown entries, position 5 gives 0.
        const int value = position < static_cast<int>(shown.size()) ? shown[position] : 0;
        const ZudaRozudEntry* row = value > 0 ? GetZudaRozudEntry(value) : nullptr;
        if (!row || !IsZudaRozudEntryOpen(value, m_difficulty)) {
            icon->SetFrameLabel("locked", false, true);
            continue;
        }
        // Two different conditions meet here: the entry is open in the course, and "saved" further
        // means that the player has the chart unlocked for the chosen difficulty.
        icon->SetFrameLabel(IsChartUnlocked(row->musicId, m_difficulty) ? "saved" : "normal", false, true);
        if (QZ2D::CMovieClip* picture = icon->GetChild("chara_icon_usr"))
            picture->SetTextureByName(IconOf(*row));
    }
}

// The entry must have a row, since it is dereferenced at once; Refresh makes sure of it. The music
// may be missing, in which case the texts fall back to empty strings.
void CZudaRozudList::ShowEntry(int entry, bool open, bool noviceOpen) {
    QZ2D::CLayerBase* list = GetLayer(kList);
    const ZudaRozudEntry& row = *GetZudaRozudEntry(entry);
    const MusicInfoEntry* music = FindMusic(row.musicId);
    ui::SetLayerClipTexture(list, kCharaImageClip, open ? row.charaImage : row.shadowImage);
    GraphicUtility::SetClipVisible(list, kCharaImageClip, !IsAnyChartMasked(music));
    GraphicUtility::SetClipVisible(list, kBarrierClip, !open);

    const auto setText = [&](Text text, const std::string& value) {
        m_texts[text]->SetText(kTextSpecs[text].style + value);
    };
    setText(kTitle, noviceOpen ? MusicTitle(music, m_difficulty) : kUnknownText);
    setText(kArtist, noviceOpen ? MusicArtist(music, m_difficulty) : kUnknownText);
    // effected_by is indexed by the difficulty, so a value outside novice to maximum must not
    // reach it; the effector then stays empty. The other texts go through functions that take the
    // slot as an argument.
    const bool slotted = m_difficulty >= 0 && m_difficulty <= gamedata::kChartMaximum;
    // Effector and illustrator depend on the chosen chart being open, unlike title and artist
    // above, which need just the novice chart.
    setText(kEffector, !open ? kUnknownText : music && slotted ? music->effected_by[m_difficulty] : std::string());
    setText(kIllustrator, !open ? kUnknownText : music ? GetChartIllustrator(*music, m_difficulty) : std::string());
    setText(kBpm, BpmText(music));

    ShowDifficultyPanels(entry, row.musicId);
    const int total = GetZudaRozudEntryTotal(entry);
    const int remaining = MusicSelect::GetZudaRozudRemaining(entry);
    SetHexaHpDigits(list, kHpClip, remaining, total, !noviceOpen);
    // Both bars get the same value because no play is being predicted here; UpdateRankGauge is
    // where they part.
    SetHexaHpGauge(list, kGaugeClip, total, remaining, remaining);
    if (m_layoutPackage <= kLastSymbolPackage)
        GraphicUtility::SetClipSymbol(list, kTitleEffectClip, m_layoutPackage,
                                      open ? "effect_glow_orange" : "effect_wave_red");
}

void CZudaRozudList::ShowDifficultyPanels(int entry, int musicId) {
    QZ2D::CLayerBase* list = GetLayer(kList);
    const MusicInfoEntry* music = FindMusic(musicId);
    for (const DifficultyPanel& panel : kDifficultyPanels) {
        const bool chartOpen = IsZudaRozudEntryOpen(entry, panel.slot);
        // The digits are set first and then covered with question marks for a locked chart. In the
        // reverse order the real level would replace the question marks.
        SetLevelDigits(list, panel.clip, LevelDisplayStyle::ZudaRozud, KindOf(music, panel.slot),
                       ShownLevel(music, panel.slot));
        if (!chartOpen) {
            for (const char* digit : {"/level_00_usr", "/level_0_usr"})
                ui::SetLayerClipTexture(list, std::string(panel.clip) + digit, kQuestionLevel);
        }
        // While the fourth tier is chosen no panel matches, so all four take one of the no_select
        // labels.
        const bool chosen = panel.slot == m_difficulty;
        const char* label = chartOpen ? (chosen ? "select_diff" : "no_select_diff")
                                      : (chosen ? "select_diff_locked" : "no_select_diff_locked");
        GraphicUtility::SetClipFrameLabel(list, panel.clip, label, true, false);
    }
}

void CZudaRozudList::ShowSpeech(int entry, bool open) {
    QZ2D::CLayerBase* list = GetLayer(kList);
    const ZudaRozudEntry& row = *GetZudaRozudEntry(entry);
    // The bubbles of the former entry or page are hidden first, as the new page may use other
    // ones; the loop below turns on those it needs.
    for (int bubble = 1; bubble <= kBubbleClipCount; ++bubble)
        GraphicUtility::SetClipVisible(list, FormatString("%s/fukidashi_%d_usr", kCharaInfoClip, bubble), false);

    m_texts[kSupportName]->SetupOnClip(list, kSupportNameClip, kListTextPriority, kSpeechStyle + row.guideName);
    m_texts[kSupportText]->SetupOnClip(list, kSupportTextClip, kListTextPriority,
                                       kSpeechStyle + (open ? row.openText : row.lockedText));
    ui::SetLayerClipTexture(list, kSupportIconClip, row.guideIcon);

    // The former page's texts are dropped before new ones are bound, or they would pile up with
    // each refresh.
    m_bubbleNames.clear();
    m_bubbleTexts.clear();
    // The page follows the difficulty up to MXM: 0, 1, 2 and 3 give their own number, and the
    // fourth tier also gives 3.
    const int page = m_difficulty >= gamedata::kChartFourthTier ? kLastSpeechPage : m_difficulty;
    for (const ZudaRozudDialogueLine& line : row.GetDialogue(page)) {
        const std::string clip = FormatString("%s/%s", kCharaInfoClip, line.bubbleLayer.c_str());
        GraphicUtility::SetClipVisible(list, clip, open);
        // One pass binds the speaker's name and the next the line itself, each into its own list.
        // The tuples hold pointers, so the texts are pushed into the members and not into copies.
        for (auto [texts, child, text] : {std::tuple{&m_bubbleNames, "/name_usr", &line.speaker},
                                          std::tuple{&m_bubbleTexts, "/txt_usr", &line.text}}) {
            auto bound = std::make_unique<CULKazariFontMcOff>();
            bound->SetupOnClip(list, clip + child, kListTextPriority, kSpeechStyle + *text, vem::kWhite, true);
            // Texts of a locked entry are bound as well but hidden, in step with their bubble
            // clip.
            bound->SetVisible(open);
            texts->push_back(std::move(bound));
        }
    }
}

void CZudaRozudList::RememberLastValid(int entry) {
    const int highest = MusicSelect::GetZudaRozudHighestOpenDifficulty(entry);
    // An entry with nothing open leaves the former fallback in place, so the pair keeps pointing
    // at the last entry that could be played.
    if (highest == MusicSelect::kNoZudaRozudDifficulty)
        return;
    m_lastValidCursor = m_cursor.GetCursor();
    // Only a difficulty that is open: the fourth tier lies past MXM in the order but opens on its own.
    m_lastValidDifficulty = IsZudaRozudEntryOpen(entry, m_difficulty) ? m_difficulty : highest;
}

// Reads the cursor, the difficulty and the rank, which must be final when the window opens.
// Without a row nothing is touched; without a window the two texts are still set and the layer's
// own parts are passed over.
void CZudaRozudList::FillRankWindow() {
    QZ2D::CLayerBase* window = GetLayer(kRankWindow);
    const int entry = m_cursor.GetCursorValue();
    const ZudaRozudEntry* row = GetZudaRozudEntry(entry);
    if (!row)
        return;
    const MusicInfoEntry* music = FindMusic(row->musicId);
    if (window) {
        window->SetPlayRate(1.0f);
        window->SetVisible(true);
        window->SetFrameLabel("in", false, true);
    }
    m_texts[kRankTitle]->SetText(kTextSpecs[kRankTitle].style + MusicTitle(music, m_difficulty));
    m_texts[kRankArtist]->SetText(kTextSpecs[kRankArtist].style + MusicArtist(music, m_difficulty));
    if (window) {
        if (const auto jacket = CIndividualJacketLoader::GetInstance().GetJacket(row->musicId, m_difficulty,
                                                                                 assets::JacketSize::Normal))
            window->SetTextureOfClips(kRankJacketClip, jacket->GetBitmapInfo());
    }
    SetLevelDigits(window, kRankLevelClip, LevelDisplayStyle::ZudaRozud, KindOf(music, m_difficulty),
                   ShownLevel(music, m_difficulty));
    GraphicUtility::SetClipFrameLabel(window, kRankLevelClip, "glow_diff", true, false);
    // Question marks are ruled out here, as the rank window is opened for an entry whose chart is
    // open.
    SetHexaHpDigits(window, kRankHpClip, MusicSelect::GetZudaRozudRemaining(entry), GetZudaRozudEntryTotal(entry),
                    false);
    UpdateRankGauge();
    const bool pass = gamedata::GetPlayerInfo().blasterPassEnable;
    ui::SetLayerClipTexture(window, "target_status_usr/icon_ars_usr", pass ? "icon_ars" : "icon_ars_shadow");
    ui::SetLayerClipTexture(window, "target_status_usr/icon_pass_usr",
                            pass ? "icon_blaster_pass" : "icon_blaster_pass_shadow");
}

void CZudaRozudList::UpdateRankGauge() {
    const int entry = m_cursor.GetCursorValue();
    const int total = GetZudaRozudEntryTotal(entry);
    const int remaining = MusicSelect::GetZudaRozudRemaining(entry);
    // The points a play at the current rank would take off are subtracted from what is left: 1000
    // left and 300 points put the orange bar at 700. The result is not held at zero here, so 200
    // left and 300 points hand -100 to the gauge.
    const int predicted =
        remaining - CalcZudaRozudPoints(entry, m_difficulty, m_rank, kPredictedGauge, true, 1.0f, kPredictedBonusStep);
    SetHexaHpGauge(GetLayer(kRankWindow), kRankGaugeClip, total, remaining, predicted);
}

void CZudaRozudList::ShowAnnouncement(const std::vector<int>& entries) {
    QZ2D::CLayerBase* window = GetLayer(kMusicGetWindow);
    // Later layout packages hold no such symbol, so the window is then left as it is, icons
    // included.
    if (!window || m_layoutPackage > kLastSymbolPackage)
        return;
    const int count = std::min<int>(static_cast<int>(entries.size()), kMaxAnnouncedCount);
    // The symbol goes in before the textures, because the chara_icon clips are addressed below the
    // clip whose symbol changes here. Two entries take music_get_number_2, five take
    // music_get_number_3.
    GraphicUtility::SetClipSymbol(window, kMusicGetClip, m_layoutPackage, FormatString("music_get_number_%d", count));
    // Icon clips count from 1 and follow the position in the list, so an entry without a row
    // leaves its own icon untouched and does not move the later ones up.
    for (std::size_t k = 0; k < entries.size(); ++k) {
        if (const ZudaRozudEntry* row = GetZudaRozudEntry(entries[k]))
            ui::SetLayerClipTexture(window, FormatString("%s/chara_icon_%zu_usr", kMusicGetClip, k + 1), IconOf(*row));
    }
}

}  // namespace MusicSelectComponent
