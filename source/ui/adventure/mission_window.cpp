/*
 * Runs the window from the frame labels of one clip: no member records whether it is open, so
 * SetState moves the clip to a label and IsBetween and GetProgress read its place back.
 * SetMissions builds one text for each row shown, and Update must place and fade those texts
 * before Draw paints them. Disabling saves whether the window was open, and a later Update closes
 * it. Without the clip, nothing opens and no row is made.
 */
#include "ui/adventure/mission_window.h"

#include <algorithm>

#include "assets/sound/sound_control.h"
#include "gamedata/adventure/map_data.h"
#include "gamedata/adventure/map_progress.h"
#include "gamedata/adventure/mission.h"
#include "gamedata/player/param_names.h"
#include "gamedata/player/player_params.h"
#include "platform/text/format.h"
#include "qz2d/layers/layer_utility.h"
#include "qz2d/layers/movie_clip.h"
#include "qz2d/packages/package_catalogue.h"
#include "qz2d/text/text_types.h"

namespace PawletAdventure {

namespace {

constexpr int kMusicSelectPackage = 36;
constexpr std::string_view kInfo = "info_usr";
// Indexed by the number of a State, so the two orders must match. IsBetween and GetProgress also
// take the lower state's label to be the earlier frame.
constexpr std::string_view kLabels[] = {"in", "in_end", "out", "out_end"};
constexpr int kOpenSound = 33;
constexpr int kOpenVoice = 3;
constexpr int kCloseSound = 34;
constexpr float kTextOffset = 7.0f;
// The row texts fade three times as fast as the closing clip runs: at progress 0.2 the opacity is
// 1 - 3 * 0.2 = 0.4, and from a third of the way it is 0.
constexpr double kFadeOutSpeed = 3.0;
constexpr char kRowStyle[] = "[f:12][sz:16]%s%s";
constexpr char kProgressFormat[] = " (%d / %d)";

std::string_view LabelOf(PawAdvMissionForMusicSelect::State state) {
    return kLabels[static_cast<int>(state)];
}

// A loop map shows the daily list whatever its id, but progress and cleared marks are still looked
// up under the map's own id.
std::vector<Mission> MissionsOf(int mapId) {
    return IsLoopMap(mapId) ? BuildDailyMissionList() : GetMapMissionList(mapId);
}

}  // namespace

PawAdvMissionForMusicSelect::PawAdvMissionForMusicSelect(QZ2D::Priority priority) : m_priority(priority) {
    if (const QZ2D::CFileData* package = FindIfsFileData(kMusicSelectPackage))
        m_layer.reset(
            GraphicUtility::CreateLayer(package, "map_mission", priority, GraphicUtility::kCreateDefault, true));
    if (m_layer) {
        m_layer->SetPlayRate(1.0f);
        m_layer->SetVisible(true);
    }
    m_character = std::make_unique<PawletAdventureCharacter>(m_layer.get(), "info_usr/chara_usr");
    m_character->PlayAnimation(CharacterAnimation::Loop);
    // Puts the clip on its closed end without playing it. SetState lets this through although the
    // window is still disabled, as it refuses only the two opening states.
    if (GetInfo())
        SetState(State::OutEnd, false, true);
}

PawAdvMissionForMusicSelect::~PawAdvMissionForMusicSelect() = default;

bool PawAdvMissionForMusicSelect::IsWanted() {
    const int map = GetCurrentMapId();
    const std::vector<Mission> missions = MissionsOf(map);
    // Only the missions that have a row count: of seven, slots 0 to 4 are checked, and an
    // uncleared sixth does not make the window wanted. An empty list gives false.
    for (int slot = 0; slot < std::min<int>(kRows, static_cast<int>(missions.size())); ++slot) {
        if (!IsMissionCleared(map, slot))
            return true;
    }
    return false;
}

void PawAdvMissionForMusicSelect::LoadPackages() {
    PawletAdventureCharacter::LoadPackages(GetSelectedCharacter());
}

QZ2D::CMovieClip* PawAdvMissionForMusicSelect::GetInfo() const {
    // Null when there is no layer or the layer lacks the clip; callers take that as nothing to do.
    return m_layer && m_layer->RootClip().HasChild(kInfo) ? m_layer->GetMovieClip(kInfo) : nullptr;
}

void PawAdvMissionForMusicSelect::SetMissions(int mapId) {
    if (!GetInfo())
        return;
    const std::vector<Mission> missions = MissionsOf(mapId);
    m_rowTexts.clear();
    // Rows count from 1, as in "info_01_usr", while missions and their progress slots count from
    // 0, hence r - 1 below.
    for (int r = 1; r <= kRows; ++r) {
        const std::string row = FormatString("info_usr/info_%02d_usr", r);
        const bool shown = r <= static_cast<int>(missions.size());
        m_layer->SetVisibleOfClipsNamed(row, shown);
        m_layer->SetClipVisible(row, shown);
        if (!shown)
            continue;
        const Mission& mission = missions[r - 1];
        // A count past the target is shown as the target: 12 of 10 prints "(10 / 10)". The inner
        // max keeps the upper bound from falling below the lower, which std::clamp does not allow.
        const int progress = std::clamp(GetMissionProgress(mapId, r - 1), 0, std::max(mission.targetCount, 0));
        const bool cleared = IsMissionCleared(mapId, r - 1);
        m_layer->SetClipTexture(row + "/check_usr", cleared ? "adv_mission_check_on" : "adv_mission_check_off");
        auto text = std::make_unique<CULKazariFontMcOff>();
        text->SetupOnClip(m_layer.get(), row + "/text_usr", m_priority, {}, vem::kWhite, true);
        text->SetAlign(TextAlign::kLeft | TextAlign::kTop);
        text->SetOffset(0, kTextOffset);
        const std::string line = MakeMissionText(mission.kind, mission.param, mission.paramText) +
                                 FormatString(kProgressFormat, progress, mission.targetCount);
        // The mission's line goes in as an argument and not as part of the format, so a percent
        // sign in it is printed as it stands.
        text->SetTextF(kRowStyle, cleared ? "[c:00FF00]" : "[c:FFFFFF]", line.c_str());
        m_rowTexts.push_back(std::move(text));
    }
}

void PawAdvMissionForMusicSelect::Update() {
    // Closes the window after it was disabled. An opening that is still running is left to reach
    // its end first, and once the closing starts, IsInTransition keeps this from starting it
    // again.
    if (!m_enabled && IsOpen() && !IsInTransition() && GetInfo())
        SetState(State::Out, true, true);
    float alpha = 1.0f;
    if (!IsBetween(State::InEnd, State::Out)) {
        // Opening follows the clip from 0 to 1. The other branch serves closing and closed alike:
        // at the end of "out" it gives max(0, 1 - 3) = 0, so the texts stay invisible.
        alpha = IsBetween(State::In, State::InEnd)
                    ? static_cast<float>(GetProgress(State::In, State::InEnd))
                    : static_cast<float>(std::max(0.0, 1.0 - kFadeOutSpeed * GetProgress(State::Out, State::OutEnd)));
    }
    for (const auto& text : m_rowTexts) {
        text->UpdateFromClip();
        text->SetOpacityPercent(static_cast<int>(alpha * 100.0f));
    }
}

void PawAdvMissionForMusicSelect::Draw() {
    for (const auto& text : m_rowTexts)
        text->Draw();
}

void PawAdvMissionForMusicSelect::SetEnabled(bool on, bool withSound) {
    // A second disable must not reach the save below: by then the window may have closed, and 0
    // would replace the 1 stored before.
    if (m_enabled == on)
        return;
    m_enabled = on;
    if (on) {
        if (gamedata::GetPlayerParam(gamedata::Param::AdventureMissionsOpen) != 0 && GetInfo())
            SetState(State::In, true, withSound);
    } else {
        // Closing waits for Update, so IsOpen still tells here how the player left the window.
        gamedata::SetPlayerParam(gamedata::Param::AdventureMissionsOpen, IsOpen() ? 1 : 0);
    }
}

void PawAdvMissionForMusicSelect::SetState(State state, bool play, bool withSound) {
    if (!m_enabled && (state == State::In || state == State::InEnd))
        return;
    m_character->PlayAnimation(CharacterAnimation::Get);
    if (withSound && state == State::In) {
        CtrlSound::Play(Sound::Bank::System, kOpenSound);
        CtrlSound::Play(Sound::Bank::AdventureNavigator, kOpenVoice);
    } else if (withSound && state == State::Out) {
        CtrlSound::Play(Sound::Bank::System, kCloseSound);
    }
    if (QZ2D::CMovieClip* info = GetInfo())
        info->SetFrameLabel(LabelOf(state), false, play);
}

bool PawAdvMissionForMusicSelect::IsBetween(State a, State b) const {
    const QZ2D::CMovieClip* info = GetInfo();
    if (!info)
        return false;
    // Callers may name the two states in either order. A clip that lacks one of the labels counts
    // as not between them.
    const State low = std::min(a, b);
    const State high = std::max(a, b);
    return info->HasLabel(LabelOf(low)) && info->HasLabel(LabelOf(high)) &&
           info->IsBetweenLabels(LabelOf(low), LabelOf(high));
}

bool PawAdvMissionForMusicSelect::IsInTransition() const {
    return IsBetween(State::In, State::InEnd) || IsBetween(State::Out, State::OutEnd);
}

double PawAdvMissionForMusicSelect::GetProgress(State a, State b) const {
    const QZ2D::CMovieClip* info = GetInfo();
    if (!info || a == b)
        return 0.0;
    const std::string_view low = LabelOf(std::min(a, b));
    const std::string_view high = LabelOf(std::max(a, b));
    if (!info->HasLabel(low) || !info->HasLabel(high))
        return 0.0;
    const std::uint32_t from = info->GetLabelFrame(low);
    // At least 1, so that two labels on one frame do not divide by zero. With labels at 10 and 30
    // and the clip at frame 15, the progress is 5 / 20 = 0.25.
    const std::uint32_t span = std::max<std::uint32_t>(info->GetLabelFrame(high) - from, 1);
    return std::min(1.0, static_cast<double>(info->GetCurrentFrame() - from) / span);
}

void PawAdvMissionForMusicSelect::Toggle() {
    // A click during a movement is dropped. While the window is disabled, SetState refuses the
    // opening.
    if (GetInfo() && !IsInTransition())
        SetState(IsOpen() ? State::Out : State::In, true, true);
}

}  // namespace PawletAdventure
