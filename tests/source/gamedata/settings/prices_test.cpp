/*
 * These tests pin down how coin settings and e-money settings turn into credits, prices and two
 * stored records, and what becomes of those stores when they are damaged. Coin options travel to
 * the credit service's record and to qm_coin.xml; e-money prices are worked out from a pattern,
 * the coin options and the moment, then sent to the e-money service's record. Most cases store a
 * sound state, spoil one part of it, run the load or apply step again and compare the values, the
 * log and the files in the sandbox. Later tests cover the price rules alone: tax, coin reference,
 * premium starts, the game day and the limit of 500.
 */
#include <gmock/gmock.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/virtual_coin_prices.h"
#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"
#include "host/zel/fs.h"
#include "host/zel/time.h"
#include "platform/config.h"
#include "tests/support/fake_service_link.h"
#include "tests/support/game_data_fixture.h"

namespace {

using testing::ElementsAre;

/// A moment in January 2026, whose 17th is a Saturday.
std::uint32_t January(int day, int hour, int minute = 0) {
    // Years count from 1900, so 126 is 2026, and the month left out stands for January. The tests
    // count days on past the 31st: day 41 is 10 February and day 365 is 31 December.
    return zel_time_from_date({.year = 126, .day = day, .hour = hour, .minute = minute});
}

// Each test gets a new fixture, so coin and block start from their defaults. Tax is switched off
// after booting, which keeps the expected prices round: a light start is 200 and not a taxed
// amount.
class Prices : public test::GameDataTest {
protected:
    Prices() {
        Boot();
        gamedata::GameData<CCabinetSettingGameData>().tax.mode = gamedata::TaxMode::NotUsed;
    }

    /// What each copy of a damaged file in the storage holds.
    std::vector<std::string> CopiesOf(const std::string& file) const {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.HostPath("/dev/nvram"))) {
            const std::string name = entry.path().filename().string();
            // A copy's name ends in the clock second at which it was made, so copies are found by
            // prefix. The check for a regular file passes over the folders that one test puts
            // where copies would go.
            if (entry.is_regular_file() && name.starts_with(file + ".damaged-"))
                copies.push_back(zel::ReadFile("/dev/nvram/" + name).value_or(""));
        }
        return copies;
    }

    // The costs in here are stored as one less than the number of credits: 0 is one credit and 19
    // is twenty.
    CoinSettings coin;
    VirtualCoinSettings block;
};

TEST_F(Prices, CoinOptionsKeepWithinTheirRegionsLimits) {
    SetLightStartCredits(coin, 19);
    EXPECT_EQ(coin.lightStart, 19);
    // Nothing and less than nothing both end at the lowest stored value.
    for (const int credits : {0, -3}) {
        SetLightStartCredits(coin, credits);
        EXPECT_EQ(coin.lightStart, 0) << "one credit";
    }

    SetRegion('J');
    ResetCoinSettings(coin);
    EXPECT_EQ(coin.cardPrint, 0);
    // Choosing a rate also lifts costs that lie below the least ones for it. For region J and rate
    // 2 these are 2 and 8, so the card print goes up from 0 to 2.
    SetCoinRate(coin, 2);
    EXPECT_EQ(coin.cardPrint, 2);
    EXPECT_EQ(coin.generator, 8);
    // The light start carries the megamix battle start along to 5, while the arena battle start,
    // already higher at 7, stays as it is.
    coin.arenaBattleStart = 7;
    SetLightStartCredits(coin, 5);
    EXPECT_EQ(coin.arenaBattleStart, 7);
    EXPECT_EQ(coin.megamixBattleStart, 5);
    SetLightStartCredits(coin, 19);
    EXPECT_EQ(coin.lightStart, 9);
    // Values past the end are held at the highest: 12 is the last of the thirteen coin rates, and
    // 19 stands for twenty credits.
    SetCoinRate(coin, 99);
    gamedata::SetPremiumOptionCredits(coin, 99);
    EXPECT_EQ(coin.coinRate, 12);
    EXPECT_EQ(coin.premiumOption, 19);
    // Past the rates that have a least cost.
    SetCoinRate(coin, 5);
    SetCardPrintCredits(coin, 0);
    SetGeneratorCredits(coin, 0);
    EXPECT_EQ(coin.cardPrint, 0);
    EXPECT_EQ(coin.generator, 0);

    SetRegion('K');
    ResetCoinSettings(coin);
    // Region K has its own least card print of 5 at this rate. It has no least generator cost, so
    // the 2 seen here is not a minimum and the 0 set next is accepted.
    SetCoinRate(coin, 2);
    EXPECT_EQ(coin.cardPrint, 5);
    EXPECT_EQ(coin.generator, 2);
    SetGeneratorCredits(coin, 0);
    EXPECT_EQ(coin.generator, 0) << "the least generator cost is Japan's alone";
    SetCoinRate(coin, 0);
    SetCardPrintCredits(coin, 0);
    EXPECT_EQ(coin.cardPrint, 1) << "the least cost of the first rate";
    // The text is made from the stored value as well: 25 is held at 19 and shown as twenty, -3 is
    // held at 0 and shown as one, in the singular.
    EXPECT_EQ(GetCreditText(25), "20 CREDITS");
    EXPECT_EQ(GetCreditText(-3), "1 CREDIT");
}

