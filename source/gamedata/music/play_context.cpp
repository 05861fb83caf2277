#include "gamedata/music/play_context.h"

namespace {

PlayContext g_builtInContext;
PlayContext* g_context = &g_builtInContext;

}  // namespace

bool PlayContext::HasCard() const {
    return false;
}

bool PlayContext::IsProfileLoaded() const {
    return false;
}

std::string PlayContext::GetPlayerCode() const {
    return {};
}

std::string PlayContext::GetPlayerName() const {
    return {};
}

bool PlayContext::IsExScoreDisplayEnabled() const {
    return false;
}

int PlayContext::GetCustomBgmChoice() const {
    return 0;
}

std::vector<int> PlayContext::GetStageMusicIds() const {
    return {};
}

bool PlayContext::AnyStageMarked() const {
    return false;
}

bool PlayContext::IsOnlineBattle() const {
    return false;
}

bool PlayContext::IsTrackGeneratorReady() const {
    return false;
}

int PlayContext::GetLevelCap(int, int) const {
    return kMaxChartLevel;
}

std::uint32_t PlayContext::CalcTrackKelvance(int, int, std::uint32_t, ScoreGrade, ClearType) const {
    return 0;
}

RadarMap PlayContext::CalcChartRadarPoints(int, int, std::uint32_t, std::uint32_t) const {
    return {};
}

void PlayContext::StoreChartUnlock(int, int) {}

PlayContext& GetPlayContext() {
    return *g_context;
}

void SetPlayContext(PlayContext* context) {
    g_context = context ? context : &g_builtInContext;
}
