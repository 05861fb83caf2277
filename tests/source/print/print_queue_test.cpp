/*
 * Takes card orders through the print queue to a simulated printer, with a test service, a
 * sandboxed storage and stepped time. An order becomes a job in a slot; device updates then
 * compose it step by step, hand it to the printer once its kind is allowed, and age it until it is
 * printed, failed or cleared. Run joins those updates to the frames that move the clock, so a test
 * that calls Update by itself counts single steps. Later tests check the print history's file, the
 * count of cards that can still be printed, the roll's file, and the converted image and pattern.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "gamedata/catalog/zedizoz_card_entry.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "host/cabinet/faults.h"
#include "host/gfx/image.h"
#include "host/zel/fs.h"
#include "host/zel/time.h"
#include "network/service/trade_requests.h"
#include "platform/clock.h"
#include "platform/text/sjis.h"
#include "print/real_generator_game_data.h"
#include "qzio/hub/device_hub.h"
#include "tests/support/sandbox.h"
#include "tests/support/service_client_fixture.h"

namespace {

using cabinet::Fault;
using cabinet::SetFault;
using enum print::PrintState;
using testing::ElementsAre;
namespace printer = cabinet::printer;

constexpr int kCard = 1;
constexpr int kMemorial = 3;
// The catalogue below has cards 1 and 3, so this id lies in its range and still names no card.
constexpr int kGap = 2;
// A second longer than the simulated print, which leaves room for composing the page and for the
// report.
constexpr int kPrintSeconds = printer::kPrintSeconds + 1;

/// Black but for a white top quarter, and one pixel to find again.
gfx::Image MakePage() {
    gfx::Image page(qzio::kCardPageWidth, qzio::kCardPageHeight, gfx::kBlack);
    // Pixels are stored row by row, so the first quarter of them is the top quarter of the page.
    std::fill_n(page.pixels.begin(), page.pixels.size() / 4, 0xFFFFFFFF);
    page.At(673, 1000) = 0xFF102030;
    return page;
}

// Each test gets a fresh queue and device. The composer writes down its calls instead of drawing,
// so the order of steps can be compared.
class PrintQueue : public test::ServiceClientTest {
protected:
    struct Composer final : print::ICardComposer {
        // The flags are held by reference, so a test can change how composing ends after the queue
        // has taken the composer.
        Composer(const bool& works, const int& pictures, std::vector<std::string>& calls)
            : works(works), pictures(pictures), calls(calls) {}
        void Prepare() override { calls.emplace_back("prepare"); }
        bool LayOut(const ZedizozCardEntry& card, const PrintOptionBlock&) override {
            calls.push_back("lay out " + std::to_string(card.id));
            // Set anew for each page, so a job that starts over prepares its pictures again.
            picturesLeft = pictures;
            return works;
        }
        // Returns false, without a recorded call, once the page has no picture left; with none at
        // all the steps go from layout to drawing.
        bool PrepareNextPicture() override {
            if (picturesLeft == 0)
                return false;
            --picturesLeft;
            calls.emplace_back("picture");
            return true;
        }
        bool Draw() override {
            calls.emplace_back("draw");
            return works;
        }
        const gfx::Image& Render() override {
            calls.emplace_back("render");
            // The page is a member because a reference to it is returned. An empty image stands
            // for a page that could not be made.
            page = works ? MakePage() : gfx::Image();
            return page;
        }
        const bool& works;
        const int& pictures;
        int picturesLeft = 0;
        std::vector<std::string>& calls;
        gfx::Image page;
    };

    PrintQueue() {
        sandbox.Put("/data/others/zedizoz_card.xml",
                    "<zedizoz_card_data><card id='1'><info/></card>"
                    "<card id='3'><info><volume_type>3</volume_type></info></card></zedizoz_card_data>");
        // The catalogue is in place by now, so the tables are read from it and not kept from an
        // earlier test.
        gamedata::ForgetDataTables();
        Start();
    }
    // Runs before the fixture's members go, to which the composer holds references. The printer's
    // error is global and would otherwise reach the next test.
    ~PrintQueue() override {
        gamedata::DestroyGameDataRegistry();
        IO::ReleaseDeviceHub();
        printer::SetError(printer::kOk);
    }

    // Also serves as a restart: a test calls it again to install a new queue over the same
    // storage. Returns whether the printer device came up, which is false when its library does
    // not load.
    bool Start() {
        print::InstallPrintQueue(std::make_unique<Composer>(composes, picturesPerPage, composerCalls));
        Queue().Initialize();
        gamedata::GameData<CCabinetSettingGameData>().printer.usePrinter = true;
        Device().ApplyPrintingEnabled(true);
        return Device().Initialize();
    }

    void Run(double seconds) {
        // The unsigned difference of ticks stays right when the counter wraps. The clock moves in
        // Frame, after the device's update.
        for (const std::uint32_t start = platform::GetTickMs(); platform::GetTickMs() - start < seconds * 1000; Frame())
            Device().Update();
    }

    // Ten milliseconds only begin the composing, which takes an update for each step, so a test
    // must run on before a card comes out.
    void Print(const print::PrintOrder& order) {
        ASSERT_TRUE(Queue().AddPrintJob(order));
        Queue().AllowPrinting(order.kind);
        Run(0.01);
    }

    static CRealGeneratorGameData& Queue() { return gamedata::GameData<CRealGeneratorGameData>(); }
    static CCardPrinterDevice& Device() { return IO::GetCardPrinter(); }
    static const PrintJob& Job(int index = 0) { return Queue().GetJobs()[index]; }
    // Needs a roll whose file can be read, as GetMedia is empty otherwise.
    static int CardsPrinted() { return printer::GetMedia()->printed; }
    std::string ServiceStatus() const { return rig.Ask("SELECT status FROM prints"); }

    const print::PrintOrder bought{.cardId = kCard, .kind = print::PrintKind::Generator};
    bool composes = true;
    int picturesPerPage = 0;
    std::vector<std::string> composerCalls;
};

TEST_F(PrintQueue, ComposesOneJobAtATimeAStepAFrameFromTheQuietMomentOn) {
    const print::PrintOrder test{.cardId = kCard, .kind = print::PrintKind::Test};
    // The test order in the middle is of another kind, so the request below must pass over it.
    ASSERT_TRUE(Queue().AddPrintJob(bought) && Queue().AddPrintJob(test) && Queue().AddPrintJob(bought));
    Run(0.1);
    EXPECT_THAT(composerCalls, ElementsAre()) << "nothing is composed before it is asked for";
    // Asks for pages of this kind without allowing them to print, which is why no job is printing
    // at the end.
    Queue().ProcessPrintJobs(print::PrintKind::Generator);
    std::vector<std::size_t> callsAfterEachFrame;
    for (int frame = 0; frame < 8; ++frame) {
        Device().Update();
        callsAfterEachFrame.push_back(composerCalls.size());
    }
    EXPECT_THAT(composerCalls, ElementsAre("lay out 1", "draw", "render", "lay out 1", "draw", "render"));
    // The second job's layout waits for the first job's conversion: only the fifth update raises
    // the count to 4.
    EXPECT_THAT(callsAfterEachFrame, ElementsAre(1, 2, 3, 3, 4, 5, 6, 6)) << "the fourth step converts the page";
    EXPECT_EQ(Job(2).composeStatus, print::ComposeStatus::Composed);
    EXPECT_EQ(Job(1).composeStatus, print::ComposeStatus::Requested);
    EXPECT_FALSE(Queue().HasJob(Printing));

    // A job that leaves the queue halfway starts over, as the composer's page may be another's by then.
    Queue().AllowPrinting(print::PrintKind::Test);
    Device().Update();
    // One update has laid the page out; cancelling now throws that step away.
    Queue().CancelPrintJobs();
    EXPECT_EQ(Job(1).composeStatus, print::ComposeStatus::Requested);
}

TEST_F(PrintQueue, GivesEachPictureOfThePageItsStorageInAFrameOfItsOwnBeforeItIsDrawn) {
    picturesPerPage = 2;
    ASSERT_TRUE(Queue().AddPrintJob(bought));
    Queue().ProcessPrintJobs(print::PrintKind::Generator);
    std::vector<std::size_t> callsAfterEachFrame;
    for (int frame = 0; frame < 6; ++frame) {
        Device().Update();
        callsAfterEachFrame.push_back(composerCalls.size());
    }
    EXPECT_THAT(composerCalls, ElementsAre("lay out 1", "picture", "picture", "draw", "render"));
    // Layout, two pictures, drawing and rendering take one frame each; the sixth converts the page
    // and calls nothing.
    EXPECT_THAT(callsAfterEachFrame, ElementsAre(1, 2, 3, 4, 5, 5));
    EXPECT_EQ(Job().composeStatus, print::ComposeStatus::Composed);
}

TEST_F(PrintQueue, HandsAJobOverInTheFrameAfterTheOneThatConvertedItsPage) {
    ASSERT_TRUE(Queue().AddPrintJob(bought));
    Queue().AllowPrinting(print::PrintKind::Generator);
    // Layout, drawing, rendering and conversion: the page is done, but the job is still queued
    // until a fifth update.
    for (int step = 0; step < 4; ++step)
        Device().Update();
    EXPECT_EQ(Job().composeStatus, print::ComposeStatus::Composed);
    EXPECT_EQ(Job().state, Queued);
    Device().Update();
    EXPECT_EQ(Job().state, Printing);
}

TEST_F(PrintQueue, PreparesTheComposerOnlyWhereThePrinterIsInUseOrACardWaits) {
    gamedata::PrinterSettings& settings = gamedata::GameData<CCabinetSettingGameData>().printer;
    // With the printer unused and no job waiting, there is nothing to prepare for.
    settings.usePrinter = false;
    Queue().PrepareComposer();
    EXPECT_THAT(composerCalls, ElementsAre());
    settings.usePrinter = true;
    Queue().PrepareComposer();
    EXPECT_THAT(composerCalls, ElementsAre("prepare"));
    settings.usePrinter = false;
    ASSERT_TRUE(Queue().AddPrintJob(bought));
    Queue().PrepareComposer();
    EXPECT_THAT(composerCalls, ElementsAre("prepare", "prepare")) << "a card that waits is printed all the same";
}

TEST_F(PrintQueue, PreparesTheComposerForTheTestPageWhateverTheSettingsSay) {
    gamedata::GameData<CCabinetSettingGameData>().printer.usePrinter = false;
    Queue().PrepareComposerForTestPrints();
    EXPECT_THAT(composerCalls, ElementsAre("prepare"));
}

TEST_F(PrintQueue, PrintsTheTransposedPageAndReportsEachState) {
    // An order with nothing set is the operator's test page.
    ASSERT_TRUE(Queue().AddPrintJob({}));
    Run(2);
    // Two seconds are ample for composing; the job stays queued because its kind has not been
    // allowed yet. The service hears of the waiting job all the same.
    EXPECT_EQ(Job().state, Queued);
    EXPECT_EQ(ServiceStatus(), "1");
    Queue().AllowPrinting(print::PrintKind::Test);
    Run(2);
    EXPECT_EQ(ServiceStatus(), "2");
    EXPECT_EQ(Device().GetStatus(), qzio::PrinterStatus::Printing);
    Run(kPrintSeconds);
    EXPECT_EQ(ServiceStatus(), "3");
    // One request for each state: queued, printing and printed.
    EXPECT_EQ(Sends("print"), 3);
    EXPECT_EQ(Job().state, Empty);
    EXPECT_EQ(Device().GetRemainingCount(), printer::kCardsPerRoll - 1);
    // A test print takes a card off the roll but leaves no entry in the history.
    EXPECT_TRUE(Queue().localHistory.entries.empty());

    const std::string png = zel::ReadFile(printer::GetReceivedImagePath(1)).value();
    const gfx::Image image = gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}).value();
    // The page is 712 wide and 1072 high, so its rows and columns are exchanged, and the marked
    // pixel at (673, 1000) is found at (1000, 673).
    EXPECT_EQ(std::pair(image.width, image.height), std::pair(1072, 712));
    EXPECT_EQ(image.At(1000, 673), 0xFF102030);
}

TEST_F(PrintQueue, ConvertsACardIntoTheStorageThatAPrintedCardLeft) {
    const auto composeOne = [&] {
        EXPECT_TRUE(Queue().AddPrintJob(bought));
        Queue().AllowPrinting(print::PrintKind::Generator);
        // Four updates finish the page but do not hand it over, so the job is still queued and its
        // image can be found.
        for (int step = 0; step < 4; ++step)
            Device().Update();
        const auto composed = std::ranges::find_if(Queue().GetJobs(), [](const PrintJob& job) {
            return job.state == Queued && job.composeStatus == print::ComposeStatus::Composed;
        });
        return composed == Queue().GetJobs().end() ? nullptr : composed->output.image.data();
    };
    const std::uint8_t* first = composeOne();
    ASSERT_NE(first, nullptr);
    Run(kPrintSeconds + 1);
    ASSERT_EQ(CardsPrinted(), 1);
    // Memory given back would go to this first.
    const std::vector<std::uint8_t> other(qzio::OutputConversion::kImageBytes);
    EXPECT_EQ(composeOne(), first);
}

TEST_F(PrintQueue, ReportsAChangeThatCameWhileARequestWasUnderWay) {
    Queue().AddPrintJob(bought);
    // The slow service keeps the first report under way while the job is cancelled.
    SetFault(Fault::ServiceSlow, true);
    Run(0.1);
    ASSERT_TRUE(network::GetServiceRequest<COrbServGamePrint>().IsPending());
    Queue().CancelPrintJobs();
    Run(30);
    EXPECT_EQ(ServiceStatus(), "6");
    // The first request told of the queued job. The second goes out after its answer and carries
    // the cancelled state, so the change is not lost.
    EXPECT_EQ(Sends("print"), 2);
}

TEST_F(PrintQueue, ClearsAnUnansweredTestJobFiveSecondsAfterItIsPrinted) {
    SetFault(Fault::ServiceDown, true);
    Print({});
    // Uses the printer's own print time, not the longer constant above: the two checks fall
    // shortly before and shortly after five seconds from the end of the print.
    Run(printer::kPrintSeconds + 4.8);
    EXPECT_EQ(Job().state, Printed);
    Run(0.4);
    EXPECT_EQ(Job().state, Empty);
}

TEST_F(PrintQueue, FailsAJobAfterAMinuteWithoutAReportEvenAcrossAClockWrap) {
    // The tick counter wraps 256 ms after this time, so at 1000 the state has lasted 1256 ms. A
    // signed or widened difference would fail the job at once.
    PrintJob job{.state = Printing, .stateChangeTime = 0xFFFFFF00};
    job.Age(1000);
    EXPECT_EQ(job.state, Printing);

    // The printer takes the job but does not report its end, so only the time limit can finish it.
    SetFault(Fault::PrinterNoReport, true);
    Print(bought);
    Run(59.5);
    EXPECT_EQ(Job().state, Printing);
    Run(1);
    EXPECT_EQ(Job().state, Failed);
    EXPECT_THAT(gamedata::GetUnprintedCardIds(), ElementsAre(kCard));
}

TEST_F(PrintQueue, TimesAJobOutNotAMillisecondSooner) {
    // A print without a report fails after a minute, a state counts as settled after five seconds, and a failed
    // media-change print waits five seconds before it is tried again.
    constexpr std::uint32_t kChange = 1000;
    const struct {
        print::PrintState state;
        std::uint32_t lasted;
        print::PrintState after;
    } kCases[] = {
        {Printing, 60000, Printing}, {Printing, 60001, Failed}, {Printed, 5000, Printed}, {Printed, 5001, Empty}};
    for (const auto& c : kCases) {
        PrintJob job{.state = c.state, .releaseRow = print::ReleaseRow::WhenPrinted, .stateChangeTime = kChange};
        job.Age(kChange + c.lasted);
        EXPECT_EQ(job.state, c.after) << c.lasted;
    }
    Run(2);
    // The retry's wait is measured from its last change of state, here 5000 and 5001 ms ago.
    for (const std::uint32_t waited : {5000u, 5001u}) {
        PrintJob retry{.kind = print::PrintKind::MediaChange,
                       .state = Queued,
                       .composeStatus = print::ComposeStatus::Composed,
                       .stateChangeTime = platform::GetTickMs() - waited,
                       .failures = 1};
        retry.StartPrint();
        // Tried, it prints or fails again.
        EXPECT_EQ(retry.state == Queued && retry.failures == 1, waited == 5000) << waited;
    }
}

TEST_F(PrintQueue, CountsEachPrintUnderItsKind) {
    // The operator's test print that reprints a card counts as a reprint.
    Print(bought);
    Run(kPrintSeconds);
    Print({.cardId = kCard});
    Run(kPrintSeconds);
    Print({.cardId = kCard, .reprintParentId = 9});
    Run(kPrintSeconds);
    // Queues a print of its own kind, which starts without being allowed.
    Queue().OnMediaChanged();
    Run(kPrintSeconds + 1);
    EXPECT_EQ(rig.Ask("SELECT group_concat(name || ' ' || count, ', ') FROM "
                      "(SELECT * FROM counters WHERE name LIKE '/coin/qxr_print_o%' ORDER BY name)"),
              "/coin/qxr_print_o 1, /coin/qxr_print_o_change 1, /coin/qxr_print_o_reprint 1, /coin/qxr_print_o_test 1");
    // A failed print counts once as an error.
    EXPECT_EQ(rig.Ask("SELECT count(*) FROM counters WHERE name = '/coin/qxr_print_error'"), "0");
    SetFault(Fault::PrinterJam, true);
    Print(bought);
    Run(kPrintSeconds);
    EXPECT_TRUE(Queue().HasJob(Failed));
    EXPECT_EQ(rig.Ask("SELECT count FROM counters WHERE name = '/coin/qxr_print_error'"), "1");
}

TEST_F(PrintQueue, PrintsAFailedJobWhenItIsResumed) {
    // Three ways to fail: the page cannot be made, the printer jams during the print, or it
    // reports an error code. Each is switched on before the order and off before the resume.
    const std::function<void(bool)> faults[] = {
        [&](bool on) { composes = !on; },
        [](bool on) { SetFault(Fault::PrinterJam, on); },
        [](bool on) { printer::SetError(on ? 1013 : printer::kOk); },
    };
    // The index is both the fault's number and the job's slot, as the earlier printed jobs keep
    // their slots.
    for (int index = 0; const auto& fault : faults) {
        fault(true);
        Print(bought);
        Run(kPrintSeconds);
        EXPECT_EQ(Job(index).state, Failed) << index;
        fault(false);
        Run(2);
        const std::size_t callsBefore = composerCalls.size();
        Queue().ResumePrintJobs();
        Run(kPrintSeconds);
        // One that the printer failed prints the page that it kept; one whose page could not be made, a new one.
        EXPECT_EQ(composerCalls.size() > callsBefore, index == 0) << index;
        EXPECT_EQ(Job(index++).state, Printed);
        // The index has been raised by now, so it equals the number of cards printed so far.
        EXPECT_EQ(CardsPrinted(), index);
    }
    EXPECT_EQ(Queue().CountOrdinaryPrintJobs(), 3);
    // Printed jobs hold their slots until Reset releases them; six seconds then cover the five for
    // which a printed state must last.
    Queue().Reset();
    Run(6);
    EXPECT_EQ(Queue().CountOrdinaryPrintJobs(), 0);
}

TEST_F(PrintQueue, PrintsOneCardAfterAMediaChangeAndRetriesIt) {
    printer::SetMedia({.remaining = 0});
    Run(2);
    EXPECT_EQ(Device().GetResultCode(), 1002);
    // Switching the fault on and off again plays the change from the empty roll to a new one.
    SetFault(Fault::PrinterMediaChange, true);
    Run(3);
    EXPECT_EQ(Device().GetStatus(), qzio::PrinterStatus::MediaChange);
    SetFault(Fault::PrinterMediaChange, false);
    // Set before the new roll's own print runs, so that its first attempt fails. Such a print
    // returns to the queue, where a bought card would be marked as failed.
    SetFault(Fault::PrinterJam, true);
    Run(kPrintSeconds + 1);
    EXPECT_EQ(Job().state, Queued);
    SetFault(Fault::PrinterJam, false);
    // Long enough for the wait after a failure and for another whole print. Exactly one card must
    // come of it.
    Run(40);
    EXPECT_EQ(CardsPrinted(), 1);
    EXPECT_EQ(Job().state, Empty);
}

TEST_F(PrintQueue, StartsNothingWhilePausedAndThenTheMediaChangePrintFirst) {
    // The countdown goes down elsewhere than in the calls of this test, which set it to 0 to end
    // the pause.
    Queue().SetPauseCountdown(CRealGeneratorGameData::kPlayPauseFrames);
    Print({});
    Queue().OnMediaChanged();
    Run(1);
    EXPECT_FALSE(Queue().HasJob(Printing));
    Queue().SetPauseCountdown(0);
    Run(1);
    // The media-change print goes first although it joined the queue second.
    EXPECT_THAT((std::array{Job(0).state, Job(1).state}), ElementsAre(Queued, Printing));
}

TEST_F(PrintQueue, SendsNothingToThePrinterModelThatTheLibraryCannotDrive) {
    SetFault(Fault::PrinterOldModel, true);
    // Started again so that the device meets the older model as it comes up; that does not count
    // as a failure to start.
    ASSERT_TRUE(Start());
    Print(bought);
    Run(kPrintSeconds + 1);
    // The job looks handed over, but no card leaves the roll.
    EXPECT_EQ(std::pair(Job().state, CardsPrinted()), std::pair(Printing, 0));
    EXPECT_EQ(Device().GetLastPrintResult(), 0);
}

TEST_F(PrintQueue, RefusesBadOrdersAndReusesOnlyFinishedOrFailedSlots) {
    // Ids below, above and between the catalogue's cards, a memorial card as a plain test print,
    // and modes on either side of 0 to 16.
    for (const print::PrintOrder& order : {print::PrintOrder{.cardId = -1},
                                           {.cardId = 4},
                                           {.cardId = kGap},
                                           {.cardId = kMemorial},
                                           {.mode = 17},
                                           {.mode = -1}})
        EXPECT_FALSE(Queue().AddPrintJob(order));

    for (int i = 0; i < CRealGeneratorGameData::kJobCount; ++i)
        ASSERT_TRUE(Queue().AddPrintJob({.cardId = kCard, .kind = print::PrintKind::Generator, .mode = 7}));
    // Raw file numbers run from 0 to 23; jobs of a picture mode beyond those get -1 and do without
    // a file of their own.
    EXPECT_EQ(Job(23).output.rawFileNumber, 23);
    EXPECT_EQ(Job(24).output.rawFileNumber, -1);
    const print::PrintOrder extra{
        .cardId = kMemorial, .generatorPower = 2, .data = PrintOptionBlock{{"ABC"}}, .reprintParentId = 9};
    // Each slot holds a waiting job, so there is none to give up.
    EXPECT_FALSE(Queue().AddPrintJob(extra));
    // Jobs that could not be made give up their slots, as printed and cancelled ones do.
    composes = false;
    Queue().ProcessPrintJobs(print::PrintKind::Generator);
    Run(1);
    ASSERT_TRUE(Queue().AddPrintJob({.cardId = kCard, .kind = print::PrintKind::Generator, .mode = 7}));
    EXPECT_EQ(Job(0).output.rawFileNumber, -1) << "the number is picked while the old job still holds its own";
    ASSERT_TRUE(Queue().AddPrintJob(extra));
    // An order of the test kind keeps its card but drops the power, the options and the reprint's
    // parent that came with it.
    EXPECT_EQ(std::tuple(Job(1).card->id, Job(1).generatorPower, Job(1).options.option_str[0], Job(1).reprintParentId),
              std::tuple(kMemorial, 0, "", 0));
    EXPECT_EQ(std::pair(Job(1).state, Job(1).releaseRow), std::pair(Queued, print::ReleaseRow::WhenPrinted));
    // A failed job gives up its slot only when an order needs it.
    EXPECT_EQ(Job(2).state, Failed);
}

TEST_F(PrintQueue, TakesOnlyItsOwnIndicesFromAReply) {
    Queue().AddPrintJob(bought);
    std::string xml;
    // Index -1 lies before the first slot, 1 is an empty slot, and 32 lies past the last; only 0
    // names a waiting job, which takes print id 70.
    for (const int index : {-1, 0, 1, 32})
        xml += test::Xml("zedizoz_card", {{"index", index}, {"print_id", 70 + index}});
    Queue().ReadPrintReply(Reply(xml));
    EXPECT_EQ(std::pair(Job(0).printId, Job(1).printId), std::pair(70, 0));
    // An entry without an index is refused with an exception, not taken for slot 0.
    EXPECT_THROW(Queue().ReadPrintReply(Reply("<zedizoz_card/>")), PropertyUtility::PropertyNotFoundException);
}

TEST_F(PrintQueue, KeepsTheLastTenGuestPrintsAcrossARestart) {
    print::TrackMemorialData data{.heading = {.playerName = "羽ペン"_sjis}};
    data.track.graph.fill(100);
    // The music id tells the prints apart and counts the loop, which leaves it at 12.
    for (data.track.musicId = 1; data.track.musicId <= 11; ++data.track.musicId) {
        Print({.cardId = kMemorial, .kind = print::PrintKind::Generator, .data = data});
        Run(kPrintSeconds);
    }
    Queue().Reset();
    // The new queue can know the prints only from what was saved.
    Start();
    const PrintHistoryList& history = Queue().localHistory;
    ASSERT_EQ(history.entries.size(), 10u);
    EXPECT_EQ(history.total_count, 11);
    // The newest print comes first, so the last entry is music 2: music 1 gave way to the
    // eleventh, while the total still counts it.
    EXPECT_EQ(history.entries.back().options.option_int[0], 2);
    // Put back from 12 to the last music that was printed, for the comparison.
    data.track.musicId = 11;
    EXPECT_EQ(print::DecodeTrackMemorialData(history.entries.front().options), data);
}

TEST_F(PrintQueue, LeavesACardPlayersHistoryToTheService) {
    // With a player entered by card, the same kind of print goes into the service's history and
    // not into the cabinet's.
    Enter();
    print::TrackMemorialData data{.heading = {.playerName = "QUILL"}, .track = {.musicId = 87}};
    data.track.graph.fill(77);
    Print({.cardId = kMemorial, .kind = print::PrintKind::Generator, .data = data});
    Run(kPrintSeconds + 1);
    EXPECT_TRUE(Queue().localHistory.entries.empty());
    ASSERT_TRUE(Succeeds<COrbServGamePrintHistory>(OrbinetSetRequestGamePrintHistory()));
    ASSERT_EQ(Queue().serviceHistory.entries.size(), 1u);
    const PrintHistoryEntry& entry = Queue().serviceHistory.entries[0];
    EXPECT_EQ(entry.print_id, Job().printId);
    EXPECT_NEAR(entry.print_time, zel::kSteppedCalendarStart, 60);
    // The options must come back from the service's reply as the same data that was ordered.
    EXPECT_EQ(print::DecodeTrackMemorialData(entry.options), data);
    // The cabinet's count of its prints counts it all the same.
    Queue().Reset();
    Start();
    EXPECT_EQ(Queue().localHistory.total_count, 1);
}

TEST_F(PrintQueue, ReadsAServiceReprintCountBelowZeroAsNoneAndAFarPrintTimeAsTheLastSecond) {
    // 2^32 seconds and two days, in milliseconds: read as seconds in 32 bits, it wrapped to 2 January 1970.
    constexpr std::int64_t kPastTheLastSecond = 4295140096000;
    constexpr std::uint32_t kLastSecond = 4294967295;
    // Each case sets what the service sends beside what must be read from it. Only the value out
    // of range is replaced, so a bad count leaves the time as sent; a null text means that nothing
    // may be logged.
    const struct {
        std::int32_t remain;
        std::int64_t time;
        std::int32_t readRemain;
        std::uint32_t readTime;
        const char* logged;
    } cases[] = {
        {-1, 1767225600000, 0, 1767225600, "qm6_print_h: remain is -1, below 0; read as 0"},
        {-2147483647 - 1, 1767225600000, 0, 1767225600, "qm6_print_h: remain is -2147483648, below 0; read as 0"},
        {2, kPastTheLastSecond, 2, kLastSecond, "history/print_time: 4295140096000 ms is past the last second"},
        {3, 1767225600000, 3, 1767225600, nullptr},
    };
    for (const auto& sent : cases) {
        // The log grows over the cases, so a sound entry is checked against the count from before
        // it was read.
        const int warnings = log.Count("ServiceReply");
        PrintHistoryList history{.capacity = PrintHistoryList::kServiceCapacity};
        history.ReadReply(
            Reply("<zedizoz_card>" +
                  test::Xml("history", {{"print_id", 5}, {"remain", sent.remain}, {"print_time", sent.time}}) +
                  "</zedizoz_card>"));
        ASSERT_EQ(history.entries.size(), 1u);
        EXPECT_EQ(history.entries[0].remain, sent.readRemain) << sent.remain;
        EXPECT_EQ(history.entries[0].print_time, sent.readTime) << sent.time;
        if (sent.logged)
            EXPECT_TRUE(log.Contains(sent.logged)) << sent.logged;
        else
            EXPECT_EQ(log.Count("ServiceReply"), warnings);
    }
}

TEST_F(PrintQueue, LoadsNoMoreHistoryThanItHoldsAndTellsOfAFailedSave) {
    std::string xml;
    // Five entries more than the list has slots, each with a text longer than an option string
    // holds.
    for (int i = 1; i <= 35; ++i)
        xml += test::Xml("history", {{"print_id", i}, {"option_str_0", std::string(300, 'x')}});
    sandbox.Put("/dev/nvram/rc_history.xml", "<zedizoz_card>" + xml + "</zedizoz_card>");
    PrintHistoryList history;
    history.Load();
    // Print 4 is in the list already, so it is neither added nor moved to the front.
    history.Add({.print_id = 4});
    ASSERT_EQ(history.entries.size(), 30u);
    EXPECT_EQ(history.entries[0].print_id, 1);
    EXPECT_EQ(history.entries[0].options.option_str[0].size(), 255u);
    // Only in a full list is a print that the service has not numbered yet recorded.
    history.Add({.print_id = 0});
    // The first entry recorded cuts the list from the 30 loaded to its capacity of 10: the new
    // print and then 1 to 9.
    ASSERT_EQ(history.entries.size(), 10u);
    EXPECT_EQ(std::pair(history.entries[0].print_id, history.entries[9].print_id), std::pair(0, 9));
    history.Add({.print_id = 0});
    history.Add({.print_id = 36});
    EXPECT_EQ(std::pair(history.entries[0].print_id, history.entries[1].print_id), std::pair(36, 0));
    // The loaded entries beyond the capacity still hold their slots, but the tenth gave way to the first new one.
    history.Add({.print_id = 20});
    EXPECT_EQ(history.entries[0].print_id, 36);
    history.Add({.print_id = 10});
    EXPECT_EQ(history.entries[0].print_id, 10);
    EXPECT_TRUE(history.changed);

    std::filesystem::remove_all(sandbox.HostPath("/dev/nvram"));
    // A file where the folder should be makes the write fail.
    sandbox.Put("/dev/nvram", "in the way");
    EXPECT_FALSE(history.Save());
    EXPECT_TRUE(log.Contains("cannot write"));
}

// The slots of a loaded file's entries beyond the capacity stay taken but for the one that gave way, so a print that
// the service has not numbered yet is still recorded in them; in a list with a slot free, it is not. A list that
// nothing changed is not saved.
TEST_F(PrintQueue, AnUnnumberedPrintIsRecordedOnlyWhenTheSlotsAreTaken) {
    PrintHistoryList fresh;
    fresh.Load();
    // False here means that there was nothing to save, and no file is made.
    EXPECT_FALSE(fresh.Save());
    EXPECT_FALSE(zel::ReadFile("/dev/nvram/rc_history.xml"));
    fresh.Add({.print_id = 0});
    EXPECT_TRUE(fresh.entries.empty());
    fresh.Add({.print_id = 1});
    ASSERT_EQ(fresh.entries.size(), 1u);

    std::string xml;
    // Fills each slot, so that the unnumbered print below finds none free.
    for (int i = 1; i <= PrintHistoryList::kSlotCount; ++i)
        xml += test::Xml("history", {{"print_id", i}});
    sandbox.Put("/dev/nvram/rc_history.xml", "<zedizoz_card>" + xml + "</zedizoz_card>");
    PrintHistoryList history;
    history.Load();
    history.Add({.print_id = 40});
    history.Add({.print_id = 0});
    ASSERT_EQ(history.entries.size(), 10u);
    // The unnumbered print was added last and so stands before print 40.
    EXPECT_EQ(std::pair(history.entries[0].print_id, history.entries[1].print_id), std::pair(0, 40));
}

TEST_F(PrintQueue, StartsADamagedHistoryEmptyAndSetsItAsideBeforeItIsWrittenOver) {
    const std::string entry = test::Xml("history", {{"print_id", 3}, {"card_id", 7}, {"remain", 1}});
    const struct {
        const char* name;
        std::string file;
        // The entries left after loading. For the damaged files it is 0 even where the entry
        // itself could be read, as one bad part empties the whole list.
        std::size_t kept;
    } cases[] = {
        {"sound", "<zedizoz_card>" + entry + "<total_count __type=\"s32\">1</total_count></zedizoz_card>", 1},
        {"cut short", "<zedizoz_card>" + entry + "<total_co", 0},
        {"random bytes", std::string("\x8f\x01<\xff\x00zz", 7), 0},
        {"a negative count", "<zedizoz_card>" + entry + "<test_count __type=\"s32\">-4</test_count></zedizoz_card>", 0},
        {"a negative reprint count",
         "<zedizoz_card>" + test::Xml("history", {{"print_id", 3}, {"remain", -1}}) + "</zedizoz_card>", 0},
    };
    constexpr const char* kHistory = "/dev/nvram/rc_history.xml";
    // Where a damaged file is copied as it is loaded now.
    const auto copyPath = [] {
        constexpr std::int64_t kMsPerSecond = 1000;
        // The copy's name ends in the current second, so the path is worked out afresh at each use
        // instead of being kept.
        return std::string(kHistory) + ".damaged-" + std::to_string(zel_time_now_msec() / kMsPerSecond);
    };
    for (const auto& c : cases) {
        sandbox.Put(kHistory, c.file);
        // The clock may still stand in the same second as in the case before, whose copy would
        // then have this very name.
        std::filesystem::remove(sandbox.HostPath(copyPath()));
        const int logged = log.Count("rc_history.xml is damaged; the print history starts empty; it is kept as");
        PrintHistoryList history;
        // Loading succeeds for a damaged file too; the damage shows in the log and in the empty
        // list.
        EXPECT_TRUE(history.Load()) << c.name;
        EXPECT_EQ(history.entries.size(), c.kept) << c.name;
        EXPECT_EQ(log.Count("rc_history.xml is damaged; the print history starts empty; it is kept as") > logged,
                  c.kept == 0)
            << c.name;
        EXPECT_EQ(history.total_count, c.kept == 0 ? 0 : 1) << c.name;
        // The damaged file is copied aside untouched before the next save writes the history over it.
        EXPECT_EQ(zel::ReadFile(copyPath()), c.kept == 0 ? std::optional(c.file) : std::nullopt) << c.name;
        history.Add({.print_id = 9});
        // Once the damaged file has its copy, the new history can be saved over it.
        EXPECT_TRUE(history.Save()) << c.name;
    }

    // Where no copy can be made, nothing is written over the file until one can.
    sandbox.Put(kHistory, cases[1].file);
    std::filesystem::remove_all(sandbox.HostPath(copyPath()));
    // A folder under the copy's name keeps the copy from being written.
    std::filesystem::create_directory(sandbox.HostPath(copyPath()));
    PrintHistoryList history;
    history.Load();
    EXPECT_TRUE(log.Contains("it cannot be copied aside, so it is left where it is and the history is not saved"));
    history.Add({.print_id = 9});
    EXPECT_FALSE(history.Save());
    EXPECT_TRUE(log.Contains("rc_history.xml is damaged and cannot be copied aside; it is not written over"));
    // The refused save has left the damaged bytes as they were.
    EXPECT_EQ(zel::ReadFile(kHistory), cases[1].file);
    std::filesystem::remove(sandbox.HostPath(copyPath()));
    // With the folder gone, the same save makes the copy first and then writes the history.
    EXPECT_TRUE(history.Save());
    EXPECT_EQ(zel::ReadFile(copyPath()), cases[1].file);
    EXPECT_TRUE(log.Contains("the damaged /dev/nvram/rc_history.xml is kept as"));
    // The file is the history's own again: the next save writes over it without another copy.
    history.Add({.print_id = 10});
    EXPECT_TRUE(history.Save());
    EXPECT_EQ(log.Count("the damaged /dev/nvram/rc_history.xml is kept as"), 1);
    EXPECT_EQ(zel::ReadFile(copyPath()), cases[1].file);
    history.Load();
    // Prints 9 and 10, both added since the damaged file was read.
    EXPECT_EQ(history.entries.size(), 2u);
}

// A count of prints at the end of its range stays there: one that wrapped below 0 would have the next start set the
// history aside as damaged, and its entries with it.
TEST_F(PrintQueue, ACountOfPrintsAtTheEndOfItsRangeStaysThereAndTheHistoryWithIt) {
    sandbox.Put("/dev/nvram/rc_history.xml",
                "<zedizoz_card>" + test::Xml("history", {{"print_id", 3}, {"card_id", 7}}) +
                    test::Xml({{"test_count", 2147483647}, {"total_count", 2147483646}}) + "</zedizoz_card>");
    PrintHistoryList history;
    history.Load();
    ASSERT_EQ(history.entries.size(), 1u);
    // The count is at its greatest value already and must stay there.
    history.CountTestPrint();
    EXPECT_TRUE(history.Save()) << "a test print alone is saved";
    history.CountPrinterPrint();
    // The first print takes the total from 2147483646 to its greatest value; only this second one
    // meets the limit, so one line is logged.
    history.CountPrinterPrint();
    EXPECT_TRUE(history.Save());
    EXPECT_TRUE(log.Contains("rc_history.xml: the count of test prints stops at 2147483647"));
    EXPECT_EQ(log.Count("rc_history.xml: the count of prints stops at 2147483647"), 1);

    PrintHistoryList loaded;
    loaded.Load();
    EXPECT_EQ(loaded.entries.size(), 1u);
    EXPECT_EQ(std::pair(loaded.test_count, loaded.total_count), std::pair(2147483647, 2147483647));
    EXPECT_FALSE(log.Contains("is damaged"));
}

TEST_F(PrintQueue, CountsWhatCanStillBePrinted) {
    EXPECT_EQ(GetPrintableCardCount(), 4);
    // A play may print one card more than the printer's mode, and four at most; none where the printer is not used.
    gamedata::PrinterSettings& settings = gamedata::GameData<CCabinetSettingGameData>().printer;
    // Mode 0 allows one card and mode 1 two; mode 4 would allow five but is held to four.
    for (const auto& [mode, cards] : {std::pair(0u, 1), {1u, 2}, {4u, 4}}) {
        settings.mode = mode;
        EXPECT_EQ(GetPrintableCardCount(), cards) << mode;
    }
    settings.mode = gamedata::PrinterSettings::kMode;
    settings.usePrinter = false;
    EXPECT_EQ(GetPrintableCardCount(), 0);
    settings.usePrinter = true;
    // Of a roll of five, two cards bought and waiting hold two, and the play's count of its cards changes nothing:
    // once they are printed the roll has three left, and three can be printed, never more than it can give meanwhile.
    printer::SetMedia({.remaining = 5});
    for (int card = 0; card < 2; ++card)
        ASSERT_TRUE(Queue().AddPrintJob(bought));
    gamedata::GetPlayerInfo().printedCardCount = 2;
    // Gives the device time to read the new roll before its cards are counted.
    Run(2);
    EXPECT_EQ(Queue().CountCardsHeld(), 2);
    EXPECT_EQ(GetPrintableCardCount(), 3);
    Queue().AllowPrinting(bought.kind);
    int mostOver = 0;
    // Runs like the fixture's loop but compares the count after each update, as it could be too
    // high for just one frame during the handover.
    for (const std::uint32_t start = platform::GetTickMs(); platform::GetTickMs() - start < 3 * kPrintSeconds * 1000;
         Frame()) {
        Device().Update();
        const int offTheRoll = CardsPrinted();
        // The roll's cards less those still owed to the two waiting jobs: 5 - 2, then 4 - 1, then
        // 3 - 0. The count may be lower than that for a while, but not higher.
        mostOver = std::max(mostOver, GetPrintableCardCount() - (printer::GetMedia()->remaining - (2 - offTheRoll)));
    }
    EXPECT_EQ(CardsPrinted(), 2);
    EXPECT_EQ(Queue().CountCardsHeld(), 0);
    EXPECT_LE(mostOver, 0);
    EXPECT_EQ(GetPrintableCardCount(), 3);

    for (const auto& [fault, code] : {std::pair(Fault::PrinterRibbon, 1014), {Fault::PrinterMissing, 100}}) {
        SetFault(fault, true);
        Run(2);
        EXPECT_EQ(Device().GetResultCode(), code);
        EXPECT_EQ(GetPrintableCardCount(), 0);
        EXPECT_EQ(Device().GetFirmwareText(), "");
        SetFault(fault, false);
        Run(2);
        EXPECT_EQ(Device().GetStatus(), qzio::PrinterStatus::Ready);
        // The last error's code is kept after the printer is ready again.
        EXPECT_EQ(Device().GetLastErrorCode(), code);
    }
    EXPECT_EQ(Device().GetFirmwareText(), "QMP100.MC0100.TB0100");

    SetFault(Fault::PrinterLibrary, true);
    // Without its library the device does not come up, and no card can be promised.
    EXPECT_FALSE(Start());
    EXPECT_TRUE(log.Contains("LoadModule(CPUSBXPKM.DLL) FAILED"));
    EXPECT_EQ(Device().GetStatus(), qzio::PrinterStatus::Error);
    EXPECT_EQ(GetPrintableCardCount(), 0);
}

TEST_F(PrintQueue, TakesADamagedRollForOneOfUnknownStateUntilANewRollIsLoaded) {
    constexpr char kRoll[] = "/drive/printer/media.txt";
    // Null content puts a folder in the file's place; a size above 0 stretches the file to that
    // length after it is written.
    const struct {
        const char* content;
        const char* logged;
        std::uintmax_t size = 0;
    } cases[] = {
        {"", "media.txt is empty"},
        {"39", "media.txt does not hold the cards left on the roll and the cards printed"},
        {"\x9c\x01\xff#q", "media.txt does not hold the cards left on the roll and the cards printed"},
        {"12 3 7\n", "media.txt does not hold the cards left on the roll and the cards printed"},
        {"401 0\n", "media.txt holds 401 cards left and 0 printed, outside 0 to 400 and 0 to 2147483646"},
        {"5 -2\n", "media.txt holds 5 cards left and -2 printed"},
        {"99999999999 1\n", "media.txt does not hold the cards left on the roll and the cards printed"},
        // The next card would have no number.
        {"5 2147483647\n", "media.txt holds 5 cards left and 2147483647 printed, outside 0 to 400 and 0 to 2147483646"},
        // Whole, it would not fit in memory; it is not read.
        {"5 3\n", "media.txt is 68719476736 bytes, longer than a roll's counts", test::kLargerThanMemory},
        {nullptr, "media.txt is a folder"},
    };
    printer::SetMedia({});
    Run(2);
    ASSERT_EQ(GetPrintableCardCount(), 4);
    for (const auto& c : cases) {
        // Takes away the file of the case before, so that each case starts with its own.
        zel_fs_remove(kRoll);
        ASSERT_TRUE(c.content ? zel::WriteFile(kRoll, c.content) : zel_fs_mkdir(kRoll) == 0);
        if (c.size)
            std::filesystem::resize_file(*zel_fs_host_path(kRoll), c.size);
        const int logged = log.Count(c.logged);
        Run(3);
        // The roll is looked at repeatedly in these three seconds, but the same damage is logged
        // once.
        EXPECT_EQ(log.Count(c.logged), logged + 1) << c.logged;
        EXPECT_EQ(Device().GetResultCode(), printer::kPaperOut) << c.logged;
        // -1 stands for an unknown count, which is kept apart from an empty roll's 0.
        EXPECT_EQ(Device().GetRemainingCount(), -1) << c.logged;
        EXPECT_EQ(Device().GetTotalPrintCount(), -1) << c.logged;
        EXPECT_EQ(GetPrintableCardCount(), 0) << c.logged;
        if (!c.content)
            zel_fs_rmdir(kRoll);
    }
    ASSERT_TRUE(zel::WriteFile(kRoll, "x"));
    // Changing the media replaces the unreadable file with a new roll's counts.
    SetFault(Fault::PrinterMediaChange, true);
    Run(2);
    SetFault(Fault::PrinterMediaChange, false);
    // The new roll's first card is the media-change print.
    Run(kPrintSeconds + 2);
    EXPECT_EQ(Device().GetResultCode(), printer::kOk);
    EXPECT_EQ(Device().GetRemainingCount(), printer::kCardsPerRoll - 1);
    EXPECT_EQ(GetPrintableCardCount(), 4);
}

// A roll at the ends of its counts' ranges, and a file as long as a roll's text may be, are read as they stand; a
// longer file is not.
TEST_F(PrintQueue, ReadsARollAtTheEndsOfItsRanges) {
    // The number and blanks of the longest text come to 3 + 61 = 64 bytes; one blank more is
    // refused, though its counts are sound.
    const struct {
        std::string content;
        std::optional<printer::Media> read;
    } cases[] = {
        {"0 12\n", printer::Media{0, 12}},
        {"400 2147483646\n", printer::Media{400, 2147483646}},
        {"3 9" + std::string(61, ' '), printer::Media{3, 9}},
        {"3 9" + std::string(62, ' '), std::nullopt},
    };
    printer::SetMedia({});
    for (const auto& c : cases) {
        ASSERT_TRUE(zel::WriteFile("/drive/printer/media.txt", c.content));
        const std::optional<printer::Media> media = printer::GetMedia();
        ASSERT_EQ(media.has_value(), c.read.has_value()) << c.content;
        if (media) {
            EXPECT_EQ(media->remaining, c.read->remaining) << c.content;
            EXPECT_EQ(media->printed, c.read->printed) << c.content;
        }
    }
}

// The simulated printer takes a card's bytes only where they make the whole card, and prints each card as it was sent:
// without the rows' padding, and untouched by what the caller writes into its buffer once the call has returned.
TEST_F(PrintQueue, TheSimulatedPrinterRefusesBytesThatDoNotMakeACardAndPrintsEachAsItWasSent) {
    const std::unique_ptr<printer::Library> library = printer::Library::Load();
    ASSERT_TRUE(library);
    printer::Identification found;
    std::uint32_t count = 0;
    ASSERT_EQ(library->CPUXSearchPrinters(found, count), printer::kOk);
    std::mutex lock;
    // Each report keeps its result and job number. The callback fills the list under the lock, and
    // the test reads it under the same lock.
    std::vector<std::pair<printer::Result, std::uint32_t>> reports;
    const auto send = [&](const printer::PrintRequest& request, std::uint32_t number) {
        return library->CPUASendImagePrint(
            request,
            [&](printer::Result result, std::uint32_t job) {
                const std::scoped_lock hold(lock);
                reports.emplace_back(result, job);
            },
            number, found);
    };
    // Three by two, each row padded to 12 bytes.
    std::vector<std::uint8_t> bytes(24, 0xEE);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            std::copy_n(std::array<std::uint8_t, 3>{std::uint8_t(x), std::uint8_t(y), 0x40}.begin(), 3,
                        bytes.begin() + y * 12 + x * 3);
    }
    const printer::PrintRequest good{3, 2, 12, bytes, printer::Coating::Plain, printer::kPatternBase + 1};
    // Changes one thing in a copy of the good request, so that each refusal has a single cause.
    const auto with = [&](auto change) {
        printer::PrintRequest request = good;
        change(request);
        return request;
    };
    // Row bytes of 8 are one short of 3 times 3, and 23 bytes one short of two rows. A width of
    // 0x40000001 times 3 is 3221225475, past the range of a 32-bit int, so a wrapped product could
    // pass for a short row.
    const std::vector<std::pair<const char*, printer::PrintRequest>> refused = {
        {"no width", with([](auto& request) { request.width = 0; })},
        {"no height", with([](auto& request) { request.height = -2; })},
        {"rows shorter than the width", with([](auto& request) { request.rowBytes = 8; })},
        {"bytes cut short", with([&](auto& request) { request.pixels = std::span(bytes).first(23); })},
        {"a width whose rows overflow", with([](auto& request) { request.width = 0x40000001; })},
        {"no pattern", with([](auto& request) { request.pattern = printer::kPatternBase; })},
        {"a pattern past the last", with([](auto& request) { request.pattern += printer::kPatternCount; })},
        {"a custom pattern without its file",
         with([](auto& request) { request.pattern = printer::kPatternBase + printer::kFirstCustomPattern; })},
    };
    for (const auto& [fault, request] : refused)
        EXPECT_EQ(send(request, 9), printer::kBadRequest) << fault;

    ASSERT_EQ(send(good, 1), printer::kOk);
    // Wipes the caller's buffer while the print is still to run; the received picture below must
    // show the old bytes.
    std::ranges::fill(bytes, 0);
    const std::vector<std::uint8_t> small = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(send({1, 2, 3, small, printer::Coating::Plain, printer::kPatternBase + 1}, 2), printer::kOk);
    Run(2 * kPrintSeconds);
    {
        const std::scoped_lock hold(lock);
        // The refused requests carried number 9, which must not be reported.
        EXPECT_THAT(reports, ElementsAre(std::pair(printer::kOk, 1u), std::pair(printer::kOk, 2u)));
    }
    const auto received = [](int card) {
        const std::string png = zel::ReadFile(printer::GetReceivedImagePath(card)).value_or("");
        return gfx::DecodeImage({reinterpret_cast<const std::uint8_t*>(png.data()), png.size()}).value_or(gfx::Image());
    };
    gfx::Image first(3, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x)
            first.At(x, y) = gfx::kBlack | 0x400000 | y << 8 | x;
    }
    EXPECT_EQ(received(1).pixels, first.pixels);
    // A row of exactly 3 bytes has no padding; bytes 1, 2, 3 are blue, green and red, hence
    // 0xFF030201.
    EXPECT_EQ(received(2).pixels, (std::vector<gfx::Color>{0xFF030201, 0xFF060504}));
}

TEST_F(PrintQueue, ConvertsEveryPixelToItsPlaceWithRowsAndColumnsExchanged) {
    gfx::Image page(qzio::kCardPageWidth, qzio::kCardPageHeight);
    // Gives each place its own colour: y stays below 4096 and fits the low 12 bits, and x lies
    // above it within the 24 bits that are converted.
    const auto colorAt = [](int x, int y) { return static_cast<gfx::Color>(0xFF000000 | x << 12 | y); };
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x)
            page.At(x, y) = colorAt(x, y);
    }
    qzio::OutputConversion output;
    ASSERT_TRUE(qzio::ConvertCardPage(page, output));
    int misplaced = 0;
    for (int x = 0; x < page.width; ++x) {
        for (int y = 0; y < page.height; ++y) {
            // A page column becomes an image row of 1072 pixels, so page pixel (1, 0) starts at
            // byte 1072 * 3 = 3216.
            const std::uint8_t* pixel = &output.image[(static_cast<std::size_t>(x) * page.height + y) * 3];
            // Counted rather than expected one by one, so that a fault gives one message and not
            // hundreds of thousands.
            misplaced +=
                static_cast<gfx::Color>(pixel[0] | pixel[1] << 8 | pixel[2] << 16) != (colorAt(x, y) & 0xFFFFFF);
        }
    }
    EXPECT_EQ(misplaced, 0) << "the image runs along the page's columns, as blue, green, red";
}

TEST_F(PrintQueue, WritesThePatternOfEachMode) {
    constexpr char kFile[] = "D:/QXR/contents/ext/cpusbxpkm_data/kmat_10.raw";
    // White is grey 252, and the marked pixel 34.
    const struct {
        int mode, white, marked, black;
    } cases[] = {{7, 40000, 17000, 17000},  {8, 17000, 40000, 40000},  {9, 40000, 40000, 17000},
                 {10, 17000, 17000, 40000}, {11, 40000, 17000, 17000}, {12, 17000, 40000, 40000},
                 {13, 64764, 8738, 0},      {14, 64964, 23471, 17000}, {15, 39529, 5333, 0},
                 {16, 39729, 20066, 17000}};
    for (const auto& c : cases) {
        qzio::OutputConversion output{.mode = c.mode, .rawFileNumber = 3};
        ASSERT_TRUE(qzio::ConvertCardPage(MakePage(), output));
        // Custom patterns start at 7, so raw file 3 is pattern 7 + 3 = 10, which is 0x0A here and
        // 10 in the file's name.
        EXPECT_EQ(output.GetPatternNumber(), 0x010A);
        const std::string raw = zel::ReadFile(kFile).value();
        ASSERT_EQ(raw.size(), 674u * 1072 * 2);
        // Values are 16 bits, high byte first. The file's first row is the page's column 673 from
        // top to bottom, so 0 is in the white quarter, 1000 is the marked pixel and 1001 is black.
        const auto at = [&raw](int i) { return std::uint8_t(raw[2 * i]) << 8 | std::uint8_t(raw[2 * i + 1]); };
        EXPECT_THAT((std::array{at(0), at(1000), at(1001)}), ElementsAre(c.white, c.marked, c.black)) << c.mode;
        EXPECT_GE(Device().SendImagePrint(output), 0);
    }

    // Without a raw file of its own a picture mode takes the file just before the first custom pattern.
    qzio::OutputConversion output{.mode = 7};
    ASSERT_TRUE(qzio::ConvertCardPage(MakePage(), output));
    EXPECT_EQ(output.GetPatternNumber(), 0x0106);
    EXPECT_EQ(zel::ReadFile("D:/QXR/contents/ext/cpusbxpkm_data/kmat_06.raw").value().size(), 674u * 1072 * 2);
    // A pattern file that cannot be written is left out and the image kept; the printer refuses the job then.
    output.rawFileNumber = 3;
    std::filesystem::remove_all(sandbox.HostPath("/drive/d"));
    // The pattern's D: path leads to this folder of the sandbox; a file in its place makes the
    // write fail.
    sandbox.Put("/drive/d", "in the way");
    EXPECT_TRUE(qzio::ConvertCardPage(MakePage(), output));
    EXPECT_EQ(output.image.size(), std::size_t{712} * 1072 * 3);
    EXPECT_EQ(Device().SendImagePrint(output), -1);
    output.mode = 17;
    // An unknown mode is refused, and the image left from the earlier conversion is emptied, so
    // that it cannot be printed by mistake.
    EXPECT_FALSE(qzio::ConvertCardPage(MakePage(), output));
    EXPECT_TRUE(output.image.empty());
}

}  // namespace
