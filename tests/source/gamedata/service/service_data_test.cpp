/*
 * Checks how answers of the service become game data, and what later answers, resets and extend
 * entries do to it. Each test boots, builds an answer as XML and hands it to the read method of a
 * global table, then compares the fields, the requests or the list built from them. The goods list
 * joins two of these tables, so both must be read before it is built. Expected texts are in
 * Shift-JIS, and times that arrive in milliseconds are held in seconds.
 */
#include <gmock/gmock.h>

#include "gamedata/service/common_game_data.h"
#include "gamedata/service/extend_game_data.h"
#include "gamedata/service/goods_data_list.h"
#include "gamedata/service/hal_gene_info_game_data.h"
#include "gamedata/service/link_records.h"
#include "platform/text/sjis.h"
#include "tests/support/fake_service_link.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::Xml;
using testing::ElementsAre;
using testing::FieldsAre;
using enum EventSwitchId;

// A count of zero or less gives an empty text.
std::string Repeat(const std::string& text, int count) {
    std::string repeated;
    while (count-- > 0)
        repeated += text;
    return repeated;
}

class ServiceData : public test::GameDataTest {
protected:
    ServiceData() { Boot(); }
    static CCommonGameData& Common() { return gamedata::GameData<CCommonGameData>(); }
    static CExtendGameData& Extend() { return gamedata::GameData<CExtendGameData>(); }
};

TEST_F(ServiceData, TheCommonAnswerFillsItsLists) {
    const std::string goods = Xml("info", {{"goods_id", 1}, {"name", "羽ペン"}}) + Xml("info", {{"goods_id", 2}});
    const auto stock = [](int status) { return Xml("info", {{"status", status}, {"get_date", 5999}}); };
    Common().ReadCommon(
        Reply(Xml("quill_factory", {{"goods", goods}, {"stock", stock(0) + stock(3) + stock(7)}}) +
              Xml("campaign",
                  {{"stock", Xml({{"campaign_id", 7}, {"stock_num", 4}})}, {"stock", Xml({{"campaign_id", 8}})}}) +
              Xml("something", {{"info", Xml({{"ranking_id", 3}, {"unit_str", "点"}, {"time_end", 1768478400999}})}}) +
              Xml("weekly_music", {{"week_id", 1}, {"music_id", 87}, {"time_start", 2000}}) +
              Xml("weekly_music", {{"week_id", 2}})));

    EXPECT_EQ(Common().factoryGoods.at(0).name, "羽ペン"_sjis);
    EXPECT_EQ(Common().factoryGoods.at(1).name, "");
    // Status 3 keeps its date, 5999 ms cut down to 5 s. Status 7 is read as 0, and with status 0
    // the date is dropped, though all three were sent with one.
    EXPECT_THAT(Common().factoryStock, ElementsAre(FieldsAre(0, 0, 0, "", "", 0), FieldsAre(0, 0, 3, "", "", 5),
                                                   FieldsAre(0, 0, 0, "", "", 0)));
    // Of the two stocks sent, the one of campaign 7 is kept. Campaign 8 leaves no entry.
    EXPECT_EQ(Common().campaignStock.size(), 1u);
    EXPECT_EQ(Common().GetCampaignStock(), 4);
    EXPECT_THAT(Common().rankings, ElementsAre(FieldsAre(3, 0, "", "点"_sjis, 0, 0, 1768478400)));
    // Fields that the answer lacks read as 0, so the second week still gets its place in the list.
    EXPECT_THAT(Common().weeklyMusics, ElementsAre(FieldsAre(1, 87, 2, 0), FieldsAre(2, 0, 0, 0)));
}