// The least card print and generator costs by region and coin rate, as stored values: cheap credits cost more.
TEST_F(Prices, TheLeastPrintAndGeneratorCostsFollowTheRegionAndTheCoinRate) {
    // The lists are shorter than their arrays, and the rest is filled with zeros. So rates 5 to 12
    // are expected to have no least cost, and an empty list expects none at any rate.
    const struct {
        char region;
        std::array<int, 13> cardPrint;
        std::array<int, 13> generator;
    } cases[] = {{'J', {0, 1, 2, 0, 1}, {2, 5, 8, 1, 4}}, {'K', {1, 3, 5, 0, 2}, {}}, {'A', {}, {}}};
    for (const auto& c : cases) {
        SetRegion(c.region);
        for (int rate = 0; rate < std::ssize(c.cardPrint); ++rate) {
            // The rate is written straight into the field, since SetCoinRate would also move the
            // other costs.
            coin.coinRate = rate;
            EXPECT_EQ(GetCardPrintMinimum(coin), c.cardPrint[rate]) << c.region << rate;
            EXPECT_EQ(GetGeneratorMinimum(coin), c.generator[rate]) << c.region << rate;
        }
    }
}

TEST_F(Prices, CoinOptionsGoToTheCreditServiceAndComeBack) {
    // The values are given in the order of the fields and are mostly distinct, so that two swapped
    // bytes would show up in the record.
    coin = {true, true, 4, 2, 4, 5, 1, 6, 0, 7, 8, 9, 10};
    ASSERT_TRUE(SaveCoinSettings(coin));
    CreditOptionRecord record{};
    ulm_credit_get_option_blocking(record);
    // Credits are sent as one more than the stored value: light start 2 arrives as 3 in byte 1,
    // standard start 4 as 5 in byte 5. Card print 1 is two credits, and bytes 8 to 12 hold one to
    // five times that, 2 to 10. Bytes 13 to 17 hold the same amounts with one credit on top, 3 to
    // 11.
    EXPECT_THAT(std::span(record).first(24),
                ElementsAre(1, 3, 1, 1, 0, 5, 6, 7, 2, 4, 6, 8, 10, 3, 5, 7, 9, 11, 1, 8, 9, 10, 11, 1));
    // The coin rate is sent as a code and not as its index: rate 4 becomes 9.
    EXPECT_EQ(record[59], 9);

    CoinSettings loaded;
    ASSERT_TRUE(LoadCoinSettings(loaded));
    EXPECT_EQ(loaded, coin);
    EXPECT_TRUE(gamedata::ReadCreditOptionRecord()) << "free play and free first play on are sound";
    EXPECT_FALSE(log.Contains("is damaged"));

    // The region whose starts go up to 20 credits, and a generator of one credit.
    SetRegion('A');
    coin = {.coinRate = 3,
            .lightStart = 19,
            .standardStart = 19,
            .blasterStart = 19,
            .paradiseStart = 19,
            .premiumTimeStart = 19,
            .megamixBattleStart = 19,
            .arenaBattleStart = 19,
            .generator = 0};
    ASSERT_TRUE(SaveCoinSettings(coin));
    EXPECT_TRUE(gamedata::ReadCreditOptionRecord());
    // Cleared first, so that the comparison cannot pass on values left from the load above.
    loaded = {};
    ASSERT_TRUE(LoadCoinSettings(loaded));
    EXPECT_EQ(loaded, coin);
    EXPECT_FALSE(log.Contains("is damaged"));
}

