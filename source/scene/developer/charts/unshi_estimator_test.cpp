/*
 * Picks a music, runs the hand estimator over its chart once and lets the developer walk through
 * the resulting moments. Init copies the moments into the page, and m_index chooses the one shown.
 * RefreshMoment turns it into time, cost and arrival texts, RefreshHands into the texts of both
 * hands, and Draw works from these. Whatever moves m_index must refresh both, the moment first,
 * since the hand texts are worked out from m_time. An empty list is a normal state, handled first
 * in both refreshes.
 */
#include "scene/developer/charts/unshi_estimator_test.h"

#include <map>
#include <utility>

#include "framework/key_table.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_ids.h"
#include "gamedata/music/music_info_entry.h"
#include "gamedata/music/music_info_game_data.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/registry.h"
#include "host/zel/log.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "scene/developer/page_controls.h"

namespace PellinorTest {

namespace {

using developer::DrawPageText;

constexpr int kMusicId = 158;
constexpr int kDifficulty = 3;
/// A stored level of this or more means that the music has no chart in the slot.
constexpr int kLevelCount = 20;
constexpr std::uint32_t kControlKey = 0x11;
constexpr std::int32_t kControlHeld = 2;

// Looked up with at(), which throws for a missing key, so every key the estimator can put on a
// finger or an event needs a row here. The two rows of value 0 serve fingers without a note.
const std::map<NoteKey, const char*> kNoteKeyColours = {
    {{NoteKind::ButtonLane, 0}, "[c:696969]"}, {{NoteKind::ButtonLane, 1}, "[c:e0ffff]"},
    {{NoteKind::ButtonLane, 2}, "[c:e0ffff]"}, {{NoteKind::ButtonLane, 3}, "[c:e0ffff]"},
    {{NoteKind::ButtonLane, 4}, "[c:e0ffff]"}, {{NoteKind::ButtonLane, 5}, "[c:ffd700]"},
    {{NoteKind::ButtonLane, 6}, "[c:ffd700]"}, {{NoteKind::KnobSide, 0}, "[c:696969]"},
    {{NoteKind::KnobSide, 1}, "[c:00ffff]"},   {{NoteKind::KnobSide, 2}, "[c:f08080]"},
};
constexpr const char* kFingerNames[kFingerCount] = {"親"_sjis, "人"_sjis, "薬"_sjis, "小"_sjis};
constexpr const char* kHandHeaders[] = {"左手位置 : "_sjis, "右手位置 : "_sjis};

struct FingerPlace {
    int finger;
    int x, y;
};
/// Little fingers outside, thumbs inside and lower.
constexpr FingerPlace kFingerPlaces[2][kFingerCount] = {
    {{3, 50, 400}, {2, 170, 350}, {1, 290, 350}, {0, 410, 400}},
    {{0, 550, 400}, {1, 670, 350}, {2, 790, 350}, {3, 910, 400}},
};
constexpr int kHandHeaderX[] = {100, 600};
constexpr int kHandHeaderY = 250;

// Null gives false, so a FindMusic result can be passed in directly. Levels 0 to 19 count as a
// chart; a negative level is refused like 20 and above.
bool HasLookedAtChart(const MusicInfoEntry* music) {
    if (!music || gamedata::IsSpecialTrackMusic(music->id))
        return false;
    const int level = gamedata::GetChartLevel(*music, kDifficulty);
    return level >= 0 && level < kLevelCount;
}

/// Music 158, or, in a database without its chart in the slot, the first music that has one there, so that the page
/// always looks at a chart.
int LookedAtMusic() {
    if (HasLookedAtChart(FindMusic(kMusicId)))
        return kMusicId;
    for (const MusicInfoEntry* music : gamedata::GameData<CMusicInfoGameData>().GetMusics()) {
        if (HasLookedAtChart(music))
            return music->id;
    }
    // No music has a chart in the slot: Init still gets an id to hand to the estimator, and leaves
    // the title empty if that music is not found.
    return kMusicId;
}

std::string ColouredName(NoteKey key) {
    return std::string(kNoteKeyColours.at(key)) + NoteKeyName(key);
}

/// "%.2f秒拘束" while the binding lasts beyond the time shown.
std::string Binding(float until, float t) {
    // With until 12.50 and t 12.25 the text says 0.25; from t 12.50 on it is empty.
    return t - until >= 0 ? std::string() : FormatString("%.2f秒拘束"_sjis, until - t);
}

}  // namespace

void UnshiEstimatorTest::Init() {
    const int musicId = LookedAtMusic();
    const MusicInfoEntry* music = FindMusic(musicId);
    m_title = FormatString("[sz:24]%s", music ? GetChartTitle(*music, kDifficulty, true).c_str() : "");
    m_estimator = std::make_unique<UnshiEstimator>();
    m_estimator->ResetHands();
    m_estimator->EstimateChart(musicId, kDifficulty);
    ShowMoments(m_estimator->GetMoments());
    zel_log_info("developer", "hand estimate: music %d, chart %d, %d moments", musicId, kDifficulty, GetMomentCount());
}

void UnshiEstimatorTest::ShowMoments(std::vector<Moment> moments) {
    m_moments = std::move(moments);
    m_index = 0;
    RefreshMoment();
    RefreshHands();
}

// Checks no bounds and leaves the hand texts as they were: the caller makes sure that the new
// index exists and calls RefreshHands when it has finished stepping.
void UnshiEstimatorTest::Step(int direction) {
    m_index += direction;
    RefreshMoment();
}

bool UnshiEstimatorTest::Update() {
    // With no moments this is -1, so neither arrow key can step.
    const int last = GetMomentCount() - 1;
    int direction = 0;
    if (developer::IsKeyRepeatTick(developer::VirtualKey::kRight) && m_index < last)
        direction = 1;
    else if (developer::IsKeyRepeatTick(developer::VirtualKey::kLeft) && m_index > 0)
        direction = -1;
    if (direction != 0) {
        Step(direction);
        // Each Step reloads m_level, so the scan stops at the first moment of kCheckWarning or
        // above, or at either end of the list. With 10 moments, Ctrl and right at index 3 try 4, 5
        // and so on, up to 9 if none warns. The first step has already been made, so a moment that
        // warns can be left.
        while (framework::GetKeyTable().GetCounter(kControlKey) > kControlHeld && m_level < kCheckWarning &&
               m_index < last && m_index > 0)
            Step(direction);
        RefreshHands();
    }
    return developer::IsBackCombination();
}

void UnshiEstimatorTest::RefreshMoment() {
    if (m_moments.empty()) {
        m_time = m_cost = 0;
        m_level = kCheckOk;
        m_arrivals = "降ってきた :"_sjis;
        m_costText = "処理コスト : -"_sjis;
        m_causeText = "原因 : "_sjis;
        return;
    }
    const Moment& moment = m_moments[m_index];
    // The time of the whole moment is its first event's start, so a moment in the list must have
    // at least one event.
    m_time = moment.events.front().start;
    m_cost = moment.cost;
    m_level = moment.level;
    m_arrivals = "降ってきた :"_sjis;
    for (const NoteEvent& event : moment.events)
        m_arrivals += ColouredName(event.key) + ", ";
    m_costText = FormatString("処理コスト : %.3f"_sjis, m_cost);
    m_causeText = "原因 : "_sjis + ColouredName(moment.cause.key);
}

void UnshiEstimatorTest::RefreshHands() {
    if (m_moments.empty()) {
        for (int hand = 0; hand < 2; ++hand)
            m_hands[hand] = {kHandHeaders[hand], {}};
        return;
    }
    const float t = m_time;
    for (const auto& [id, hand] : m_moments[m_index].hands) {
        // at() checks the hand id before it indexes kHandHeaders, which has no check; only 0 and 1
        // pass.
        HandTexts& texts = m_hands.at(id);
        texts.header = kHandHeaders[id] + FormatString("%s[br:10][sz:16]%.2f秒前更新[br:6]%s"_sjis,
                                                       HandPositionName(hand.position), t - hand.lastChange,
                                                       Binding(hand.busyUntil, t).c_str());
        for (const Finger& finger : hand.fingers) {
            // Stored by finger id, not by place in the array, to agree with kFingerPlaces.
            texts.fingers.at(finger.id) =
                std::string(kNoteKeyColours.at(finger.note)) + kFingerNames[finger.id] + ":" +
                NoteKeyName(finger.note) + "[br:10]" +
                FormatString("[sz:16]%.2f秒前更新[br:6]%s"_sjis, t - finger.start, Binding(finger.end, t).c_str());
        }
    }
}

void UnshiEstimatorTest::Draw() {
    DrawPageText(100, 50, m_title.c_str());
    if (m_moments.empty()) {
        DrawPageText(100, 110, "[sz:24]No moment: the chart is not in the music database or has no note.");
        return;
    }
    DrawPageText(100, 110,
                 FormatString("[sz:24]%.2f秒時点, %d/%d"_sjis, m_time, m_index + 1, GetMomentCount()).c_str());
    DrawPageText(100, 150, ("[sz:24]" + m_arrivals).c_str());
    DrawPageText(550, 150, ("[sz:24]" + m_causeText).c_str());
    DrawPageText(100, 190, ("[sz:32]" + m_costText + " [sz:24]" + CheckLevelName(m_level)).c_str());
    for (int hand = 0; hand < 2; ++hand) {
        DrawPageText(kHandHeaderX[hand], kHandHeaderY, ("[sz:24]" + m_hands[hand].header).c_str());
        for (const FingerPlace& place : kFingerPlaces[hand])
            DrawPageText(place.x, place.y, ("[sz:24]" + m_hands[hand].fingers[place.finger]).c_str());
    }
    DrawPageText(100, 550, "[sz:24] Oキー : csvファイル出力"_sjis);
}

}  // namespace PellinorTest
