/*
 * Drives the cabinet library through its calls, with ServiceRig providing the service, a sandbox
 * holding the files, a captured log and a stepped clock that zel::SleepFor moves on. A request to
 * the service is started by one call and then polled until it is no longer busy. ulm_exit stands
 * for a restart: what the library gives after it has to come from the state file or the service's
 * database. Faults stay set until they are cleared, so later steps of a test depend on the order
 * of those calls.
 */
#include <filesystem>
#include <functional>
#include <future>
#include <vector>

#include "host/ulm/credit.h"
#include "host/ulm/options.h"
#include "host/ulm/orbcoin.h"
#include "host/ulm/system.h"
#include "host/zel/env.h"
#include "host/zel/fs.h"
#include "host/zel/time.h"
#include "tests/support/service_rig.h"

namespace {

using namespace std::chrono_literals;
using cabinet::Fault;
using test::ServiceRig;
using Result = UlmOrbcoinResult;

constexpr const char* kState = "/dev/nvram/ulm_state.xml";
/// Within which a save that a frame hands over has reached the disc.
constexpr auto kFrame = 16ms;
// 262144 letters, enough to exhaust the stack of a parser that recurses once for each.
constexpr std::size_t kLongName = 1 << 18;

class ServiceLibrary : public ::testing::Test {
protected:
    static Result Await(Result (*poll)()) { return ServiceRig::Await(poll, Result::Busy); }

    /// A light start costs 1000. E-money is offered in Japan only.
    static void CheckIn() {
        zel::SetEnvString("/env/profile/soft_id_code", "QXR:J:F:A:2026010100");
        // The last two bytes are the price with the low byte first: 0x03E8 is 1000.
        ulm_orbcoin_set_option({1, 0, 0, 0, 0xE8, 0x03});
        // ASSERT needs a function that returns void, and a failure ends this helper but not the
        // test that called it.
        ASSERT_EQ(ServiceRig::LogIn(), UlmCardStatus::Ok);
        ulm_orbcoin_checkin(ServiceRig::kCard, UlmCardKind::Vicinity, ServiceRig::kPin);
        ASSERT_EQ(Await(ulm_orbcoin_query_checkin_status), Result::Done);
    }

    // Gives the final result of one payment, whether it was charged or refused.
    static Result Pay() {
        ulm_orbcoin_consume(UlmOrbcoinItem::kLightStart);
        return Await(ulm_orbcoin_query_consume_status);
    }

    // The poll itself fills income, so a test reads the figures there after Done.
    Result ReadIncome(const std::string& password) {
        ulm_orbcoin_incomelog(password);
        return ServiceRig::Await([&] { return ulm_orbcoin_incomelog_wait(income); }, Result::Busy);
    }