// A load puts the settings together from two stores: the starts come from the credit record, free
// first play and the card print from qm_coin.xml. Damage in one store must therefore leave the
// values of the other alone, which is why each case expects a value from both.
TEST_F(Prices, ADamagedCoinRecordOrFileIsLoggedAndReadFieldByField) {
    coin = {.freeFirstPlay = true, .lightStart = 2, .standardStart = 5, .cardPrint = 3};
    ASSERT_TRUE(SaveCoinSettings(coin));
    CreditOptionRecord sound{};
    ulm_credit_get_option_blocking(sound);
    ASSERT_EQ(gamedata::ReadCreditOptionRecord(), sound);

    constexpr int kDefaultCardPrint = 1;
    // A byte of -1 leaves the record sound, a null file leaves the saved one in place, and an
    // empty logged text means that the case does not count as damage.
    struct Case {
        const char* name;
        int byte;
        std::uint8_t value;
        const char* file;
        const char* logged;
        int standardStart;
        bool freeFirstPlay;
        int cardPrint;
    };
    // A start that cannot be read keeps what the struct held before the load, which here is the
    // default.
    const int unchanged = CoinSettings().standardStart;
    // Sound card print 3 is four credits, so byte 9 should hold 8, and 7 breaks the rule. In the
    // file, a text that is not a number costs both values, while a number out of range costs only
    // its own field: with free first play 2 the card print of 4 is still read. A card print of 30
    // is merely lowered to the highest value, without a damage message.
    const Case cases[] = {
        {"free play 2", 0, 2, nullptr, "ulm_credit_option.bin is damaged: byte 0 holds 2", 5, true, 3},
        {"standard start 9 coded 200", 5, 200, nullptr, "byte 5 holds 200", unchanged, true, 3},
        {"a print that is not twice one", 9, 7, nullptr, "byte 9 holds 7", 5, true, 3},
        {"an unknown coin rate", 59, 77, nullptr, "byte 59 holds 77", 5, true, 3},
        {"a filler byte", 40, 0, nullptr, "byte 40 holds 0", 5, true, 3},
        {"a truncated file", -1, 0, "<coin><free_first_play __type=\"u32\">1</free", "qm_coin.xml is damaged", 5, false,
         kDefaultCardPrint},
        // A value that is not a number spoils the whole tree.
        {"banana", -1, 0,
         "<coin><free_first_play __type=\"u32\">banana</free_first_play>"
         "<zedizoz_card __type=\"u32\">4</zedizoz_card></coin>",
         "qm_coin.xml is damaged", 5, false, kDefaultCardPrint},
        {"free first play 2", -1, 0,
         "<coin><free_first_play __type=\"u32\">2</free_first_play>"
         "<zedizoz_card __type=\"u32\">4</zedizoz_card></coin>",
         "qm_coin.xml is damaged", 5, false, 4},
        {"no card print", -1, 0, "<coin><free_first_play __type=\"u32\">1</free_first_play></coin>",
         "qm_coin.xml is damaged", 5, true, kDefaultCardPrint},
        {"a card print past the highest", -1, 0,
         "<coin><free_first_play __type=\"u32\">1</free_first_play>"
         "<zedizoz_card __type=\"u32\">30</zedizoz_card></coin>",
         "", 5, true, gamedata::GetHighestCreditValue()},
    };
    for (const Case& c : cases) {
        // Saving first undoes the damage of the case before, so that each case has a single fault.
        ASSERT_TRUE(SaveCoinSettings(coin));
        CreditOptionRecord record = sound;
        if (c.byte >= 0) {
            record[c.byte] = c.value;
            ulm_credit_update_option_blocking(record);
            EXPECT_FALSE(gamedata::ReadCreditOptionRecord()) << c.name;
        }
        if (c.file)
            sandbox.Put("/dev/nvram/qm_coin.xml", c.file);
        // One log collects the messages of every case, so the counts are taken before the load and
        // must grow. Looking for the text alone could find an older message.
        const int logged = log.Count(c.logged);
        const int keptAside = log.Count("; it is kept as /dev/nvram/");
        CoinSettings loaded;
        ASSERT_TRUE(LoadCoinSettings(loaded)) << c.name;
        if (*c.logged != '\0') {
            EXPECT_GT(log.Count(c.logged), logged) << c.name;
            // The damaged file is copied aside untouched before it is written again.
            EXPECT_GT(log.Count("; it is kept as /dev/nvram/"), keptAside) << c.name;
        }
        // The copy has to match the damaged text exactly, which shows that it was made before the
        // file was put right.
        if (c.file && *c.logged != '\0') {
            EXPECT_GT(std::ranges::count(CopiesOf("qm_coin.xml"), std::string(c.file)), 0) << c.name;
        }
        EXPECT_EQ(loaded.standardStart, c.standardStart) << c.name;
        EXPECT_EQ(loaded.freeFirstPlay, c.freeFirstPlay) << c.name;
        EXPECT_EQ(loaded.cardPrint, c.cardPrint) << c.name;
        // The credit service charges by the record, which holds sound values again.
        EXPECT_TRUE(gamedata::ReadCreditOptionRecord()) << c.name;
    }
    // A free play byte without a known value leaves free play as it was.
    CreditOptionRecord record = sound;
    record[0] = 2;
    ulm_credit_update_option_blocking(record);
    CoinSettings loaded{.freePlay = true};
    ASSERT_TRUE(LoadCoinSettings(loaded));
    EXPECT_TRUE(loaded.freePlay);
}

// When the record cannot be read at all, the load still succeeds: the starts keep the values the
// struct came with, while free first play and the card print come from the intact coin file.
TEST_F(Prices, ACoinRecordThatCannotBeReadWholeIsLoggedAndWrittenAgainWithTheCoinFileKept) {
    coin = {.freeFirstPlay = true, .lightStart = 2, .standardStart = 5, .cardPrint = 3};
    const std::string path = "/dev/nvram/ulm_credit_option.bin";
    const auto host = sandbox.HostPath(path);
    // The folder gets an inner one so that it is not empty and a plain remove cannot clear it
    // away. It therefore stays in the record's place even when the load tries to write the record
    // again.
    const std::pair<const char*, std::function<void()>> damages[] = {
        {"cut short", [&] { std::filesystem::resize_file(host, 32); }},
        {"empty", [&] { std::filesystem::resize_file(host, 0); }},
        {"a folder", [&] { std::filesystem::remove(host), std::filesystem::create_directories(host / "inner"); }},
    };
    for (const auto& [damage, apply] : damages) {
        ASSERT_TRUE(SaveCoinSettings(coin));
        apply();
        CoinSettings loaded;
        EXPECT_TRUE(LoadCoinSettings(loaded)) << damage;
        EXPECT_TRUE(log.Contains("ulm_credit_option.bin is damaged: it cannot be read as 64 bytes")) << damage;
        EXPECT_EQ(loaded.standardStart, CoinSettings().standardStart) << damage;
        EXPECT_TRUE(loaded.freeFirstPlay) << damage;
        EXPECT_EQ(loaded.cardPrint, 3) << damage;
        // After a short or an empty file the load has written a readable record; the folder is the
        // one case where it could not.
        EXPECT_EQ(gamedata::ReadCreditOptionRecord().has_value(), std::string(damage) != "a folder") << damage;
        // This also clears the folder with its content, without which the next save would fail.
        // After the last round no record is left, which the check below the loop needs.
        std::filesystem::remove_all(host);
    }
    // A new cabinet has none.
    CoinSettings fresh;
    EXPECT_FALSE(LoadCoinSettings(fresh));
}

