/*
 * Exercises the catalogs of things a player can unlock or wear: charts for sale, unlock
 * conditions, appeal cards, title parts, chat stamps and printed cards. Most tests put small XML
 * files into the sandbox, boot or reset the game data so that they are read, and then query the
 * shared objects that GameData returns. Those objects keep their state within a test, so the order
 * of writing, booting and updating matters. The last fixture runs on the built data instead and
 * checks that defaults and pictures exist.
 */
#include <gmock/gmock.h>

#include "gamedata/catalog/aka_name_game_data.h"
#include "gamedata/catalog/appeal_card_info_game_data.h"
#include "gamedata/catalog/catalog_info_game_data.h"
#include "gamedata/catalog/custom_items.h"
#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/music/chart_availability.h"
#include "gamedata/music/music_queries.h"
#include "gamedata/rules/titles.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/text/localized_text.h"
#include "platform/files.h"
#include "platform/text/sjis.h"
#include "platform/worker_pool.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::ChartXml;
using test::MusicXml;
using test::Xml;
using testing::ElementsAre;

// Inherits the base constructors and does not boot by itself, so that each test can first write
// the files or choose the region it needs. BuiltCatalogs passes the built data through the same
// constructors.
class Catalogs : public test::GameDataTest {
protected:
    using GameDataTest::GameDataTest;
    static CCatalogInfoGameData& Catalog() { return gamedata::GameData<CCatalogInfoGameData>(); }
};

TEST_F(Catalogs, PricedChartsAreSoldWithTheServicesDiscount) {
    BootWithMusics(MusicXml(1, Xml({{"version", 3}, {"orv_ver", 2}, {"distribution_date", 20200304}}),
                            ChartXml("novice", 1, 2, 380) + ChartXml("advanced", 13, 2, -2) + ChartXml("exhaust", 14) +
                                ChartXml("orvelle", 17, 2, 500) + ChartXml("maximum", 18, 1, 900)));
    // A reference to the shared list, so assigning to it below changes what the next price
    // calculation sees.
    std::vector<gamedata::CatalogDiscount>& discounts = gamedata::GameData<CCommonGameData>().discounts;
    discounts = {{2, 1, 50}, {0, 1, 99}};
    // Run twice on purpose: the second update has to find the entry of the first, not add another,
    // which the size of 1 then confirms.
    ASSERT_TRUE(Catalog().UpdateUnlocks() && Catalog().UpdateUnlocks());
    ASSERT_EQ(Catalog().GetEntries(0).size(), 1u);
    CatalogEntry& entry = *Catalog().FindEntry(0, 1);
    // The price is 380 for novice, 120 as the default that -2 stands for on advanced, and 500 for
    // the chart at index 3. The 99 percent discount for type 0, id 1 leaves 10 of those 1000; the
    // 50 percent one names type 2 and does not apply. The date key is the distribution date with
    // two more digits, 00.
    EXPECT_EQ(std::tuple(entry.price, entry.discountedPrice, entry.dateKey), std::tuple(1000u, 10u, 2020030400));
    EXPECT_EQ(entry.state, gamedata::CatalogState::ForSale);
    EXPECT_EQ(entry.conditionTextEnglish, "PCB ONLY");
    EXPECT_EQ(Catalog().FindEntryForTopChart(1, 2), &entry);
    EXPECT_EQ(Catalog().FindEntryForTopChart(1, 4), nullptr);
    // Sums the charts from index 0 up to the given one: 380 + 120.
    EXPECT_EQ(Catalog().SumItemPrices(1, 1), 500);

    // An unlocked item no longer costs anything, which takes novice's 380 out of both sums checked
    // below.
    entry.items[0].flag = gamedata::UnlockState::Unlocked;
    // Adding a chart that the entry already holds returns false, yet can lower its price: 300
    // replaces 500, and neither 400 nor kNoPrice raises it again.
    for (const int price : {300, 400, gamedata::kNoPrice})
        EXPECT_FALSE(entry.AddItem(1, 3, price));
    discounts = {{0, 1, 100}};
    entry.UpdatePrice();
    // 120 for advanced plus the lowered 300. A discount of 100 percent takes nothing off, whereas
    // 99 percent did above.
    EXPECT_EQ(entry.discountedPrice, 420u);
    EXPECT_EQ(Catalog().SumItemPrices(1, 1), 120);
}