    // The order matters: the rig is built on the sandbox, and as members go in reverse it is gone
    // before the clock, the log and the sandbox are.
    test::Sandbox sandbox;
    test::LogCapture log;
    zel::SteppedClock clock;
    ServiceRig rig{sandbox};
    VirtualCoinIncomeLog income;
};

TEST_F(ServiceLibrary, GivesAReferenceIdOnlyForTheRightPin) {
    EXPECT_EQ(ServiceRig::Inquire("not a card"), UlmCardStatus::Invalid);
    EXPECT_EQ(ServiceRig::LogIn(ServiceRig::kCard, "7391"), UlmCardStatus::Ok);
    EXPECT_FALSE(ulm_cardmng_get_refid().empty());
    EXPECT_NE(rig.Ask("SELECT hash FROM secrets"), "7391");

    // The card already has a PIN. Activating it again with another is refused, and 7391 goes on
    // working below.
    ulm_cardmng_cardactivate(ServiceRig::kCard, UlmCardKind::Vicinity, "0000");
    EXPECT_EQ(ServiceRig::AwaitCard(ulm_cardmng_cardactivate_wait), UlmCardStatus::Invalid);
    // Ten misses are each answered as a wrong PIN. The lock shows at the next login, even though
    // its PIN is right.
    for (int guess = 0; guess < 10; ++guess)
        EXPECT_EQ(ServiceRig::LogIn(ServiceRig::kCard, "0000"), UlmCardStatus::WrongPin);
    EXPECT_EQ(ServiceRig::LogIn(ServiceRig::kCard, "7391"), UlmCardStatus::Locked);
    // The id given by the first login must not outlast a refused one.
    EXPECT_EQ(ulm_cardmng_get_refid(), "");
    // Ten minutes is as long as the lock lasts.
    zel::SleepFor(10min);
    EXPECT_EQ(ServiceRig::LogIn(ServiceRig::kCard, "7391"), UlmCardStatus::Ok);
    EXPECT_FALSE(log.Contains("7391"));
}

TEST_F(ServiceLibrary, CountsABoughtCreditOnceItIsOnTheDiscAndASpentOneAtOnce) {
    CreditOptionRecord options{0, 1};
    options[59] = 1;  // A coin gives a credit.
    ulm_credit_update_option_blocking(options);
    ASSERT_TRUE(ulm_credit_takes_coins());
    // The closing bracket after the 1 keeps a count such as 10 from matching.
    const auto heldCredits = [&] { return zel::ReadFile(kState).value_or("").find("<credits __type=\"s32\">1<"); };
    ulm_credit_coin_throw(1);
    // The frame that took the coin does not wait for the disc, and shows nothing that a kill would lose.
    EXPECT_EQ(heldCredits(), std::string::npos);
    EXPECT_EQ(ulm_credit_get_status().credits, 0);
    EXPECT_EQ(ulm_credit_confirm(UlmPlayType::kLightStart), 1);
    // The coin is taken but not yet written, so its credit cannot be spent.
    EXPECT_FALSE(ulm_credit_consume(UlmPlayType::kLightStart));
    zel::SleepFor(kFrame);
    EXPECT_NE(heldCredits(), std::string::npos);
    EXPECT_EQ(ulm_credit_get_status().credits, 1);
    EXPECT_TRUE(ulm_credit_consume(UlmPlayType::kLightStart));
    EXPECT_EQ(ulm_credit_get_status().credits, 0);
    // The credit just spent is gone at once, without waiting for a write.
    EXPECT_FALSE(ulm_credit_consume(UlmPlayType::kLightStart));
    ulm_exit();
    // The spending reached the file too, so the restart does not bring the credit back.
    EXPECT_EQ(ulm_credit_get_status().credits, 0);
}

// The options that a frame hands over to be written later are what the next read gives: it waits for the write.
TEST_F(ServiceLibrary, AReadOfTheCreditOptionsWaitsForTheWriteHandedOverBeforeIt) {
    CreditOptionRecord before{0, 1};
    ulm_credit_update_option_blocking(before);
    CreditOptionRecord after = before;
    after[59] = 1;
    // Hands the options over but writes nothing yet; the write happens when the returned function
    // is called.
    const std::function<int()> write = ulm_credit_update_option_later(after);
    // The read needs a thread of its own, since it blocks until this one calls write.
    std::future<CreditOptionRecord> read = std::async(std::launch::async, [] {
        CreditOptionRecord record{};
        EXPECT_EQ(ulm_credit_get_option_blocking(record), 0);
        return record;
    });
    // This wait is in real time. EXPECT lets the test go on to the write: leaving here would hang
    // in the future's destructor, which waits for the read.
    EXPECT_EQ(read.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(write(), 0);
    EXPECT_EQ(read.get(), after);
}

TEST_F(ServiceLibrary, KeepsCoinsAndCreditsOverARestart) {
    CreditOptionRecord options{0, 2};
    options[59] = 9;  // Two coins give three credits.
    ulm_credit_update_option_blocking(options);
    // Two of the three coins give three credits and one coin stays over. The play costs two, so
    // one credit is left, too few for a second play; hence one credit and one coin after the
    // restart.
    ulm_credit_coin_throw(3);
    zel::SleepFor(kFrame);
    EXPECT_TRUE(ulm_credit_consume(UlmPlayType::kLightStart));
    EXPECT_FALSE(ulm_credit_consume(UlmPlayType::kLightStart));
    ulm_exit();
    ulm_credit_reset();
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{1, 1}));
    EXPECT_EQ(ulm_credit_confirm(UlmPlayType::kLightStart), 1);
    // A play type out of range gives no value instead of a number.
    EXPECT_EQ(ulm_credit_confirm(64), std::nullopt);
}