TEST_F(Prices, ADamagedEmoneyRecordIsSetAsideAndWrittenAgain) {
    // The same moment is used throughout the test, so the record written after a repair can be
    // compared with this one byte for byte.
    ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, January(15, 8)));
    VirtualCoinOptionRecord sound{};
    ASSERT_EQ(ulm_orbcoin_get_option(sound), 0);
    const int standardPrice = ulm_orbcoin_query_price(UlmOrbcoinItem::kStandardStart);

    struct Case {
        const char* name;
        int byte;  ///< -1 cuts the file short
        std::uint8_t value;
        const char* logged;
    };
    // Prices take two bytes each, low byte first, from byte 4 on. Spoiling byte 11 therefore
    // damages the price that begins at byte 10, the standard start, and the log names that first
    // byte.
    const Case cases[] = {
        {"enabled 2", 0, 2, "ulm_orbcoin_option.bin is damaged: byte 0 holds 2"},
        {"an unknown reference", 3, 9, "byte 3 holds 9"},
        {"a price over the highest", 11, 0x40, "byte 10 holds"},
        {"a filler byte", 2, 1, "byte 2 holds 1"},
        {"past the last price", 100, 255, "byte 100 holds 255"},
        {"a truncated file", -1, 0, "ulm_orbcoin_option.bin is damaged: it is not 128 bytes"},
    };
    for (const Case& c : cases) {
        VirtualCoinOptionRecord record = sound;
        // Forty bytes are too few for a record of 128. In the cases that change a byte this text
        // is replaced by the whole record, so that the copy set aside can be compared in the same
        // way.
        std::string damaged(40, '\x01');
        if (c.byte >= 0) {
            record[c.byte] = c.value;
            // The service takes the spoilt record without complaint; the damage comes to light
            // when the options are applied again.
            ASSERT_EQ(ulm_orbcoin_set_option(record), 0);
            damaged.assign(record.begin(), record.end());
        } else {
            sandbox.Put("/dev/nvram/ulm_orbcoin_option.bin", damaged);
        }
        const int keptAside = log.Count("; it is kept as /dev/nvram/ulm_orbcoin_option.bin.damaged-");
        ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, January(15, 8))) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        // Copied aside untouched, then written again from the settings alone.
        EXPECT_GT(log.Count("; it is kept as /dev/nvram/ulm_orbcoin_option.bin.damaged-"), keptAside) << c.name;
        EXPECT_GT(std::ranges::count(CopiesOf("ulm_orbcoin_option.bin"), damaged), 0) << c.name;
        VirtualCoinOptionRecord rewritten{};
        ASSERT_EQ(ulm_orbcoin_get_option(rewritten), 0) << c.name;
        EXPECT_EQ(rewritten, sound) << c.name;
        EXPECT_EQ(ulm_orbcoin_query_price(UlmOrbcoinItem::kStandardStart), standardPrice) << c.name;
    }
}

// The damaged record is the last evidence of what was stored, so it may be replaced only once a
// copy exists. Until then applying the settings fails, the file stays as it is and the price query
// answers -1.
TEST_F(Prices, ADamagedEmoneyRecordThatCannotBeSetAsideSellsNothingAndIsNotWrittenOver) {
    ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, January(15, 8)));
    VirtualCoinOptionRecord sound{};
    ASSERT_EQ(ulm_orbcoin_get_option(sound), 0);
    const int standardPrice = ulm_orbcoin_query_price(UlmOrbcoinItem::kStandardStart);
    constexpr std::string_view kRecord = "/dev/nvram/ulm_orbcoin_option.bin";

    VirtualCoinOptionRecord overpriced = sound;
    // The standard start's price at 0x4000 and more.
    overpriced[11] = 0x40;
    struct Case {
        const char* name;
        std::string damaged;
        const char* logged;
    };
    const Case cases[] = {
        {"a price over the highest", std::string(overpriced.begin(), overpriced.end()),
         "ulm_orbcoin_option.bin is damaged: byte 10 holds 240; the e-money options keep their defaults; it cannot be "
         "copied aside"},
        {"a truncated file", std::string(40, '\x01'),
         "ulm_orbcoin_option.bin is damaged: it is not 128 bytes; it cannot be copied aside"},
    };
    for (const Case& c : cases) {
        // Written to the file directly, because the service's own call takes a whole record and
        // could not leave one of 40 bytes.
        sandbox.Put(std::string(kRecord), c.damaged);
        // Folders where its copies would go, for the seconds that the case may take.
        constexpr std::int64_t kMsPerSecond = 1000;
        std::vector<std::string> blocked;
        // A copy is named after the current second, so this second and the next two are blocked,
        // in case the clock moves on during the case.
        for (std::int64_t second = zel_time_now_msec() / kMsPerSecond, last = second + 2; second <= last; ++second) {
            blocked.push_back(std::string(kRecord) + ".damaged-" + std::to_string(second));
            // A copy made by the case before may carry this same second, and a folder cannot be
            // created where a file lies.
            std::filesystem::remove(sandbox.HostPath(blocked.back()));
            std::filesystem::create_directories(sandbox.HostPath(blocked.back()));
        }
        EXPECT_FALSE(ApplyVirtualCoinSettings(block, coin, January(15, 8))) << c.name;
        EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        EXPECT_TRUE(
            log.Contains("ulm_orbcoin_option.bin is damaged and cannot be copied aside; it is not written over"))
            << c.name;
        EXPECT_EQ(zel::ReadFile(kRecord), c.damaged) << c.name;
        // Nothing is sold by the damaged prices that still lie there.
        EXPECT_EQ(ulm_orbcoin_query_price(UlmOrbcoinItem::kStandardStart), -1) << c.name;
        // A second try fares no better: the first failure must not be remembered as a reason to
        // write over the file.
        EXPECT_FALSE(ApplyVirtualCoinSettings(block, coin, January(15, 8))) << c.name;
        EXPECT_EQ(zel::ReadFile(kRecord), c.damaged) << c.name;

        // With the names free again, the same call makes the copy, rewrites the record and brings
        // the price back.
        for (const std::string& folder : blocked)
            std::filesystem::remove(sandbox.HostPath(folder));
        const int keptAside = log.Count("the damaged /dev/nvram/ulm_orbcoin_option.bin is kept as");
        EXPECT_TRUE(ApplyVirtualCoinSettings(block, coin, January(15, 8))) << c.name;
        EXPECT_GT(log.Count("the damaged /dev/nvram/ulm_orbcoin_option.bin is kept as"), keptAside) << c.name;
        EXPECT_GT(std::ranges::count(CopiesOf("ulm_orbcoin_option.bin"), c.damaged), 0) << c.name;
        VirtualCoinOptionRecord rewritten{};
        ASSERT_EQ(ulm_orbcoin_get_option(rewritten), 0) << c.name;
        EXPECT_EQ(rewritten, sound) << c.name;
        EXPECT_EQ(ulm_orbcoin_query_price(UlmOrbcoinItem::kStandardStart), standardPrice) << c.name;
    }
}