TEST_F(ServiceData, AnAnsweredRequestRebuildsTheEventSwitches) {
    test::FakeServiceLink service;
    gamedata::SetServiceLink(&service);
    // The request is pending, and the second call must not send another one.
    EXPECT_FALSE(Common().UpdateRequest());
    EXPECT_FALSE(Common().UpdateRequest());
    std::string events;
    // Covers falling, negative and open ranges, a space or tab as separator, a misspelt name, a
    // lower-case name, a parameter that is no number, a huge range and an empty text.
    for (const char* text : {"FACTORY 10~8,20", "FACTORY\t-3~-2 7~", "STAMP_DISABLE 5", " DEFALUT_MUSIC_ID 272",
                             "arena_enable", "HEXA_ENABLE x1", "SIGMA_ENABLE 1~2000000000,6", ""})
        events += Xml("info", {{"event_id", text}});
    Common().ReadCommon(Reply(Xml({{"event", events}})));
    service.status = gamedata::ServiceRequestStatus::Succeeded;
    // The update that sees the success still returns false, and those after it return true without
    // sending again, so the request count stays at 1.
    EXPECT_FALSE(Common().UpdateRequest());
    EXPECT_TRUE(Common().UpdateRequest() && Common().UpdateRequest() && Common().HasRequestSucceeded());
    EXPECT_EQ(service.requestCount, 1);

    Common().RestartRequest();
    Common().UpdateRequest();
    service.status = gamedata::ServiceRequestStatus::Failed;
    Common().UpdateRequest();
    EXPECT_FALSE(Common().HasRequestSucceeded());
    // The failed second request does not raise the counter, so it tells how often an answer was
    // taken.
    EXPECT_EQ(Common().GetUpdateCounter(), 1u);

    // Both lines add to one list in order: 10~8 counts down to 10, 9, 8, and the open range 7~
    // gives 7 alone.
    EXPECT_THAT(GetEventParamList(FACTORY), ElementsAre(10, 9, 8, 20, -3, -2, 7));
    // The range of two thousand million numbers is dropped whole, and the 6 after it is still
    // read.
    EXPECT_THAT(GetEventParamList(SIGMA_ENABLE), ElementsAre(6));
    // The answer gives 5 alone, so 312 shows that the rebuild also puts in parameters of the
    // game's own.
    EXPECT_TRUE(EventParamContains(STAMP_DISABLE, 5) && EventParamContains(STAMP_DISABLE, 312));
    // The misspelt name in the answer stands for this switch, and the space before it is skipped.
    EXPECT_EQ(GetEventParam(DEFAULT_MUSIC_ID, 0), 272);
    EXPECT_TRUE(IsEventEnabled(HEXA_ENABLE));
    // The switch is on but x1 is not a number, so the fallback given as second argument comes
    // back.
    EXPECT_EQ(GetEventParam(HEXA_ENABLE, 9), 9);
    EXPECT_FALSE(IsEventEnabled(ARENA_ENABLE));
}

TEST_F(ServiceData, ExtendEntriesAreSortedByTypeAndCutToWholeCharacters) {
    // The first entry has neither type nor id, so it is filed under type 0 with an id of all ones.
    Extend().ReadExtend(Reply(
        Xml({{"extend", Xml("info", {{"param_num_5", -4}, {"param_str_2", Repeat("羽", 600)}}) +
                            Xml("info", {{"extend_type", 22}}) + Repeat(Xml("info", {{"extend_type", 5}}), 300)}})));
    ASSERT_EQ(Extend().GetEntries(0).size(), 1u);
    const ExtendEntry& entry = Extend().GetEntries(0)[0];
    EXPECT_EQ(entry.extend_id, 0xFFFFFFFF);
    EXPECT_EQ(entry.param_num_5, -4);
    // Each character takes two bytes, so 511 of them fill 1022. One more would need 1024 and is
    // left out whole.
    EXPECT_EQ(entry.param_str_2, Repeat("羽"_sjis, 511));
    // A type keeps 254 of the 300 entries sent, and type 22 is not held at all.
    EXPECT_EQ(Extend().GetEntries(5).size(), 254u);
    EXPECT_TRUE(Extend().GetEntries(22).empty());
}