TEST_F(Catalogs, AConditionWithoutAnAvailableChartIsRetired) {
    // Four cases: a condition on a chart that can be had, one on a chart that is not available,
    // one on a music that does not exist, and an entry of a type that is not accepted.
    sandbox.Put("/data/others/unlock_catalog.xml", R"(<unlock_catalog>
        <entry type="2" id="1" state="1"><text_english>Clear it</text_english><item chart="0" price="-2"/></entry>
        <entry type="3" id="1"><item chart="1"/></entry>
        <entry type="2" id="99"><item chart="0"/></entry>
        <entry type="7" id="1"/></unlock_catalog>)");
    BootWithMusics(MusicXml(1, "", ChartXml("novice", 18, 2) + ChartXml("advanced", 2, 1)));
    // Entries of the file can be found only once UpdateUnlocks has run.
    EXPECT_EQ(Catalog().FindEntry(2, 1), nullptr);
    Catalog().UpdateUnlocks();
    const CatalogEntry& entry = *Catalog().FindEntryByItem(1, 0);
    // The price of -2 resolves to the default of the level 18 chart, 2000.
    EXPECT_EQ(std::tuple(entry.state, entry.price, entry.conditionTextEnglish),
              std::tuple(gamedata::CatalogState::Hidden, 2000u, "Clear it"));
    // The entries without an available chart stay in the list as Inactive, so they can still be
    // looked up; the one of type 7 is not there at all.
    EXPECT_EQ(Catalog().FindEntry(3, 1)->state, gamedata::CatalogState::Inactive);
    EXPECT_EQ(Catalog().FindEntry(2, 99)->previousState, gamedata::CatalogState::Inactive);
    EXPECT_EQ(Catalog().FindEntryForTopChart(99, 0), nullptr);
    EXPECT_EQ(Catalog().FindEntry(7, 1), nullptr);
    EXPECT_EQ(Catalog().IndexOfEntry(-1, 1), -1);
}

// A damaged price would overflow the sums that music select shows and charges; it is refused as beyond the highest that
// a chart may cost, and the chart sells at its default price.
TEST_F(Catalogs, AnItemsPriceBeyondAChartsIsLoggedWithItsEntryAndTakesTheDefaultPrice) {
    sandbox.Put("/data/others/unlock_catalog.xml", R"(<unlock_catalog><entry type="2" id="1">
        <item chart="0" price="2000000000"/><item chart="1" price="-3"/><item chart="2" price="9999"/>
        </entry></unlock_catalog>)");
    BootWithMusics(MusicXml(1, "", ChartXml("novice", 1) + ChartXml("advanced", 13) + ChartXml("exhaust", 14)));
    Catalog().UpdateUnlocks();
    const MusicInfoEntry& music = *FindMusic(1);
    // Charts 0 and 1 have their prices refused, so the expected sum is built from the defaults of
    // their levels.
    const int defaults = GetDefaultChartPrice(music, 0) + GetDefaultChartPrice(music, 1);
    EXPECT_EQ(Catalog().SumItemPrices(1, 1), defaults);
    // 9999 is the highest price accepted, so it counts in full and, as checked at the end, is not
    // logged.
    EXPECT_EQ(Catalog().SumItemPrices(1, 2), defaults + 9999);
    for (const char* refused : {"music 1's chart 0 at 2000000000", "music 1's chart 1 at -3"}) {
        EXPECT_TRUE(log.Contains(std::string("/data/others/unlock_catalog.xml: entry 1 of type 2 prices ") + refused +
                                 ", outside -2 to 9999; the chart takes its default price"))
            << refused;
    }
    EXPECT_FALSE(log.Contains("chart 2 at 9999"));
}

TEST_F(Catalogs, AFullListStopsTheBuilder) {
    std::string musics;
    // Ids 1500 to 3036 make 1537 musics with one entry each, one more than the 1536 that fit. The
    // update reports failure but keeps what it had added: 3035 is the last one in, 3036 is left
    // out.
    for (int id = 1500; id <= 3036; ++id)
        musics += MusicXml(id, "", ChartXml("novice", 1, 2, 10));
    BootWithMusics(musics);
    EXPECT_FALSE(Catalog().UpdateUnlocks());
    EXPECT_NE(Catalog().FindEntryByItem(3035, 0), nullptr);
    EXPECT_EQ(Catalog().FindEntryByItem(3036, 0), nullptr);
}

