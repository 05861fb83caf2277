#include "host/service/service.h"

#include <algorithm>
#include <filesystem>

#include "host/cabinet/faults.h"
#include "host/service/methods/methods.h"
#include "host/service/secrets.h"
#include "host/zel/log.h"
#include "host/zel/time.h"

namespace service {
namespace {

constexpr std::int64_t kReceiptSeconds = 7 * kSecondsPerDay;

enum class Effect {
    Reads,
    Writes,
    WritesOnce,  ///< Running it twice would count twice.
};

struct Method {
    std::string_view name;
    void (*answer)(Context&);
    Effect effect;
};

constexpr Method kMethods[] = {
    {"game.qm6_sample", AnswerSample, Effect::Reads},
    {"game.qm6_new", AnswerNew, Effect::Writes},
    {"game.qm6_load", AnswerLoad, Effect::Writes},
    {"game.qm6_load_m", AnswerLoadMusic, Effect::Reads},
    {"game.qm6_save", AnswerSave, Effect::WritesOnce},
    {"game.qm6_save_m", AnswerSaveMusic, Effect::WritesOnce},
    {"game.qm6_common", AnswerCommon, Effect::Reads},
    {"game.qm6_shop", AnswerShop, Effect::Writes},
    {"game.qm6_hiscore", AnswerHiscore, Effect::Reads},
    {"game.qm6_exception", AnswerException, Effect::WritesOnce},
    {"game.qm6_buy", AnswerBuy, Effect::WritesOnce},
    {"game.qm6_entry_s", AnswerEntryStart, Effect::Writes},
    {"game.qm6_entry_e", AnswerEntryEnd, Effect::Writes},
    {"game.qm6_frozen", AnswerFrozen, Effect::Writes},
    {"game.qm6_lounge", AnswerLounge, Effect::Reads},
    {"game.qm6_save_e", AnswerSaveEvent, Effect::WritesOnce},
    {"game.qm6_save_pb", AnswerSavePrismBreak, Effect::WritesOnce},
    {"game.qm6_save_c", AnswerSaveCourse, Effect::WritesOnce},
    {"game.qm6_play_s", AnswerPlayStart, Effect::WritesOnce},
    {"game.qm6_play_e", AnswerPlayEnd, Effect::WritesOnce},
    {"game.qm6_save_fi", AnswerSaveForumInflux, Effect::WritesOnce},
    {"game.qm6_print", AnswerPrint, Effect::WritesOnce},
    {"game.qm6_print_h", AnswerPrintHistory, Effect::Reads},
    {"game.qm6_load_r", AnswerLoadRival, Effect::Reads},
    {"game.qm6_save_campaign", AnswerSaveCampaign, Effect::WritesOnce},
    {"game.qm6_save_ap", AnswerSaveMix, Effect::WritesOnce},
    {"game.qm6_load_ap", AnswerLoadMix, Effect::Reads},
    {"game.qm6_save_mega", AnswerSaveMegamix, Effect::WritesOnce},
    {"game.qm6_save_halgene", AnswerSaveHalgene, Effect::WritesOnce},
    {"game.qm6_log", AnswerLog, Effect::WritesOnce},
    {"game.qm6_save_ruvo_link", AnswerSaveRuvoLink, Effect::Writes},

    {"cabinet.alive", AnswerSample, Effect::Reads},
    {"cabinet.count", AnswerCount, Effect::Writes},
    {"cabinet.event", AnswerEvent, Effect::Writes},
    {"card.inquire", AnswerInquire, Effect::Reads},
    {"card.activate", AnswerActivate, Effect::WritesOnce},
    {"card.login", AnswerLogin, Effect::Writes},
    {"card.bind", AnswerBind, Effect::Reads},
    {"emoney.consume", AnswerConsume, Effect::WritesOnce},
    {"emoney.income_log", AnswerIncomeLog, Effect::Writes},
    {"emoney.player_log", AnswerPlayerLog, Effect::Writes},
    {"emoney.change_password", AnswerChangePassword, Effect::WritesOnce},
};

bool HasClientKey(const ZelNode* request) {
    constexpr std::size_t kKeyDigits = 32;
    return IsMadeOf(zel::ReadText(request, "k@"), kKeyDigits, "0123456789abcdef");
}

void AnswerOnce(const Method& method, Context& call, const std::string& token) {
    if (Rows receipt = call.db.Query("SELECT reply FROM receipts WHERE token = ?", {token}); receipt.Next())
        return CopyChildren(call.reply, receipt.Text(0));
    method.answer(call);
    call.db.Run("DELETE FROM receipts WHERE time < ?", {call.now - kReceiptSeconds});
    call.db.Run("INSERT INTO receipts VALUES (?, ?, ?)", {token, call.now, zel_property_write(call.reply)});
}

}  // namespace

Result Service::Answer(const Envelope& envelope, const ZelNode* request, ZelNode* reply) {
    const auto method = std::ranges::find(kMethods, envelope.method, &Method::name);
    if (method == std::end(kMethods))
        return kUnknownMethod;
    if (envelope.method.starts_with("game.") && !HasClientKey(request))
        return kBadClientKey;

    try {
        Context call{m_database, envelope.cabinet, zel_time_now_msec() / kMsPerSecond, request, reply};
        Transaction transaction(m_database,
                                method->effect == Effect::Reads ? Transaction::Kind::Read : Transaction::Kind::Write);
        if (method->effect == Effect::WritesOnce && !envelope.token.empty())
            AnswerOnce(*method, call, envelope.token);
        else
            method->answer(call);
        if (method->effect != Effect::Reads && cabinet::HasFault(cabinet::Fault::ServiceDiskFull))
            throw DatabaseError("database or disk is full", false, true);
        transaction.Commit();
        if (method->effect != Effect::Reads)
            m_storageFailure.reset();
        return kSucceeded;
    } catch (const Refusal& refusal) {
        return refusal.result;
    } catch (const DatabaseError& error) {
        zel_log_warning("service", "%s: %s", envelope.method.c_str(), error.what());
        if (error.storage)
            m_storageFailure =
                std::filesystem::path(m_database.GetHostPath()).filename().string() + ": " + error.what();
        return error.busy ? kBusy : kInternalError;
    }
}

}  // namespace service