TEST_F(ServiceData, ExtendEntriesChangeAndRemoveGoodsButAddNone) {
    const auto goods = [](int factory, int id) {
        return Xml("info",
                   {{"factory_id", factory}, {"goods_id", id}, {"name", "Pen"}, {"tex_name", "img/goods/a.png"}});
    };
    // CDATA keeps the inner tags as plain text, so they reach the list as a string and not as
    // child nodes of the entry. A remove value other than 0 takes the goods away.
    const auto change = [](int factory, int id, int remove, const std::string& first, const std::string& second = "") {
        return Xml("info", {{"extend_type", 16},
                            {"param_num_2", factory},
                            {"param_num_3", id},
                            {"param_num_5", remove},
                            {"param_str_1", "<![CDATA[" + first + "]]>"},
                            {"param_str_2", "<![CDATA[" + second + "]]>"}});
    };
    Common().ReadCommon(
        Reply(Xml("quill_factory", {{"goods", goods(1, 0) + goods(1, 5) + goods(2, 5) + goods(2, 6)}})));
    // The two strings are joined before they are read, since the reserve tag is split between
    // them. The unclosed goodsname changes nothing, and goods 9 does not exist, so no goods are
    // added, yet its display text is still used.
    Extend().ReadExtend(Reply(Xml(
        {{"extend",
          change(1, 5, 0, "<res", "erve>3</reserve><imagetexture>b.png</imagetexture><goodsindex>A12</goodsindex>") +
              change(1, 5, 0, "<goodsname>") + change(2, 5, 1, "") + change(2, 6, 0, "<reserve>3</reserve>") +
              change(1, 9, 0, "<goodsname>New</goodsname>", Xml("display_adj", {{"overorder_str", "完売"}}))}})));

    CGoodsDataList list;
    // Without a FACTORY parameter there is no list, even though goods were read.
    EXPECT_FALSE(list.Build());
    AddEventParam(FACTORY, "1");
    ASSERT_TRUE(list.Build());
    // Goods 0 of factory 1 is skipped, goods 5 of factory 2 is removed, and the index A12 is cut
    // to A1.
    EXPECT_THAT(list.GetGoods(), ElementsAre(FieldsAre(5, 1, 3, "A1", "Pen", "img/goods", "b.png"),
                                             FieldsAre(6, 2, 0, "", "Pen", "img/goods", "a.png")));
    EXPECT_EQ(list.GetInventoryText(), "　交換待ち"_sjis);
    EXPECT_EQ(list.GetOverOrderText(), "完売"_sjis);
    EXPECT_FALSE(list.IncludesReserve());
}

TEST_F(ServiceData, ThePlayersLinksGoWithThePlayerAndTheCabinetsStay) {
    CCreatorItemGameData& creator = gamedata::GameData<CCreatorItemGameData>();
    const std::string item = Xml("info", {{"creator_type", 12}, {"item_id", 4}});
    EXPECT_TRUE(creator.ReadCreatorItems(
        Reply(Xml({{"creator_item", Xml("info", {{"creator_type", 13}}) + Repeat(item, 256)}}))));
    // The list is full at 256 items, so another answer is refused and leaves it as it was.
    EXPECT_FALSE(creator.ReadCreatorItems(Reply(Xml({{"creator_item", item}}))));
    EXPECT_EQ(creator.items.size(), 256u);

    CForumInfluxGameData& forum = gamedata::GameData<CForumInfluxGameData>();
    forum.ReadForumInflux(Reply(
        Xml("foruminflux",
            {{"info", Xml({{"id", 1}, {"start_date", 86400999}, {"music", Xml({{"no", 2}, {"music_id", 87}})}})}})));
    EXPECT_THAT(forum.entries, ElementsAre(FieldsAre(1, 0, 86400, 0, ElementsAre(FieldsAre(2, 0, 87)), 0)));

    CPemrudLinkGameData& link = gamedata::GameData<CPemrudLinkGameData>();
    link.ReadLink(
        Reply(Xml("pemrud_link", {{"pemrud", Xml({{"music_id", 5}})}, {"quillmarrow", Xml({{"music_id", 8}})}})));

    ResetAllGameData();
    EXPECT_TRUE(creator.items.empty() && forum.entries.empty());
    // The links survive the reset. Those of quillmarrow come first with 0, then those of pemrud
    // with 6, whatever their order in the answer.
    EXPECT_THAT(link.links, ElementsAre(FieldsAre(8, 0), FieldsAre(5, 6)));
}

TEST_F(ServiceData, AGeneratorIsOfferedOnlyWithANameAndAnItem) {
    CHalGeneInfoGameData& generators = gamedata::GameData<CHalGeneInfoGameData>();
    const std::string name =
        Xml({{"halgene_id", 1}, {"halgene_name", "羽"}, {"halgene_name_english", std::string(256, 'x')}});
    // The name belongs to generator 1 both times. An item of generator 2 has no name to go with,
    // so nothing is offered.
    for (const int itemOf : {1, 2}) {
        generators.UpdateFromService(
            Reply(Xml("halgene", {{"info", name}, {"catalog", Xml({{"halgene_id", itemOf}})}})));
        EXPECT_EQ(generators.HasItems(), itemOf == 1);
    }
    // The second answer replaces the first instead of adding to it, and an English name of 256
    // characters is too long and reads as empty.
    EXPECT_THAT(generators.names, ElementsAre(FieldsAre(1, "羽"_sjis, "")));
}

}  // namespace