TEST_F(ServiceLibrary, KeepsWhatADamagedStateFileStillHoldsAndSetsTheFileAside) {
    CreditOptionRecord options{0, 2};
    options[59] = 1;  // A coin gives a credit.
    ulm_credit_update_option_blocking(options);
    // Each call adds one credit without a coin, which makes the 5 looked for in the file below.
    for (int i = 0; i < 5; ++i)
        ulm_credit_service();
    ulm_exit();
    const std::string whole = zel::ReadFile(kState).value();
    const std::size_t creditsEnd = whole.find("</credits>") + std::string_view("</credits>").size();
    ASSERT_NE(whole.find("<credits __type=\"s32\">5</credits>"), std::string::npos) << whole;

    // Cut right after the closing tag, the 5 credits are whole and kept while the coins are lost.
    // Cut three characters earlier, the tag is torn and the credits start from 0.
    const struct {
        std::string content;
        UlmCreditStatus kept;
    } cases[] = {
        {whole.substr(0, creditsEnd), {5, 0}},
        {whole.substr(0, creditsEnd - 3), {0, 0}},
        {"", {0, 0}},
        {std::string("\x9f\x02<ulm>\xff\x00", 8), {0, 0}},
        // A name that runs on to the end of the file, as long as no stack would hold a step of its own for each
        // of its letters.
        {whole.substr(0, creditsEnd) + "<" + std::string(kLongName, 'c'), {5, 0}},
    };
    const std::string setAside = "; kept as " + std::string(kState) + ".damaged-";
    // The log runs on over all cases, so each adds one to both counts. The count goes up in the
    // second check, after the first has used it.
    for (int count = 1; const auto& c : cases) {
        sandbox.Put(kState, c.content);
        // The first question after ulm_exit reads the file, and with that sets the damaged one
        // aside.
        EXPECT_EQ(ulm_credit_get_status(), c.kept) << c.content;
        EXPECT_EQ(log.Count(std::string(kState) + " line "), count) << c.content;
        EXPECT_EQ(log.Count(setAside), count++) << c.content;
        // Two coins must survive a restart on top of what was kept, which shows that a sound file
        // has taken the damaged one's place.
        ulm_credit_coin_throw(2);
        ulm_exit();
        EXPECT_EQ(ulm_credit_get_status().credits, c.kept.credits + 2) << c.content;
        // Lets go of the numbers just read; otherwise the next case's file would not be looked at.
        ulm_exit();
    }
    std::filesystem::remove(sandbox.HostPath(kState));
    std::filesystem::create_directory(sandbox.HostPath(kState));
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{0, 0}));
    EXPECT_TRUE(log.Contains(std::string(kState) + " is a folder; left where it is"));
    ulm_exit();
    std::filesystem::remove(sandbox.HostPath(kState));
    // One coin more would overflow a hand-edited count.
    sandbox.Put(kState, "<ulm><credits __type=\"s32\">2147483647</credits><coins __type=\"s32\">1</coins></ulm>");
    // Each number is judged by itself: the credits are out of range and start from 0, while the
    // coin is kept.
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{0, 1}));
    EXPECT_TRUE(log.Contains("credits 2147483647, outside 0 to 99999"));
    ulm_credit_coin_throw(1);
    zel::SleepFor(kFrame);
    // The coin kept and the coin thrown are changed together at one credit each, which gives 2 and
    // leaves no coin.
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{2, 0}));
    ulm_exit();
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{2, 0}));
}