TEST_F(Prices, AnEmoneyRecordLargerThanMemoryIsNotReadWholeNorWrittenOver) {
    constexpr std::string_view kRecord = "/dev/nvram/ulm_orbcoin_option.bin";
    sandbox.Put(std::string(kRecord), std::string(40, '\x01'));
    // Resizing gives the file its length without the test having to build that much data. The
    // length has to be checked before the content is read, or the read would ask for more memory
    // than there is.
    std::filesystem::resize_file(sandbox.HostPath(std::string(kRecord)), test::kLargerThanMemory);
    VirtualCoinOptionRecord record{};
    // The call reports success and hands out a blank record, so its result alone does not tell a
    // caller that the options are lost.
    ASSERT_EQ(ulm_orbcoin_get_option(record), 0);
    EXPECT_TRUE(log.Contains("ulm_orbcoin_option.bin is damaged: it is not 128 bytes"));
    EXPECT_EQ(record, VirtualCoinOptionRecord{}) << "answered as options that are lost";
    // Too large to copy aside, so it is held.
    EXPECT_FALSE(ApplyVirtualCoinSettings(block, coin, January(15, 8)));
    EXPECT_TRUE(log.Contains("it is not 128 bytes; it cannot be copied aside"));
    EXPECT_EQ(zel_fs_stat(kRecord)->size, test::kLargerThanMemory);
    EXPECT_EQ(ulm_orbcoin_query_price(UlmOrbcoinItem::kStandardStart), -1);
}

// A folder in the record's place makes the service refuse to answer, unlike a damaged file, which
// it answers with blank options. The apply step must then stop before sending anything.
TEST_F(Prices, NoPricesGoToAnEmoneyServiceThatRefusesItsOptions) {
    const std::filesystem::path store = sandbox.HostPath("/dev/nvram/ulm_orbcoin_option.bin");
    std::filesystem::remove(store);
    std::filesystem::create_directories(store);
    VirtualCoinOptionRecord record{};
    ASSERT_NE(ulm_orbcoin_get_option(record), 0);
    EXPECT_TRUE(log.Contains("/dev/nvram/ulm_orbcoin_option.bin cannot be read"));
    EXPECT_FALSE(ApplyVirtualCoinSettings(block, coin, January(15, 8)));
    EXPECT_TRUE(log.Contains("refused its options"));
    EXPECT_TRUE(std::filesystem::is_directory(store)) << "nothing was sent";
}

TEST_F(Prices, ACoinFileThatCannotBeWrittenIsReported) {
    const std::filesystem::path file = sandbox.HostPath("/dev/nvram/qm_coin.xml");
    std::filesystem::remove(file);
    std::filesystem::create_directories(file);
    coin.lightStart = 2;
    EXPECT_FALSE(SaveCoinSettings(coin)) << "the credit service took its options, the file was not written";
    EXPECT_TRUE(log.Contains("cannot write /dev/nvram/qm_coin.xml"));
    // The two ways to fail are logged apart: this one concerns the file alone, and the credit
    // service did take the options. So the light start can still be loaded from its record.
    EXPECT_FALSE(log.Contains("refused"));
    CoinSettings loaded;
    ASSERT_TRUE(LoadCoinSettings(loaded));
    EXPECT_EQ(loaded.lightStart, 2);

    // Without the storage folder the credit service has nowhere to keep its record either, and now
    // it is the service that refuses.
    std::filesystem::remove_all(sandbox.HostPath("/dev/nvram"));
    EXPECT_FALSE(SaveCoinSettings(coin));
    EXPECT_TRUE(log.Contains("refused"));
    // Without the credit service's options nothing is read.
    loaded = {.lightStart = 4};
    EXPECT_FALSE(LoadCoinSettings(loaded));
    EXPECT_EQ(loaded, (CoinSettings{.lightStart = 4}));
}

