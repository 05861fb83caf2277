#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/service/methods/methods.h"
#include "host/service/settings.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"

namespace service {
namespace {

constexpr int kReportIntervalSeconds = 1800;
constexpr int kCampaignFactory = 0;
/// The answer when a prize is no longer in the state that the cabinet names.
constexpr std::int64_t kPrizeMoved = 1;
/// A campaign holds at most so many prizes; a change is never larger.
constexpr std::int64_t kMostPrizes = 100;
/// The goods of one kind at one shop.
constexpr std::int64_t kMostGoods = 50;

/// The first word of an info's event id: the switch that it turns on.
std::string SwitchOf(const ZelNode* info) {
    const std::string id = zel::ReadText(info, "event_id");
    return id.substr(0, id.find(' '));
}

std::vector<ZelNode*> ChildrenOf(const ZelNode* node) {
    std::vector<ZelNode*> children;
    for (ZelNode* child = zel_property_node_traverse(node, ZelStep::FirstChild); child;
         child = zel_property_node_traverse(child, ZelStep::NextSibling))
        children.push_back(child);
    return children;
}

/// A `region_X` node of a file holds over the rest for that region, as in the settings' registration: each info in
/// it replaces the common info that turns on the same switch. Other regions' nodes are left out.
void ApplyRegion(ZelNode* root) {
    const std::string own = std::string("region_") + GetRegionLetter();
    for (ZelNode* region : ChildrenOf(root)) {
        const std::string_view name = zel_property_node_name(region);
        if (!name.starts_with("region_"))
            continue;
        if (name == own) {
            for (ZelNode* entry : ChildrenOf(region)) {
                const std::string switchName = SwitchOf(entry);
                for (ZelNode* common : ChildrenOf(root))
                    if (!switchName.empty() && common != region && SwitchOf(common) == switchName)
                        zel_property_node_remove(common);
                zel_property_node_copy(root, entry);
            }
        }
        zel_property_node_remove(region);
    }
}

/// A file whose root is in the reply already adds its records to that root, so that a file of the operator's own
/// notices joins the records of the same kind instead of standing apart where no reader looks.
void CopyRecords(ZelNode* reply, const ZelNode* root) {
    ZelNode* same = zel_property_search(reply, zel_property_node_name(root));
    if (!same) {
        zel_property_node_copy(reply, root);
        return;
    }
    for (ZelNode* record : ChildrenOf(root))
        zel_property_node_copy(same, record);
}

/// Every answer reads the files again, so a damaged one is logged only when it is new or has changed since.
bool HasChanged(const std::string& path, const std::string& content) {
    static std::mutex lock;
    static std::map<std::string, std::size_t, std::less<>> lastRead;
    const std::scoped_lock held(lock);
    const std::size_t hash = std::hash<std::string>{}(content);
    const auto [entry, added] = lastRead.try_emplace(path, hash);
    if (!added && entry->second == hash)
        return false;
    entry->second = hash;
    return true;
}

void CopyAnnouncements(ZelNode* reply) {
    for (const std::string& name : zel_fs_readdir(kContentFolder).value_or(std::vector<std::string>{})) {
        if (name == kSettingsFile || !name.ends_with(".xml"))
            continue;
        const std::string path = std::string(kContentFolder) + name;
        std::string error;
        const std::optional<std::string> content = zel::ReadDocument(path, &error);
        // One that is not read changes with its size.
        const bool changed = HasChanged(path, content.value_or(error));
        if (const ZelTree tree = content ? zel_property_read_memory(*content, &error) : nullptr) {
            for (ZelNode* root : ChildrenOf(tree.get())) {
                ApplyRegion(root);
                CopyRecords(reply, root);
            }
        } else if (changed)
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

/// The shop's goods one by one, then the campaign's prizes, each with its winner.
/// The most played musics over every player, for the hit chart; generated mixes are not musics.
void AnnounceHitChart(Context& call) {
    constexpr std::int64_t kHitChartLength = 60;
    ZelNode* hit = zel::Append(call.reply, "hit");
    for (Rows music = call.db.Query("SELECT music, sum(plays) FROM charts WHERE chart >= 0 GROUP BY music "
                                    "ORDER BY 2 DESC, music LIMIT ?",
                                    {kHitChartLength});
         music.Next();)
        Put(zel::Append(hit, "d"), {{"id", music.Number(0)}, {"cnt", music.Number(1)}});
}

void ListStockItems(Context& call) {
    for (Rows item =
             call.db.Query("SELECT factory, goods, status, ref_id, number, time, id FROM stock_items ORDER BY id");
         item.Next();) {
        ZelNode* info = Put(zel::Append(call.reply, "quill_factory/stock/info"),
                            {{"factory_id", item.Number(0)},
                             {"goods_id", item.Number(1)},
                             {"status", item.Number(2)},
                             {"get_date", StoredTimeMs(item.Number(5), "stock_items", item.Number(6))}});
        zel::Write(info, "get_refid", item.Text(3));
        zel::Write(info, "get_cardnumber", item.Text(4));
    }
    for (Rows prize = call.db.Query("SELECT id, state, ref_id, number, time FROM campaign_prizes ORDER BY id");
         prize.Next();) {
        ZelNode* info = Put(zel::Append(call.reply, "campaign/winner/info"),
                            {{"entry_id", prize.Number(0)},
                             {"state", prize.Number(1)},
                             {"time", StoredTimeMs(prize.Number(4), "campaign_prizes", prize.Number(0))}});
        zel::Write(info, "refid", prize.Text(2));
        zel::Write(info, "cardnumber", prize.Text(3));
    }
}

/// A positive count adds goods in stock, a negative one takes away as many of those still in stock, the newest first.
void ChangeStockItems(Context& call, std::int64_t factory, std::int64_t goods, std::int64_t count) {
    for (std::int64_t added = 0; added < count; ++added)
        call.db.Run("INSERT INTO stock_items (factory, goods) VALUES (?, ?)", {factory, goods});
    if (count < 0) {
        call.db.Run(
            "DELETE FROM stock_items WHERE id IN (SELECT id FROM stock_items WHERE factory = ? AND goods = ? "
            "AND status = 0 ORDER BY id DESC LIMIT ?)",
            {factory, goods, -count});
    }
}

/// The same of the campaign's prizes: those still in the lottery.
void ChangePrizes(Context& call, std::int64_t count) {
    for (std::int64_t added = 0; added < count; ++added)
        call.db.Run("INSERT INTO campaign_prizes DEFAULT VALUES");
    if (count < 0) {
        call.db.Run(
            "DELETE FROM campaign_prizes WHERE id IN "
            "(SELECT id FROM campaign_prizes WHERE state = 0 ORDER BY id DESC LIMIT ?)",
            {-count});
    }
}

/// A prize changes state only from the one that the cabinet saw; false when it had changed meanwhile.
bool MovePrize(Context& call, std::int64_t entry, std::int64_t before, std::int64_t after) {
    return call.db.Run("UPDATE campaign_prizes SET state = ?, time = ? WHERE id = ? AND state = ?",
                       {after, call.now, entry, before}) > 0;
}

}  // namespace

void AnswerSample(Context& call) {
    zel::Write(call.reply, "release@", zel::ReadText(GetSettings().get(), "release"));
}

void AnswerCommon(Context& call) {
    CopyAnnouncements(call.reply);
    AnnounceWeeklyMusic(call);
    AddCourseFigures(call);
    AnnounceHitChart(call);
    for (ZelNode* goods : zel::FindAll(call.reply, "quill_factory/goods/info"))
        AddStock(call, goods, Number(goods, "factory_id"), "goods_id");
    for (ZelNode* campaign : zel::FindAll(call.reply, "campaign/stock"))
        AddStock(call, campaign, kCampaignFactory, "campaign_id");
    ListStockItems(call);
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
        ChangeStockItems(call, Number(goods, "factory_id"), Number(goods, "goods_id"),
                         std::clamp<std::int64_t>(Number(goods, "num"), -kMostGoods, kMostGoods));
    }
    std::int64_t result = 0;
    if (const std::int64_t entry = call.Number("lumenfair2018/id")) {
        if (!MovePrize(call, entry, call.Number("lumenfair2018/before"), call.Number("lumenfair2018/after")))
            result = kPrizeMoved;
    } else {
        ChangePrizes(call, std::clamp<std::int64_t>(call.Number("lumenfair2018/num"), -kMostPrizes, kMostPrizes));
    }
    Put(call.reply, {{"result", result}});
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