// A damaged file that cannot be copied aside is not written over: what it holds lasts until a restart, and no coin
// is taken, until a copy can be made; then the numbers are written in its place.
TEST_F(ServiceLibrary, WritesNothingOverADamagedStateFileThatCannotBeSetAside) {
    CreditOptionRecord options{0, 1};
    options[59] = 1;  // A coin gives a credit.
    ulm_credit_update_option_blocking(options);
    ulm_exit();
    // Puts a folder where the copy would go. The name ends in the current second, and the stepped
    // clock holds that second until the test sleeps.
    const auto blockCopy = [&] {
        constexpr std::int64_t kMsPerSecond = 1000;
        const std::string copy = std::string(kState) + ".damaged-" + std::to_string(zel_time_now_msec() / kMsPerSecond);
        std::filesystem::create_directory(sandbox.HostPath(copy));
    };
    // The credits are whole and the coins' tag is torn, so 4 and 0 are kept.
    const std::string cutShort = "<ulm><credits __type=\"s32\">4</credits><coi";
    // 100000 is one past the largest count, so the credits fall to 0 while the coin stays.
    const std::string outOfRange = "<ulm><credits __type=\"s32\">100000</credits><coins __type=\"s32\">1</coins></ulm>";
    const struct {
        std::string content;
        std::string logged;
        UlmCreditStatus kept;
    } cases[] = {
        {cutShort, std::string(kState) + " line ", {4, 0}},
        {outOfRange,
         "holds credits 100000, outside 0 to 99999; it starts again from 0; it cannot be copied aside",
         {0, 1}},
    };
    // The copies of the file that a case has made, and the folders in their way.
    const auto copies = [&] {
        // Gathered first and removed by the caller afterwards, as it is unspecified whether a
        // directory iteration sees changes made during it.
        std::vector<std::filesystem::directory_entry> found;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.HostPath("/dev/nvram"))) {
            if (entry.path().filename().string().starts_with("ulm_state.xml.damaged-"))
                found.push_back(entry);
        }
        return found;
    };
    for (const auto& c : cases) {
        // Clears what the case before left, so that the count of copies at the end is this case's
        // own.
        for (const auto& entry : copies())
            std::filesystem::remove_all(entry.path());
        sandbox.Put(kState, c.content);
        // Has to stand before the first question below, which reads the file and tries to copy it.
        blockCopy();
        EXPECT_EQ(ulm_credit_get_status(), c.kept) << c.content;
        EXPECT_TRUE(log.Contains(c.logged)) << c.content;
        EXPECT_TRUE(log.Contains("so it is left where it is and nothing is written over it until a copy can be made"))
            << c.content;
        // The credit is given in memory alone: the count rises by one, coins are refused and the
        // file keeps its damaged bytes.
        ulm_credit_service();
        EXPECT_FALSE(ulm_credit_takes_coins()) << c.content;
        EXPECT_EQ(ulm_credit_get_status().credits, c.kept.credits + 1) << c.content;
        EXPECT_EQ(zel::ReadFile(kState), c.content);
        EXPECT_TRUE(
            log.Contains(std::string(kState) + " is damaged and cannot be copied aside; it is not written over"))
            << c.content;

        // Five seconds on, the copy's name holds another second, the folder is no longer in its
        // way and the retry passes.
        zel::SleepFor(5s);
        EXPECT_TRUE(ulm_credit_takes_coins()) << c.content;
        // Kept for the comparison below and not held to 1, since the log also has the lines of the
        // case before.
        const int keptAs = log.Count(std::string("the damaged ") + kState + " is kept as ");
        EXPECT_GE(keptAs, 1) << c.content;
        // The file is the credits' own again: the next write goes over it without another copy.
        ulm_credit_service();
        zel::SleepFor(5s);
        EXPECT_EQ(log.Count(std::string("the damaged ") + kState + " is kept as "), keptAs) << c.content;
        ulm_exit();
        // One credit was given while the file was blocked and one after; both are there after the
        // restart.
        EXPECT_EQ(ulm_credit_get_status().credits, c.kept.credits + 2) << c.content;
        int made = 0;
        for (const auto& entry : copies()) {
            // The blocking folder has the same prefix as the copies, so only regular files count.
            if (entry.is_regular_file()) {
                EXPECT_EQ(zel::ReadFile("/dev/nvram/" + entry.path().filename().string()), c.content);
                ++made;
            }
        }
        EXPECT_EQ(made, 1) << c.content;
        ulm_exit();
    }
}

TEST_F(ServiceLibrary, TakesNoCoinWhileTheCreditsCannotBeWrittenOrHaveNoRate) {
    // No options are set yet, so a coin has no rate.
    EXPECT_FALSE(ulm_credit_takes_coins());
    CreditOptionRecord options{0, 1};
    options[59] = 1;  // A coin gives a credit.
    ulm_credit_update_option_blocking(options);
    EXPECT_TRUE(ulm_credit_takes_coins());
    ulm_exit();
    std::filesystem::remove(sandbox.HostPath(kState));
    // A folder at the path makes each write of the state fail.
    std::filesystem::create_directory(sandbox.HostPath(kState));
    EXPECT_FALSE(ulm_credit_takes_coins());
    EXPECT_EQ(log.Count(std::string("cannot write ") + kState), 1);
    // One that fell in all the same is played before a restart.
    ulm_credit_coin_throw(1);
    EXPECT_EQ(ulm_credit_get_status().credits, 1);
    EXPECT_FALSE(ulm_credit_takes_coins());
    // Still one line after another refusal: the fault is logged when it begins and not at each
    // try.
    EXPECT_EQ(log.Count(std::string("cannot write ") + kState), 1);

    std::filesystem::remove(sandbox.HostPath(kState));
    // The way is free again, but the library waits before it tries another write, so coins are
    // refused until the five seconds have passed.
    EXPECT_FALSE(ulm_credit_takes_coins());
    zel::SleepFor(5s);
    EXPECT_TRUE(ulm_credit_takes_coins());
    EXPECT_TRUE(log.Contains(std::string(kState) + " is written again"));
    ulm_exit();
    // The coin taken during the fault was held in memory and reached the file with the first write
    // that passed.
    EXPECT_EQ(ulm_credit_get_status().credits, 1);
    EXPECT_TRUE(ulm_credit_takes_coins());
}