TEST_F(Prices, CoinOptionsThatCouldNotBeStoredAreHandedOverAgainOnceThereIsRoom) {
    // Well into the run, as a cabinet is.
    zel::SleepFor(std::chrono::seconds(10));
    // The record has to go first, or the service would still have a coin ratio from an earlier
    // save.
    std::filesystem::remove(sandbox.HostPath("/dev/nvram/ulm_credit_option.bin"));
    zel::FillHostStorage(true);
    EXPECT_FALSE(SaveCoinSettings(coin));
    // This try fails while the storage is full, and the wait of five seconds counts from here. So
    // the next call does nothing although there is room again, and the one after the sleep
    // succeeds.
    gamedata::ApplyLostCoinSettings(coin);
    EXPECT_FALSE(ulm::GetCoinRatio());
    zel::FillHostStorage(false);
    // Tried again every five seconds, not at every call.
    gamedata::ApplyLostCoinSettings(coin);
    EXPECT_FALSE(ulm::GetCoinRatio());
    zel::SleepFor(std::chrono::seconds(5));
    gamedata::ApplyLostCoinSettings(coin);
    EXPECT_TRUE(ulm::GetCoinRatio());
    // Once the options are stored, a further call neither hands them over nor logs the message
    // again.
    gamedata::ApplyLostCoinSettings(coin);
    EXPECT_EQ(log.Count("the credit service holds the coin options again; coins are taken"), 1);
}

// An old file is filled up to 21 items: item1 keeps its 4, while the 9 in item40 gives way to 1. A
// file that already has item50 is left as it is, and so is one that cannot be parsed; both still
// count as success.
TEST_F(Prices, AnOlderCoinFileGetsTheNewItemsOnce) {
    const std::string path = "/dev/nvram/coin.xml";
    sandbox.Put(path, "<coin><item1>4</item1><item40>9</item40></coin>");
    EXPECT_TRUE(RebuildCoinXML());
    const auto tree = CZelProperty::Load(path);
    EXPECT_EQ(tree.Find("coin").Children().size(), 21u);
    EXPECT_EQ(tree.Get("coin/item1"), 4);
    EXPECT_EQ(tree.Get("coin/item40"), 1);

    for (const char* untouched : {"<coin><item50>2</item50></coin>", "<coin><item"}) {
        sandbox.Put(path, untouched);
        EXPECT_TRUE(RebuildCoinXML());
        EXPECT_EQ(zel::ReadFile(path), untouched);
    }
}

TEST_F(Prices, TaxRaisesAPriceWithinItsLimits) {
    // 21 less the old tax is exactly 20, which rounding up leaves as it is.
    for (const auto& [price, taxed] :
         {std::pair(100, 103), {240, 247}, {400, 411}, {80, 83}, {21, 21}, {0, 10}, {1000, 1000}})
        EXPECT_EQ(CTaxRateSettings().CalculateTaxInPriceFromNormalPrice(price), taxed);
}

TEST_F(Prices, FollowTheCoinsAsFarAsTheReferenceSays) {
    using enum gamedata::ReferenceToCredit;
    // The flag in the expected price is true where the coins moved it away from the pattern's own
    // price. A light start costs 200 by itself: Standard follows rate 1 down to 100 but stays at
    // 200 for rate 3, where Always goes up to 400.
    const struct {
        gamedata::ReferenceToCredit reference;
        int coinRate;
        gamedata::PlayKind kind;
        gamedata::VirtualCoinPrice expected;
    } cases[] = {
        {Limited, 1, gamedata::PlayKind::LightStart, {200, false}},
        {Limited, 0, gamedata::PlayKind::ParadiseStart, {400, false}},
        {Standard, 0, gamedata::PlayKind::LightStart, {200, false}},
        {Standard, 1, gamedata::PlayKind::LightStart, {100, true}},
        {Standard, 3, gamedata::PlayKind::LightStart, {200, false}},
        {Always, 3, gamedata::PlayKind::LightStart, {400, true}},
        {Always, 3, gamedata::PlayKind::StandardStart, {240, false}},
        {Expanded, 4, gamedata::PlayKind::StandardStart, {160, true}},
        {Expanded, 12, gamedata::PlayKind::BlasterStart, {1000, true}},
        {Standard, 0, gamedata::PlayKind::Print5, {500, false}},
        {Standard, 0, gamedata::PlayKind::PremiumPrint1, {180, false}},
        {Expanded, 0, gamedata::PlayKind::Generator, {300, false}},
        {Standard, 0, gamedata::PlayKind::MegamixBattleStart, {200, false}},
        {Standard, 0, gamedata::PlayKind::ArenaBattleStart, {200, false}},
        {Standard, 0, gamedata::PlayKind::PremiumTimeStart, {400, false}},
    };
    for (const auto& c : cases) {
        // Only pattern 1 is changed and asked for, so a lookup that ignored the index would fail
        // in the rows with a changed price.
        block.patterns[1].referenceToCredit = c.reference;
        coin.coinRate = c.coinRate;
        EXPECT_EQ(GetVirtualCoinPrice(block, c.kind, coin, 1), c.expected) << &c - cases;
    }
    // A coin rate outside the table follows no coins.
    for (const int rate : {-1, 13}) {
        coin.coinRate = rate;
        EXPECT_EQ(GetCreditReferencePrice(gamedata::PlayKind::LightStart, coin), 0) << rate;
    }
}

TEST_F(Prices, APremiumStartTakesOffAtMostHalf) {
    // The light start costs 200 times the basic rate, less the service value. At 15% it is 30:
    // taking off 10 leaves 20, but taking off 20 would pass the half, so it stops at 15. At 6% it
    // is 12, whose half lies below the least price, so 10 is charged. The flag marks the results
    // that a limit decided.
    const struct {
        std::uint32_t rate, value;
        gamedata::VirtualCoinPrice expected;
    } cases[] = {{100, 10, {190, false}}, {15, 10, {20, false}}, {15, 20, {15, true}}, {6, 10, {10, true}}};
    for (const auto& c : cases) {
        block.patterns[0].basicRate = c.rate;
        block.patterns[0].serviceValue = c.value;
        EXPECT_EQ(GetVirtualCoinPremiumPrice(block, gamedata::PlayKind::LightStart, coin, 0), c.expected) << &c - cases;
    }
}