TEST_F(Catalogs, TheServiceCorrectsAppealCardsButAddsNone) {
    // Card 5 comes twice and the later one wins in the place of the first, so the list holds two
    // cards. Taking "[br:0]" out of its title once leaves "AB[br:0]C", so the removal has to
    // repeat until none is left. Messages keep their breaks.
    sandbox.Put("/data/others/appeal_card.xml", R"(<appeal_card_data>
        <card id="5"><info><title>Early</title></info></card><card id="6"/>
        <card id="5"><info><title>A[br:0]B[br[br:0]:0]C</title><texture>t</texture><genre>12</genre>
          <message_h>x[br:0]y</message_h><is_default>2</is_default></info></card></appeal_card_data>)");
    Boot();
    CAppealCardInfoGameData& cards = gamedata::GameData<CAppealCardInfoGameData>();
    ASSERT_EQ(cards.GetDefaultList().size(), 2u);
    AppealCardInfo expected = cards.GetDefaultList()[0];
    EXPECT_EQ(expected.title, "ABC");
    EXPECT_EQ(expected.messages[7], "x[br:0]y");
    EXPECT_TRUE(expected.isDefault && expected.HasGenre(5) && !expected.HasGenre(8));

    // Card 5 is in the table and gets corrected; card 7 is not and must not appear.
    cards.UpdateFromService(Reply(Xml(
        "appealcard", {{"info", Xml({{"appeal_id", 5}, {"title", "羽[br:0]"}, {"texture", "../t"}, {"message_h", ""}})},
                       {"info", Xml({{"appeal_id", 7}})}})));
    // Only the title is expected to change: the texture "../t" and the empty message leave the
    // table's values, and a title from the service keeps its break.
    expected.title = "羽[br:0]"_sjis;
    const AppealCardInfo* corrected = cards.FindCard(5);
    EXPECT_EQ(cards.FindCard(7), nullptr);

    // A reply without cards brings the table's own values back. The pointer taken before stays
    // usable and still shows the corrected card, so a holder of it is not cut off by an update.
    cards.UpdateFromService(Reply(""));
    EXPECT_EQ(cards.FindCard(5)->title, "ABC");
    EXPECT_EQ(*corrected, expected);
}

TEST_F(Catalogs, TitlePartsKeepTheLaterWordOfAnId) {
    Boot();
    EXPECT_TRUE(log.Contains("cannot open 'data/others/akaname_parts.xml'"));
    sandbox.Put("/data/others/akaname_parts.xml", R"(<akaname_parts><part id="5"><word>A</word></part>
        <part><word>None</word></part><part id="5"><word>B </word><default>2</default></part></akaname_parts>)");
    CAkaNameGameData& parts = gamedata::GameData<CAkaNameGameData>();
    // Boot has already looked for the file and logged that it is missing; the reset is what reads
    // the new one. The part without an id is dropped, and the trailing space of "B " is kept.
    parts.Reset();
    EXPECT_THAT(parts.GetWords(), ElementsAre(testing::Pair(5, "B ")));
    EXPECT_TRUE(parts.IsDefaultPart(5));
    EXPECT_EQ(parts.GetWord(6), "");
}

TEST_F(Catalogs, TitlePartsReadAheadAreTakenByTheNextResetAlone) {
    Boot();
    sandbox.Put("/data/others/akaname_parts.xml",
                R"(<akaname_parts><part id="1"><word>Early</word></part></akaname_parts>)");
    CAkaNameGameData& parts = gamedata::GameData<CAkaNameGameData>();
    parts.ReadFileAhead();
    // The read has to be over before the file is replaced, or it could pick up "Late" and the test
    // would prove nothing.
    GetBackgroundWorkerPool().WaitUntilIdle();
    sandbox.Put("/data/others/akaname_parts.xml",
                R"(<akaname_parts><part id="2"><word>Late</word></part></akaname_parts>)");
    parts.Reset();
    EXPECT_THAT(parts.GetWords(), ElementsAre(testing::Pair(1, "Early")));
    // The words read ahead were used up by the first reset, so this one goes to the file again.
    parts.Reset();
    EXPECT_THAT(parts.GetWords(), ElementsAre(testing::Pair(2, "Late")));
    // A reset that comes while the file is still being read waits for it.
    parts.ReadFileAhead();
    parts.Reset();
    EXPECT_THAT(parts.GetWords(), ElementsAre(testing::Pair(2, "Late")));
}