TEST_F(ServiceLibrary, KeepsACoinThatFallsInAsTheStorageFillsOverARestart) {
    CreditOptionRecord options{0, 1};
    options[59] = 1;  // A coin gives a credit.
    ulm_credit_update_option_blocking(options);
    ASSERT_TRUE(ulm_credit_takes_coins());
    // Whatever the free space reads, coins are taken while a write can pass.
    zel::FillHostStorage(true);
    EXPECT_TRUE(ulm_credit_takes_coins());
    ulm_credit_coin_throw(1);
    // The write of this coin finds the storage full, gives up the spare file and passes in the
    // room that this frees.
    zel::SleepFor(kFrame);
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{1, 0}));
    // With the spare gone, another coin might not be written, so none is taken.
    EXPECT_FALSE(ulm_credit_takes_coins());
    EXPECT_EQ(log.Count(std::string("a write of ") + kState + " failed; the room kept beside it is given up"), 1);
    EXPECT_FALSE(log.Contains(std::string("cannot write ") + kState));
    ulm_exit();
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{1, 0}));

    // Spending needs no more room than the credits had.
    EXPECT_TRUE(ulm_credit_consume(UlmPlayType::kLightStart));
    EXPECT_FALSE(ulm_credit_takes_coins());
    zel::SleepFor(5s);
    EXPECT_FALSE(ulm_credit_takes_coins());
    // The room is tried for again after five seconds, and the failure is logged once.
    EXPECT_EQ(log.Count("cannot keep 256 KiB of room beside it"), 1);

    zel::FillHostStorage(false);
    // Freed storage is noticed at the next try and not at once.
    EXPECT_FALSE(ulm_credit_takes_coins());
    zel::SleepFor(5s);
    EXPECT_TRUE(ulm_credit_takes_coins());
    EXPECT_EQ(log.Count(std::string("the storage of ") + kState + " has room again; coins are taken"), 1);
    ulm_exit();
    EXPECT_EQ(ulm_credit_get_status(), (UlmCreditStatus{0, 0}));
}

TEST_F(ServiceLibrary, GivesTheCreditsTheirFirstWriteAsItStarts) {
    // That write shows whether a coin can be kept; the frame that first asks then finds it made.
    ulm_init();
    ulm_exit();
    EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.HostPath(kState)));
    // The room kept beside the state, which a write can fall back on when the storage is full.
    EXPECT_TRUE(std::filesystem::is_regular_file(sandbox.HostPath(std::string(kState) + ".spare")));
}

TEST_F(ServiceLibrary, TakesNoCoinWithAFolderWhereTheRoomForTheCreditsIsKept) {
    CreditOptionRecord options{0, 1};
    options[59] = 1;  // A coin gives a credit.
    ulm_credit_update_option_blocking(options);
    ulm_exit();
    // A file inside the path turns the spare's own name into a folder, so the room cannot be made.
    sandbox.Put(std::string(kState) + ".spare/inside", "");
    EXPECT_FALSE(ulm_credit_takes_coins());
    EXPECT_EQ(log.Count(std::string("cannot keep 256 KiB of room beside it (") + kState + ".spare is a folder)"), 1);
}

TEST_F(ServiceLibrary, NamesAFullDiskUnderTheServiceAsTheCabinetsStorage) {
    cabinet::SetFault(Fault::ServiceDiskFull, true);
    ulm_cardmng_cardactivate(ServiceRig::kCard, UlmCardKind::Vicinity, ServiceRig::kPin);
    EXPECT_NE(ServiceRig::AwaitCard(ulm_cardmng_cardactivate_wait), UlmCardStatus::Ok);
    EXPECT_EQ(ulm_orb3_get_storage_fault(), "service.db: database or disk is full");
    cabinet::SetFault(Fault::ServiceDiskFull, false);
    EXPECT_EQ(ServiceRig::LogIn(), UlmCardStatus::Ok);
    // A login that the service stores without trouble takes the fault back.
    EXPECT_EQ(ulm_orb3_get_storage_fault(), "");
}