TEST_F(Prices, TheGameDayBeginsAtFiveAndKnowsTheServicesHolidays) {
    // The first seven entries are the weekdays from Sunday on, and the eighth is for holidays. At
    // three on Saturday the 17th it is still Friday's game day, entry 5 with pattern 1; from five
    // on entry 6 applies.
    block.choices = {0, 0, 0, 0, 0, 1, 0, 2};
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(17, 3)), 1);
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(17, 5)), 0);

    test::FakeServiceLink service;
    gamedata::SetServiceLink(&service);
    // The calendar holds a year, a count and that many days counted from 0, so 40 is 10 February,
    // which January writes as day 41. The holiday lasts until five the next morning, as the check
    // for day 42 at four shows.
    service.calendar = {2026, 2, 10, 40};
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(41, 12)), 2);
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(42, 4)), 2);
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(40, 12)), 0);
    // The count promises far more days than follow it, and the list must not be read past its end.
    service.calendar = {2026, 30000};
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(41, 12)), 0);
    // New Year's Day from its first second, which the small hours of the 2nd belong to.
    service.calendar = {2026, 1, 0};
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(2, 0)), 2);
    // A count of none lists nothing, and neither does a calendar of year 0 or of a year still to come.
    const std::vector<std::int16_t> empty[] = {{2026, 0, 40}, {0, 2, 10, 40}, {2027, 2, 10, 40}};
    for (const auto& calendar : empty) {
        service.calendar = calendar;
        EXPECT_EQ(GetVirtualCoinDayValue(block, January(41, 12)), 0) << calendar[0] << " " << calendar[1];
    }
    // The last afternoon of the year is not the coming year's New Year's Day, less than a day before it.
    service.calendar = {2027, 1, 0};
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(365, 12)), 0);
    // A stored choice past the patterns takes the last.
    block.choices[3] = 7;
    EXPECT_EQ(GetVirtualCoinDayValue(block, January(14, 12)), 2);
}

TEST_F(Prices, ThePremiumWindowLiesWithinTheGameDay) {
    // Hours before five belong to the end of the game day, so a window from 23 to 2 runs across
    // midnight. A window from 7 to 7 is open until the game day ends: at 4:59 it still holds, at
    // 5:00 a new day has begun and seven is yet to come.
    const struct {
        std::uint32_t startHour, endHour;
        int hour, minute;
        bool expected;
    } cases[] = {
        {7, 11, 6, 59, false}, {7, 11, 7, 0, true}, {7, 11, 10, 59, true}, {7, 11, 11, 0, false}, {23, 2, 1, 59, true},
        {23, 2, 2, 0, false},  {7, 7, 4, 59, true}, {7, 7, 5, 0, false},   {9, 7, 6, 0, false},
    };
    block.patterns[0].premiumStart = 1;
    for (const auto& c : cases) {
        // The window is stored in minutes since midnight, so 23 o'clock is 1380.
        block.patterns[0].serviceTimeStart = c.startHour * 60;
        block.patterns[0].serviceTimeEnd = c.endHour * 60;
        EXPECT_EQ(IsPremiumStartTime(block, January(15, c.hour, c.minute)), c.expected) << &c - cases;
    }
}

TEST_F(Prices, TheServiceGetsPremiumPricesUntilTheDaysStartsAreUsedUp) {
    // Reads the 21 prices back from bytes 4 to 45 of the stored record, so the checks see what was
    // really sent.
    const auto sent = [] {
        VirtualCoinOptionRecord record{};
        ulm_orbcoin_get_option(record);
        std::vector<int> prices;
        for (int offset = 4; offset <= 44; offset += 2)
            prices.push_back(record[offset] | record[offset + 1] << 8);
        return prices;
    };
    block.patterns[0].premiumStart = 1;
    block.patterns[0].serviceLimit = 1;
    // The remaining starts must be filled before the prices are applied, since premium prices are
    // sent only while some remain.
    gamedata::ResetPremiumStartRemaining(block, January(15, 8));
    ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, January(15, 8)));
    // The starts are 10 cheaper than usual, such as 190 for 200 and 230 for 240, while the prints
    // and the generator keep their plain prices.
    EXPECT_THAT(sent(), ElementsAre(190, 0, 0, 230, 390, 390, 100, 200, 300, 400, 500, 180, 280, 380, 480, 580, 80, 390,
                                    190, 190, 300));

    gamedata::CountPremiumStart();
    gamedata::CountPremiumStart();
    EXPECT_EQ(PremiumStartRemaining(), 0) << "never below none";
    // Using up the last start does not change the stored prices by itself; this call sends the
    // plain ones and ends the premium state.
    ApplyVirtualCoinSettings(block, coin, January(15, 9));
    EXPECT_FALSE(PremiumStartActive());
    EXPECT_EQ(sent()[0], 200);

    // One minute before five it is still the game day of the 15th, so the count is not filled up
    // again until the next call.
    gamedata::UpdateVirtualCoinDay(block, January(16, 4, 59));
    EXPECT_EQ(PremiumStartRemaining(), 0);
    gamedata::UpdateVirtualCoinDay(block, January(16, 5));
    EXPECT_EQ(PremiumStartRemaining(), 1);
    // The starts were refilled but no prices have been sent since the plain ones, so this play was
    // not sold at a premium price and does not use one up.
    gamedata::CountPremiumStart();
    EXPECT_EQ(PremiumStartRemaining(), 1) << "a play is counted only while the premium prices were sent";
    // Once a game day.
    gamedata::SetPremiumStartRemaining(0);
    EXPECT_EQ(PremiumStartRemaining(), 0);
    gamedata::UpdateVirtualCoinDay(block, January(16, 9));
    EXPECT_EQ(PremiumStartRemaining(), 0);

    // At most 100 a day.
    gamedata::SetPremiumStartRemaining(150);
    EXPECT_EQ(PremiumStartRemaining(), 100);
    block.patterns[0].serviceLimit = 150;
    gamedata::ResetPremiumStartRemaining(block, January(15, 8));
    EXPECT_EQ(PremiumStartRemaining(), 100);
}