TEST_F(Catalogs, TitlePartsAreInTheRegionsLanguageAndFallBackToEnglish) {
    Boot();
    // Part 2 has no Japanese word and part 3 an empty one; both have to fall back to English.
    sandbox.Put("/data/others/akaname_parts.xml", R"(<akaname_parts><part id="1" ja="赤銅の"><word>Copper </word></part>
        <part id="2"><word>Quill</word></part><part id="3" ja=""><word>Heron</word></part></akaname_parts>)");
    // Korean words of parts that the table lacks add none.
    sandbox.Put("/data/others/akaname_parts.ko.xml", R"(<akaname_parts><part id="1"><word>적동의 </word></part>
        <part id="3"><word></word></part><part id="4"><word>혜성</word></part></akaname_parts>)");
    const std::string korean = DecorateText("적동의 ", TextLanguage::Korean);
    CAkaNameGameData& parts = gamedata::GameData<CAkaNameGameData>();
    for (const auto& [region, first] : {std::pair<char, std::string>{'A', "Copper "}, {'J', "赤銅の"}, {'K', korean}}) {
        // The region has to be set before the reset, which picks the words. The loop ends with
        // Korea, and the titles below rely on that.
        SetRegion(region);
        parts.Reset();
        EXPECT_THAT(parts.GetWords(),
                    ElementsAre(testing::Pair(1, first), testing::Pair(2, "Quill"), testing::Pair(3, "Heron")))
            << region;
    }
    // A word of code page 932 after a Korean one goes back to its own font; to draw, a word's "[" is no markup.
    EXPECT_EQ(BuildTitle({1, 2, 0}), korean + "[f:12]Quill");
    // Only the opening bracket is doubled for drawing, so "[Q]" becomes "[[Q]". Placed first, with
    // no Korean word before it, it needs no font tag either.
    parts.SetWord(2, "[Q]");
    EXPECT_EQ(BuildTitleMarkup({1, 2, 0}), korean + "[f:12][[Q]");
    EXPECT_EQ(BuildTitleMarkup({2, 1, 0}), "[[Q]" + korean);
}

TEST_F(Catalogs, AStampIsWithheldUnlessTheServiceExemptsIt) {
    // Of two stamps with the same id the later one replaces the whole earlier one, giving file "b"
    // and sound index 2.
    sandbox.Put("/data/others/chat_stamp.xml",
                Xml("chat_stamp_data", {{"info", Xml({{"id", 3}, {"filename", "a"}})},
                                        {"info", Xml({{"id", 3}, {"filename", "b"}, {"se_index", 2}})}}));
    sandbox.Put("/data/others/custom_qorvan.xml",
                Xml("custom_qorvan_data", {{"info", Xml("related_music", {{"id", 1}, {"id", "x"}, {"id", 3}})}}));
    Boot();
    const ChatStampGameData& stamps = gamedata::GameData<ChatStampGameData>();
    EXPECT_THAT(stamps.GetStamp(3), testing::Optional(testing::FieldsAre(3, "b", "", 2, "", "")));
    EXPECT_FALSE(stamps.GetStamp(std::nullopt));
    // Both switches name stamps by id and are looked at on each query, so no reset is needed; the
    // exemption outweighs the ban on the same id.
    AddEventParam(EventSwitchId::STAMP_DISABLE, "3");
    EXPECT_FALSE(stamps.GetStamp(3));
    AddEventParam(EventSwitchId::STAMP_IGNORE_DISABLE, "3");
    EXPECT_TRUE(stamps.GetStamp(3));
    // The id "x" is no number and is skipped without losing the 3 after it.
    EXPECT_THAT(gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(0).value().relatedMusicIds, ElementsAre(1, 3));
}