TEST_F(ServiceLibrary, ChargesEmoneyOnceAndAsksForThePinAtEachNotch) {
    CheckIn();
    EXPECT_EQ(ulm_orbcoin_get_status(), UlmOrbcoinStatus::Usable);
    // The next charge takes these 300 first: of the price of 1000, 700 come from the balance of
    // 10000, which leaves 9300.
    ulm_orbcoin_supply_extra(300);
    // Answered busy three times, the service has not acted on it: it is given up.
    cabinet::SetFault(Fault::ServiceBusy, true);
    // The payment given up here took nothing, neither from the extra nor from the balance, as the
    // figures after the next one show.
    EXPECT_EQ(Pay(), Result::Unreachable);
    cabinet::ClearFaults();

    // The answers to its three sends are lost: it is sent again under the same token until one comes.
    cabinet::SetFault(Fault::ServiceLostReply, true);
    ulm_orbcoin_consume(UlmOrbcoinItem::kLightStart);
    // The payment must stay busy for all 45 seconds, past its third send. Giving up would leave
    // open whether it was charged.
    for (int second = 0; second < 45; ++second) {
        zel::SleepFor(1s);
        ASSERT_EQ(ulm_orbcoin_query_consume_status(), Result::Busy) << second;
        if (second == 25) {
            EXPECT_EQ(log.Count("emoney.consume: no answer came to 3 sends"), 0) << "before its third send";
        }
    }
    EXPECT_EQ(log.Count("emoney.consume: no answer came to 3 sends"), 1);
    cabinet::ClearFaults();
    EXPECT_EQ(Await(ulm_orbcoin_query_consume_status), Result::Done);
    // Several sends under one token were charged once: a second charge would show as 8300.
    EXPECT_EQ(ulm_orbcoin_query_balance(), 9300);
    EXPECT_EQ(ulm_orbcoin_query_extra(), 0);

    Pay();
    // After two payments no PIN is asked for; the third brings the need. A wrong PIN leaves it
    // standing and the right one ends it.
    EXPECT_FALSE(ulm_orbcoin_query_reauth_need());
    Pay();
    EXPECT_EQ(ulm_orbcoin_reauth("9999"), Result::WrongPassword);
    EXPECT_TRUE(ulm_orbcoin_query_reauth_need());
    EXPECT_EQ(ulm_orbcoin_reauth(ServiceRig::kPin), Result::Done);
    EXPECT_FALSE(ulm_orbcoin_query_reauth_need());

    cabinet::SetFault(Fault::BalanceLow, true);
    EXPECT_EQ(Pay(), Result::BalanceTooLow);
    // The low balance is still set, so maintenance is the answer that goes first when both hold.
    cabinet::SetFault(Fault::ServiceMaintenance, true);
    EXPECT_EQ(Pay(), Result::Maintenance);
    cabinet::ClearFaults();
    ulm_exit();
    CheckIn();
    // Two more payments of 1000 came after 9300. The two refused ones took nothing.
    EXPECT_EQ(ulm_orbcoin_query_balance(), 7300);

    // Given up before its answer came, it is logged as one that may have been charged.
    cabinet::SetFault(Fault::ServiceLostReply, true);
    ulm_orbcoin_consume(UlmOrbcoinItem::kLightStart);
    // Long enough for a first send to pass without an answer, after which the payment counts as in
    // doubt.
    zel::SleepFor(11s);
    EXPECT_EQ(ulm_orbcoin_query_consume_status(), Result::Busy);
    // Busy answers to the sends after one without an answer leave it in doubt: it is still asked after.
    cabinet::ClearFaults();
    // The same fault ended the first payment as Unreachable, because there each send was answered
    // busy and nothing was in doubt.
    cabinet::SetFault(Fault::ServiceBusy, true);
    for (int second = 0; second < 10; ++second) {
        zel::SleepFor(1s);
        ASSERT_EQ(ulm_orbcoin_query_consume_status(), Result::Busy) << second;
    }
    ulm_orbcoin_abort();
    EXPECT_EQ(log.Count("an e-money consume that the service has not answered is given up"), 1);
    // So is one given up while its first answer is late: the service may charge it yet.
    cabinet::ClearFaults();
    cabinet::SetFault(Fault::ServiceSlow, true);
    ulm_orbcoin_consume(UlmOrbcoinItem::kLightStart);
    zel::SleepFor(1s);
    EXPECT_EQ(ulm_orbcoin_query_consume_status(), Result::Busy);
    ulm_orbcoin_abort();
    EXPECT_EQ(ulm_orbcoin_query_consume_status(), Result::Aborted);
    // The log runs on, so the second payment given up makes it 2.
    EXPECT_EQ(log.Count("an e-money consume that the service has not answered is given up"), 2);
}

