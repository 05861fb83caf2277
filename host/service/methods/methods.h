#pragma once

#include "host/service/methods/context.h"

// The service's methods, by the file that has them, and what those files share.

namespace service {

// cards.cpp
void AnswerInquire(Context& call);
void AnswerActivate(Context& call);
void AnswerLogin(Context& call);
void AnswerBind(Context& call);
void AnswerFrozen(Context& call);
void AnswerSaveRuvoLink(Context& call);
/// Checks the request's "card" and "pin", and writes the outcome as "status".
std::optional<Player> Authenticate(Context& call);

// emoney.cpp
void AnswerConsume(Context& call);
void AnswerIncomeLog(Context& call);
void AnswerPlayerLog(Context& call);
void AnswerChangePassword(Context& call);
void WriteLedger(Context& call, Player player, std::int64_t consumed, std::int64_t supplied, std::int64_t item);

// profiles.cpp
void AnswerNew(Context& call);
void AnswerLoad(Context& call);
void AnswerSave(Context& call);
void AnswerPlayStart(Context& call);
void AnswerPlayEnd(Context& call);

// scores.cpp
void AnswerLoadMusic(Context& call);
void AnswerSaveMusic(Context& call);
void AnswerLoadRival(Context& call);
void AnswerHiscore(Context& call);
void AnswerSaveCourse(Context& call);
void AnswerSaveMegamix(Context& call);
void SaveTracks(Context& call, Player player);
/// The settings' "new_profile/chart" nodes become a new player's records; those out of range are left out.
void SaveStartingCharts(Context& call, Player player, const ZelNode* settings);
void SaveCourse(Context& call, Player player, const ZelNode* course);
void LoadCourses(Context& call, Player player);

// mixes.cpp
void AnswerSaveMix(Context& call);
void AnswerLoadMix(Context& call);
/// The chart under which the results on a generated mix are kept.
inline constexpr int kMixChart = -1;
void LoadMixes(Context& call, Player player);
void LoadMixRecords(Context& call, Player player);

// events.cpp
void AnswerSaveEvent(Context& call);
void AnswerSavePrismBreak(Context& call);
void AnswerSaveForumInflux(Context& call);
void LoadEvents(Context& call, Player player);
void AnnounceWeeklyMusic(Context& call);

// trade.cpp
void AnswerBuy(Context& call);
void AnswerSaveHalgene(Context& call);
void AnswerPrint(Context& call);
void AnswerPrintHistory(Context& call);

// matching.cpp
void AnswerEntryStart(Context& call);
void AnswerEntryEnd(Context& call);
void AnswerLounge(Context& call);

// cabinets.cpp
void AnswerSample(Context& call);
void AnswerCommon(Context& call);
void AnswerShop(Context& call);
void AnswerSaveCampaign(Context& call);
void AnswerException(Context& call);
void AnswerLog(Context& call);
void AnswerCount(Context& call);
void AnswerEvent(Context& call);

}  // namespace service