// A save sends the prices, and a record with the highest price and the last reference is read back as sound.
TEST_F(Prices, SavedPricesReachTheServiceAndComeBackSound) {
    ASSERT_TRUE(SaveVirtualCoinSettings(block, coin, January(15, 8)));
    EXPECT_EQ(ulm_orbcoin_query_price(UlmOrbcoinItem::kLightStart), 200);
    block.patterns[0].referenceToCredit = gamedata::ReferenceToCredit::Expanded;
    coin.coinRate = 12;
    // The second round is the real check: it reads the record that the first one stored, with the
    // price of 1000 in it, and would log damage if it took that for too high.
    for (int send = 0; send < 2; ++send)
        ASSERT_TRUE(ApplyVirtualCoinSettings(block, coin, January(15, 8)));
    EXPECT_EQ(ulm_orbcoin_query_price(UlmOrbcoinItem::kLightStart), 1000);
    EXPECT_FALSE(log.Contains("is damaged"));
}

TEST_F(Prices, OverFiveHundredCountsOnlyWhatTheCabinetSells) {
    // Five credits at a coin a credit come to 500, which is not over.
    block.patterns[0].referenceToCredit = gamedata::ReferenceToCredit::Expanded;
    // Stored 4 is five credits and 500, stored 5 is six credits and 600. The pattern gives the
    // same answers because its reference makes it follow the coin price.
    for (const auto& [lightStart, over] : {std::pair(4, false), {5, true}}) {
        coin.lightStart = lightStart;
        EXPECT_EQ(HasCreditPriceOver500(coin), over) << lightStart;
        EXPECT_EQ(HasPatternPriceOver500(block, coin, 0), over) << lightStart;
    }
    coin = {};
    block = {};
    // Both generator prices are over the limit, six credits making 600 and the pattern asking 510,
    // yet they do not count until the application mode below is set.
    coin.generator = 5;
    block.patterns[2].generatorPrice = 510;
    block.choices[7] = 2;
    EXPECT_FALSE(HasCreditPriceOver500(coin) || HasScheduledPriceOver500(block, coin));
    GetApplicationConfig().SetString("AppMode", "WLK");
    EXPECT_TRUE(HasCreditPriceOver500(coin) && HasScheduledPriceOver500(block, coin));
    for (const auto& [price, over] : {std::pair(500u, false), {501u, true}}) {
        block.patterns[2].generatorPrice = price;
        EXPECT_EQ(HasScheduledPriceOver500(block, coin), over) << price;
    }
    // Free play takes the credit price out of the count, and the holiday entry no longer points to
    // the pattern that costs 501.
    coin.freePlay = true;
    block.choices[7] = 1;
    EXPECT_FALSE(HasCreditPriceOver500(coin) || HasScheduledPriceOver500(block, coin));
    // The configuration is shared by the whole program, so it is put back for the tests that
    // follow.
    GetApplicationConfig() = {};
}

TEST_F(Prices, TheOperatorStepsTheServiceTimeRound) {
    // Stepping the hour keeps the minutes and wraps at midnight: 23:45 becomes 0:45. A negative
    // time counts as 0:00, so one hour back from it is 23:00.
    EXPECT_EQ(StepServiceHour(23 * 60 + 45, true), 45);
    EXPECT_EQ(StepServiceHour(-5, false), 23 * 60);
    // Stepping the quarter stays within the hour: 10:50 goes to 10:05 and not to 11:05, and the
    // step back leads from 10:05 to 10:50 again.
    EXPECT_EQ(StepServiceQuarter(650, true), 605);
    EXPECT_EQ(StepServiceQuarter(605, false), 650);
    EXPECT_EQ(StepServiceQuarter(-5, true), 15);
    EXPECT_EQ(FormatServiceLimit(block, 7), "10 PLAY FOR EACH DAY");
    // A pattern past the three shows the factory one; a value without a text shows none.
    block.patterns[2].basicRate = 50;
    EXPECT_EQ(FormatBasicRate(block, 3), "100%");
    // Expanded is the last reference, so 4 is a value without a name; it has to give an empty
    // text, and the pattern has to report itself out of range.
    block.patterns[0].referenceToCredit = static_cast<gamedata::ReferenceToCredit>(4);
    block.patterns[0].premiumStart = 2;
    EXPECT_EQ(FormatReferenceToCredit(block, 0), "");
    EXPECT_EQ(FormatPremiumStart(block, 0), "");
    EXPECT_FALSE(block.patterns[0].IsInRange());
    EXPECT_TRUE(VirtualCoinPattern{.referenceToCredit = gamedata::ReferenceToCredit::Limited}.IsInRange());
}

}  // namespace