TEST_F(ServiceLibrary, ShowsTheIncomeOnlyToTheOperator) {
    CheckIn();
    Pay();
    zel::SleepFor(4 * 24h);  // From Thursday noon to Monday.
    Pay();
    Pay();
    // No password has been set yet, and the income is refused even for the 00000000 that the
    // change below accepts as the old one.
    EXPECT_EQ(ReadIncome("00000000"), Result::WrongPassword);
    // The same change is sent twice. The first makes 24681357 the password, so the second fails on
    // its old one.
    for (const Result expected : {Result::Done, Result::WrongPassword}) {
        ulm_orbcoin_opchpass("00000000", "24681357");
        EXPECT_EQ(Await(ulm_orbcoin_query_general_status), expected);
    }
    ASSERT_EQ(ReadIncome("24681357"), Result::Done);
    // Today, Monday, has 2000. The seven days before it stand last, Sunday first, so Thursday's
    // 1000 is the fourth of them, and 142 is 1000 / 7 rounded down.
    EXPECT_EQ(income.days.values, (std::vector{2000, 142, 1000, 0, 0, 0, 1000, 0, 0, 0}));
    EXPECT_EQ(income.weeks.values.at(0), 1000);
    // The week starts on Monday, which puts Thursday at index 3.
    EXPECT_EQ(income.weekdays.values, (std::vector{2000, 0, 0, 1000, 0, 0, 0}));
    EXPECT_EQ(income.hours.values.at(12), 3000);
    EXPECT_EQ(income.months.at(0).month, 12);
    // Days count from 0, so index 14 is the 15th, the day of the first payment.
    EXPECT_EQ(income.months.at(1).days.at(14), 1000);
    // The newest record comes first: three payments, then the 10000 that the card started with.
    EXPECT_EQ(income.detail.records.at(3).supplied, 10000);
    EXPECT_EQ(income.detail.records.at(0).card, "************0506");
    // The table has its full number of rows although four records fill it here.
    EXPECT_EQ(income.detail.rows, VirtualCoinLogDetail::kRows);

    VirtualCoinLogDetail own;
    ulm_orbcoin_playerlog(ServiceRig::kCard, UlmCardKind::Vicinity, ServiceRig::kPin);
    ASSERT_EQ(ServiceRig::Await([&] { return ulm_orbcoin_playerlog_wait(own); }, Result::Busy), Result::Done);
    // The starting 10000 less three payments of 1000.
    EXPECT_EQ(own.balance, 7000);

    // A read, which changes nothing, is given up when its three sends have had no answer.
    cabinet::SetFault(Fault::ServiceLostReply, true);
    ulm_orbcoin_incomelog("24681357");
    Result read = Result::Busy;
    // The bound of 40 seconds ends the loop if the read stays busy, and the check below then
    // fails.
    for (int second = 0; second < 40 && read == Result::Busy; ++second) {
        zel::SleepFor(1s);
        read = ulm_orbcoin_incomelog_wait(income);
    }
    EXPECT_EQ(read, Result::Unreachable);
}

TEST_F(ServiceLibrary, NamesWhatKeepsItFromStarting) {
    // Restarts the library, waits for the start to end either way and gives the error's name,
    // which is empty after a good start.
    const auto start = [] {
        ulm_exit();
        ulm_init();
        ServiceRig::Await(ulm_init_wait, UlmInit::Starting);
        return ulm_get_last_error().name;
    };
    cabinet::SetFault(Fault::ServiceSlow, true);
    EXPECT_EQ(start(), "");
    cabinet::SetFault(Fault::ServiceMaintenance, true);
    EXPECT_EQ(start(), "APSMAINT");
    cabinet::ClearFaults();

    sandbox.Put("/data/service/service.xml", "<service><terms_version>2</terms_version></service>");
    EXPECT_EQ(start(), "PCONFIRM");
    // The agreement has to last over the restart that start makes.
    ulm_orb3_license_agree(true);
    EXPECT_EQ(start(), "");

    // A damaged file is set aside as it is, and the service starts on a new one.
    ulm_exit();
    // These 4096 letters lack the header of an SQLite file, so nothing in it can be read as a
    // database. The library is shut down first, so the file is not in use as it is replaced.
    sandbox.Put("/service.db", std::string(4096, 'x'));
    EXPECT_EQ(start(), "");
    std::vector<std::string> aside;
    for (const auto& entry : std::filesystem::directory_iterator(sandbox.HostPath("/"))) {
        if (entry.path().filename().string().starts_with("service.db.damaged-"))
            aside.push_back(entry.path().filename().string());
    }
    // Has to end the test on failure, since front below needs an element.
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(zel::ReadFile("/" + aside.front()), std::string(4096, 'x'));
    const std::optional<UlmStorageDamage> damage = ulm_orb3_get_storage_damage();
    ASSERT_TRUE(damage);
    EXPECT_TRUE(damage->keptAs.ends_with(aside.front()));
    EXPECT_NE(zel::ReadFile("/service.db"), std::string(4096, 'x'));
}

