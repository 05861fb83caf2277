#include <gtest/gtest.h>

#include <set>

#include "assets/pictures/loose_pictures.h"
#include "gamedata/customize/custom_bgm.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "host/cabinet/faults.h"
#include "host/zel/env.h"
#include "platform/region.h"
#include "scene/station/halgene/halgene_item_caption.h"
#include "scene/station/halgene/halgene_save_queue.h"
#include "scene/station/halgene/halvorin_generator.h"
#include "tests/source/gamedata/rules/rules_fixture.h"
#include "tests/support/service_client_fixture.h"

namespace {

class HalGeneSaves : public test::ServiceClientTest {
protected:
    HalGeneSaves() { Enter(); }
    ~HalGeneSaves() override { cabinet::ClearFaults(); }

    /// Runs the queue until it has nothing left, for a bounded number of frames.
    void RunQueue() {
        for (int frame = 0; frame < 2000 && !queue.IsIdle(); ++frame) {
            queue.Step();
            Frame();
        }
    }

    static network::GeneratorRecord Draw(bool ticket) {
        return {.halgeneId = 1, .itemId = 3, .itemType = 19, .consumeType = ticket ? 2 : 0, .useTicket = ticket};
    }

    station::HalGeneSaveQueue queue;
};

TEST_F(HalGeneSaves, APaidDrawIsSentOnceWhenTheServiceTakesIt) {
    queue.Add(Draw(false));
    RunQueue();
    EXPECT_EQ(queue.GetLastOutcome(), station::HalGeneSaveQueue::Outcome::Saved);
    EXPECT_EQ(queue.GetLastSendCount(), 1u);
    EXPECT_EQ(queue.GetLastResult(), 1);

    // A ticket that the player does not hold is refused with 0, as a reply that never came reads.
    queue.Add(Draw(true));
    RunQueue();
    EXPECT_EQ(queue.GetLastOutcome(), station::HalGeneSaveQueue::Outcome::Saved);
    EXPECT_EQ(queue.GetLastResult(), 0);
}

TEST_F(HalGeneSaves, AFailingServiceSeesAPaidDrawThreeTimesAndATicketDrawOnce) {
    cabinet::SetFault(cabinet::Fault::ServiceError, true);
    const struct {
        bool ticket;
        std::uint32_t sends;
    } cases[] = {{false, 3}, {true, 1}};
    for (const auto& c : cases) {
        queue.Add(Draw(c.ticket));
        RunQueue();
        EXPECT_TRUE(queue.IsIdle());
        EXPECT_EQ(queue.GetLastOutcome(), station::HalGeneSaveQueue::Outcome::Failed) << c.ticket;
        EXPECT_EQ(queue.GetLastSendCount(), c.sends) << c.ticket;
    }
}

TEST_F(HalGeneSaves, TwoQuickDrawsGoOneAfterTheOther) {
    queue.Add(Draw(false));
    queue.Add(Draw(false));
    queue.Step();
    EXPECT_FALSE(queue.IsIdle());
    RunQueue();
    EXPECT_EQ(queue.GetLastOutcome(), station::HalGeneSaveQueue::Outcome::Saved);
    EXPECT_EQ(queue.GetLastSendCount(), 1u);
}

TEST(HalGeneItemPictures, AreLoadedByTheirTypeWithACommonOneForTheRest) {
    // The path read ahead is that of the loader's kind.
    const struct {
        HalGeneItem item;
        station::HalGeneItemLoader load;
        const char* kind;
    } cases[] = {
        {{19, 4, 0}, LoadHalGeneBgmItemTexture, "bgm"},     {{11, 120, 1}, LoadHalGeneCrewItemTexture, "crew"},
        {{18, 2, 0}, LoadHalGeneBgItemTexture, "bg"},       {{21, 2, 0}, LoadHalGeneSysBgItemTexture, "sysbg"},
        {{17, 3, 0}, LoadHalGeneStampItemTexture, "stamp"}, {{1, 2, 0}, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(station::GetHalGeneItemLoader(c.item), c.load) << c.item.type;
        EXPECT_EQ(station::GetHalGeneItemPicturePath(c.item),
                  c.kind ? GetHalGeneItemPath(c.kind, static_cast<int>(c.item.id)) : "")
            << c.item.type;
    }
    EXPECT_NE(station::GetHalGeneItemLoader({20, 1, 0}), nullptr);
    EXPECT_EQ(station::GetHalGeneItemPicturePath({20, 1, 0}), GetHalGeneItemPath("qorvan", 1));
}

class HalGeneMaskedItems : public test::RulesTest {};

TEST_F(HalGeneMaskedItems, HideASubMonitorBackgroundWhoseMusicTheRegionMasksUnlessTheServiceExemptsIt) {
    Start(test::MusicXml(1099, "", test::Xml("novice", {{"difnum", 1}, {"jacket_mask", 1 << 2}})));
    const struct {
        HalGeneItem item;
        bool masked;
    } cases[] = {
        {{18, 220, 0}, true}, {{18, 247, 0}, true}, {{18, 5, 0}, false}, {{21, 220, 0}, false}, {{1, 220, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(station::UsesMaskedItemDisplay(c.item), c.masked) << c.item.type << " " << c.item.id;
    AddEventParam(EventSwitchId::SUBBG_IGNORE_DISABLE, "220");
    EXPECT_FALSE(station::UsesMaskedItemDisplay({18, 220, 0}));
    EXPECT_TRUE(station::UsesMaskedItemDisplay({18, 247, 0}));
}

class HalGeneItemCaptions : public test::RulesTest {
protected:
    HalGeneItemCaptions() {
        const std::string koreanTitle = DecorateText("", TextLanguage::Korean) + "Reed [Ko]";
        sandbox.Put("/data/others/custom_bgm.xml",
                    "<custom_bgm><piece id=\"4\" file=\"a\" music=\"1099\"/><piece id=\"5\" file=\"b\"/></custom_bgm>");
        sandbox.Put("/data/others/chat_stamp.xml",
                    test::Xml("chat_stamp_data",
                              {{"info", test::Xml({{"id", 3}, {"filename", "a"}, {"title", "Ink [Up]"}})},
                               {"info", test::Xml({{"id", 6}, {"filename", "b"}, {"title", koreanTitle}})}}));
        sandbox.Put("/data/others/custom_qorvan.xml",
                    test::Xml("custom_qorvan_data",
                              {{"info", test::Xml({{"id", 0}, {"related_music", test::Xml({{"id", 1099}})}})},
                               {"info", test::Xml({{"id", 1}, {"related_music", ""}})}}));
        Start(test::MusicXml(1099, test::Xml({{"title_name", "Quill [Song]"}})));
        gamedata::LoadCustomBgmTable();
    }
};

TEST_F(HalGeneItemCaptions, NameTheKindAndWhatTheItemComesFromUnlessTheRegionMasksIt) {
    const std::string korean = DecorateText("", TextLanguage::Korean);
    const struct {
        HalGeneItem item;
        bool masked;
        std::string_view kind;
        std::string name;
    } cases[] = {
        {{19, 4, 0}, false, "item_kind_bgm", "Quill [[Song]"},
        {{19, 4, 0}, true, "item_kind_bgm", ""},
        {{19, 5, 0}, false, "item_kind_bgm", ""},
        {{17, 3, 0}, false, "item_kind_stamp", "Ink [[Up]"},
        {{17, 6, 0}, false, "item_kind_stamp", korean + "Reed [[Ko]"},
        {{17, 9, 0}, false, "item_kind_stamp", ""},
        {{20, 0, 0}, false, "item_kind_qorvan", "Quill [[Song]"},
        {{20, 1, 0}, false, "item_kind_qorvan", ""},
        {{11, 120, 1}, false, "item_kind_crew", ""},
        {{18, 2, 0}, false, "item_kind_bg", ""},
        {{21, 2, 0}, false, "item_kind_bg", ""},
        {{1, 2, 0}, false, "item_kind_other", ""},
    };
    for (const auto& c : cases) {
        const station::HalGeneItemCaption caption = station::DescribeHalGeneItem(c.item, c.masked);
        EXPECT_EQ(caption.kindPicture, c.kind) << c.item.type << " " << c.item.id;
        EXPECT_EQ(caption.name, c.name) << c.item.type << " " << c.item.id;
    }
}

class BuiltHalGeneItems : public test::GameDataTest {
protected:
    BuiltHalGeneItems() : GameDataTest(test::Sandbox::Data::Built) {
        Boot();
        gamedata::LoadCustomBgmTable();
    }
};

TEST_F(BuiltHalGeneItems, TheMenuMusicOfASongWithheldInKoreaIsShownMaskedThereOnly) {
    constexpr HalGeneItem kPaperLanterns{19, 4, 0};
    constexpr HalGeneItem kInkwellSunrise{19, 1, 0};
    for (const char* softId : {"QXR:K:G:A:2026010100", "QXR:J:G:A:2026010100", "QXR:A:G:A:2026010100"}) {
        zel::SetEnvString("/env/profile/soft_id_code", softId);
        EXPECT_EQ(station::UsesMaskedItemDisplay(kPaperLanterns), GetRegionCode() == platform::RegionCode::K) << softId;
        EXPECT_FALSE(station::UsesMaskedItemDisplay(kInkwellSunrise)) << softId;
    }
}

TEST_F(BuiltHalGeneItems, AGeneratorWithoutABannerOfItsOwnShowsTheDummy) {
    const qz2d::VemTexturePtr dummy = station::LoadHalGeneBanner(0);
    const qz2d::VemTexturePtr own = station::LoadHalGeneBanner(1);
    const qz2d::VemTexturePtr missing = station::LoadHalGeneBanner(98);
    EXPECT_TRUE(dummy && own && missing);
}

}  // namespace

namespace {

TEST(HalGeneItemVoice, LeavesOutTheLinesThatTheNavigatorLacks) {
    const auto none = [](int) { return false; };
    const auto secondCrewAndLastItemSilent = [](int voice) { return voice == 2 || voice == 6; };
    std::set<int> crew, items, crewWithout, itemsWithout;
    for (int draw = 0; draw < 200; ++draw) {
        crew.insert(station::PickHalGeneItemVoice(true, none));
        items.insert(station::PickHalGeneItemVoice(false, none));
        crewWithout.insert(station::PickHalGeneItemVoice(true, secondCrewAndLastItemSilent));
        itemsWithout.insert(station::PickHalGeneItemVoice(false, secondCrewAndLastItemSilent));
    }
    EXPECT_EQ(crew, (std::set<int>{2, 3}));
    EXPECT_EQ(items, (std::set<int>{4, 5, 6}));
    EXPECT_EQ(crewWithout, (std::set<int>{3}));
    EXPECT_EQ(itemsWithout, (std::set<int>{4, 5}));
}

}  // namespace
