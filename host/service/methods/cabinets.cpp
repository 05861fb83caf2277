#include <vector>

#include "host/service/methods/methods.h"
#include "host/service/settings.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace service {
namespace {

constexpr int kReportIntervalSeconds = 1800;
constexpr int kCampaignFactory = 0;

void CopyAnnouncements(ZelNode* reply) {
    for (const std::string& name : zel_fs_readdir(kContentFolder).value_or(std::vector<std::string>{})) {
        if (name == kSettingsFile || !name.ends_with(".xml"))
            continue;
        const std::string path = std::string(kContentFolder) + name;
        std::string error;
        if (const ZelTree tree = zel_property_read_memory(zel::ReadFile(path).value_or(""), &error))
            zel_property_node_copy(reply, tree.get());
        else
            zel_log_warning("service", "%s: %s", path.c_str(), error.c_str());
    }
}

/// The clear rate is in hundredths of a percent of the players who tried.
void AddCourseFigures(Context& call) {
    for (ZelNode* course : zel::FindAll(call.reply, "skill_course/info")) {
        Rows figures = call.db.Query(
            "SELECT count(*), 10000 * sum(medal >= 2) / count(*), avg(score) FROM courses "
            "WHERE season = ? AND course = ? AND type = ?",
            {Number(course, "season_id"), Number(course, "course_id"), Number(course, "skill_type")});
        if (figures.Next() && figures.Number(0) > 0)
            Put(course, {{"clear_rate", figures.Number(1)}, {"avg_score", figures.Number(2)}});
    }
}

void AddStock(Context& call, ZelNode* node, std::int64_t factory, std::string_view idPath) {
    if (const auto count =
            call.db.Number("SELECT count FROM stock WHERE factory = ? AND goods = ?", {factory, Number(node, idPath)}))
        Put(node, {{"stock_num", *count}});
}

}  // namespace

void AnswerSample(Context& call) {
    zel::Write(call.reply, "release@", zel::ReadText(GetSettings().get(), "release"));
}

void AnswerCommon(Context& call) {
    CopyAnnouncements(call.reply);
    AnnounceWeeklyMusic(call);
    AddCourseFigures(call);
    for (ZelNode* goods : zel::FindAll(call.reply, "quill_factory/goods/info"))
        AddStock(call, goods, Number(goods, "factory_id"), "goods_id");
    for (ZelNode* campaign : zel::FindAll(call.reply, "campaign/stock"))
        AddStock(call, campaign, kCampaignFactory, "campaign_id");
}

void AnswerShop(Context& call) {
    call.db.Run("REPLACE INTO cabinets VALUES (?, ?, ?)", {call.cabinet, call.now, call.GetRequestXml()});
    Put(call.reply, {{"nxt_time", kReportIntervalSeconds}});
}

void AnswerSaveCampaign(Context& call) {
    for (const ZelNode* goods : zel::FindAll(call.request, "quill_factory/info")) {
        call.db.Run(
            "INSERT INTO stock VALUES (?1, ?2, max(?3, 0)) ON CONFLICT DO UPDATE SET count = max(count + ?3, 0)",
            {Number(goods, "factory_id"), Number(goods, "goods_id"), Number(goods, "num")});
    }
    if (const std::int64_t campaign = call.Number("lumenfair2018/id")) {
        call.db.Run("REPLACE INTO stock VALUES (?, ?, max(?, 0))",
                    {kCampaignFactory, campaign, call.Number("lumenfair2018/after")});
    }
    Put(call.reply, {{"result", 0}});
}

void AnswerException(Context& call) {
    call.Log("exception", call.Text("text"));
}

void AnswerLog(Context& call) {
    call.Log(call.Text("type"), call.Text("log"));
}

void AnswerCount(Context& call) {
    call.db.Run("INSERT INTO counters VALUES (?1, ?2, ?3) ON CONFLICT DO UPDATE SET count = count + ?3",
                {call.cabinet, call.Text("name"), call.Number("amount")});
}

void AnswerEvent(Context& call) {
    call.Log("event", call.Text("name"));
}

}  // namespace service