TEST_F(ServiceLibrary, NamesALocalFaultOfTheServicesFileAsItsOwn) {
    const auto start = [] {
        ulm_exit();
        ulm_init();
        ServiceRig::Await(ulm_init_wait, UlmInit::Starting);
        return ulm_get_last_error().name;
    };
    std::filesystem::create_directory(sandbox.HostPath("/service.db"));
    EXPECT_EQ(start(), "SVCDATA");
    EXPECT_EQ(ulm_orb3_get_storage_fault(), "service.db is a folder");
    EXPECT_TRUE(log.Contains("cannot open " + rig.GetPath() + ": "));
    std::filesystem::remove(sandbox.HostPath("/service.db"));
    EXPECT_EQ(start(), "");
    EXPECT_EQ(ulm_orb3_get_storage_fault(), "");

    {
        // A second connection holds the lock while the library starts. It closes at the end of the
        // block, which releases the lock before the last start.
        service::Database other(rig.GetPath());
        other.Run("BEGIN EXCLUSIVE");
        ulm_exit();
        ulm_init();
        EXPECT_EQ(ServiceRig::Await(ulm_init_wait, UlmInit::Starting), UlmInit::ServiceError);
    }
    // The lock is gone by now, yet the error and the fault stay until another start succeeds.
    EXPECT_EQ(ulm_get_last_error().name, "SVCDATA") << ulm_orb3_get_storage_fault();
    EXPECT_EQ(ulm_orb3_get_storage_fault(), "service.db: database is locked");
    EXPECT_EQ(start(), "");
}

TEST_F(ServiceLibrary, AnswersTheUpdateCheckOnceTheServiceIsReached) {
    // Writes how long the update takes before the restart, so that the new start works with that
    // setting.
    const auto start = [&](int updateSeconds) {
        sandbox.Put("/data/service/service.xml",
                    "<service><update_seconds>" + std::to_string(updateSeconds) + "</update_seconds></service>");
        ulm_exit();
        ulm_init();
        return ServiceRig::Await(ulm_init_wait, UlmInit::Starting);
    };
    cabinet::SetFault(Fault::ServiceMaintenance, true);
    // The result is not checked, as this start is meant to fail; what counts is that no update
    // state is shown.
    start(0);
    EXPECT_EQ(ulm_orb3_get_status().update.state, UlmUpdateState::None);
    cabinet::ClearFaults();

    ASSERT_EQ(start(0), UlmInit::Succeeded);
    // An update of 0 seconds is complete at once, and the online status has nothing to show for
    // it.
    EXPECT_EQ(ulm_orb3_get_status().update.state, UlmUpdateState::Complete);
    EXPECT_EQ(ulm_orb3_get_status().update.percent, 100);
    EXPECT_EQ(ulm_orb3_get_online_update_status().state, UlmUpdateState::None);
    EXPECT_FALSE(ulm_get_pp_application_status());

    ASSERT_EQ(start(20), UlmInit::Succeeded);
    ulm_orb3_download_unlimit(true);
    EXPECT_EQ(ulm_orb3_get_status().update.state, UlmUpdateState::Downloading);
    EXPECT_TRUE(ulm_get_pp_application_status());
    zel::SleepFor(10s);
    // Ten of the twenty seconds make 50 percent; ten more complete it.
    EXPECT_EQ(ulm_orb3_get_status().update.percent, 50);
    zel::SleepFor(10s);
    EXPECT_EQ(ulm_orb3_get_online_update_status().state, UlmUpdateState::Complete);
}

}  // namespace