TEST_F(Catalogs, StampTitlesAreInTheRegionsLanguageAndFallBackToEnglish) {
    sandbox.Put("/data/others/chat_stamp.xml",
                R"(<chat_stamp_data><info ja="やった！"><id>1</id><title>Yes!</title></info>
        <info><id>2</id><title>Wait!</title></info><info ja="おやすみ"><id>3</id><title>Good night</title></info>
        </chat_stamp_data>)");
    // A Korean title of a stamp that the table lacks adds none.
    sandbox.Put("/data/others/chat_stamp.ko.xml", R"(<chat_stamp_data><info><id>1</id><title>좋아!</title></info>
        <info><id>3</id><title></title></info><info><id>4</id><title>잠깐!</title></info></chat_stamp_data>)");
    for (const auto& [region, first, last] : {std::tuple<char, std::string, std::string>{'A', "Yes!", "Good night"},
                                              {'J', "やった！", "おやすみ"},
                                              {'K', DecorateText("좋아!", TextLanguage::Korean), "Good night"}}) {
        // Boots again for each region, after setting it, so that the titles are read in its
        // language.
        SetRegion(region);
        Boot();
        const ChatStampGameData& stamps = gamedata::GameData<ChatStampGameData>();
        EXPECT_THAT(stamps.GetStamps(), testing::SizeIs(3)) << region;
        EXPECT_EQ(stamps.GetStamp(1).value().title, first) << region;
        EXPECT_EQ(stamps.GetStamp(2).value().title, "Wait!") << region;
        EXPECT_EQ(stamps.GetStamp(3).value().title, last) << region;
    }
}

TEST_F(Catalogs, APrintedCardIsReadWithinItsLimits) {
    const auto read = [this](int bright) {
        const std::string info =
            Xml("info", {{"bright", bright}, {"title", std::string(70, 'x')}, {"texture", "gn_0001"}});
        return ReadZedizozCardEntry(Reply("<card id=\"4\">" + info + "</card>").Find("card"));
    };
    const ZedizozCardEntry card = read(150);
    // The brightness of 150 is cut to 101 and the title of 70 characters to 63. Printing has its
    // own bound, so -120 comes out as -100 below.
    EXPECT_EQ(std::tuple(card.id, card.type, card.bright, card.title.size()), std::tuple(4, 0u, 101, 63u));
    EXPECT_EQ(GetZedizozCardSmallTexture(card), "gn_0001_s");
    EXPECT_EQ(GetZedizozCardPrintBright(read(-120)), -100);
}

class BuiltCatalogs : public Catalogs {
protected:
    BuiltCatalogs() : Catalogs(test::Sandbox::Data::Built) { Boot(); }
};

TEST_F(BuiltCatalogs, HoldTheDefaultsAndNameOnlyPicturesThatExist) {
    const CAppealCardInfoGameData& cards = gamedata::GameData<CAppealCardInfoGameData>();
    ASSERT_NE(cards.FindCard(gamedata::kDefaultAppealCardId), nullptr);
    for (const AppealCardInfo& card : cards.GetDefaultList())
        EXPECT_TRUE(FileExists("/data/graphics/ap_card/" + card.texture + ".png")) << card.id;

    const ChatStampGameData& stamps = gamedata::GameData<ChatStampGameData>();
    EXPECT_TRUE(stamps.GetStamp(gamedata::kDefaultChatStampId));
    for (const auto& [key, stamp] : stamps.GetStamps())
        EXPECT_TRUE(FileExists("/data/graphics/chat_stamp/" + stamp.filename + ".png")) << stamp.filename;

    // An unknown part gives an empty word, so a word that is not empty shows that the default part
    // exists.
    EXPECT_NE(gamedata::GameData<CAkaNameGameData>().GetWord(gamedata::kDefaultAkaNamePartId), "");
    EXPECT_TRUE(gamedata::GameData<CustomQorvanInfoGameData>().GetInfo(0));
    // The catalog lists have to be filled before the loop looks at them; it starts at type 2 and
    // leaves types 0 and 1 unchecked.
    Catalog().UpdateUnlocks();
    for (int type = 2; type < gamedata::kCatalogTypeCount; ++type)
        EXPECT_FALSE(Catalog().GetEntries(type).empty()) << type;
}

}  // namespace
