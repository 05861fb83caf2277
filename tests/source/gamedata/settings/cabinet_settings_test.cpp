/*
 * Runs the cabinet's settings through boots, saves and shutdowns in a sandboxed storage, and
 * checks what the running settings, the files, the log and the fake devices hold afterwards. A
 * test mostly plants files under /dev/nvram, calls Boot to have them read, changes or inspects the
 * registry's settings, and compares the stored bytes as 32-bit words. Saves may be queued for a
 * thread of their own, so a test waits for them before it reads or plants a file. Dates and hours
 * follow from a clock that the tests set themselves, except in the two tests that use the real
 * clock to watch that thread. The last two tests need no boot and work on plain bookkeeping
 * structures.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <future>
#include <limits>
#include <thread>

#include "gamedata/rules/cabinet_queries.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/cabinet_setting_game_data.h"
#include "gamedata/settings/last_boot_record.h"
#include "gamedata/settings/shop_closing_watch.h"
#include "host/ulm/options.h"
#include "host/zel/fs.h"
#include "host/zel/time.h"
#include "platform/config.h"
#include "platform/files.h"
#include "tests/support/fake_devices.h"
#include "tests/support/game_data_fixture.h"

namespace {

using test::FakeDevices;
using test::Xml;
using testing::ElementsAre;
using Words = std::vector<std::uint32_t>;

/// A Thursday.
constexpr std::int64_t kNoon = zel::kSteppedCalendarStart;

// Shares the helpers that plant and read record files. The sandbox, the log and the clock come
// from the base fixture.
class CabinetSettings : public test::GameDataTest {
protected:
    // Asks the registry at each call, so a test that boots again gets the settings of the newest
    // boot from it.
    static CCabinetSettingGameData& Settings() { return gamedata::GameData<CCabinetSettingGameData>(); }

    // Plants a block as raw words in host byte order, with no check of their count or range, so a
    // test can also store blocks that the next boot must refuse. The ASSERT leaves only this
    // helper: after a failed store the calling test still goes on.
    static void Store(std::string_view name, const Words& words) {
        std::vector<std::uint8_t> bytes(words.size() * 4);
        std::memcpy(bytes.data(), words.data(), bytes.size());
        ASSERT_TRUE(SaveCabinetRecord(name, bytes));
    }

    // Reads a block back from its file and not from the running settings. It waits first, since a
    // queued save may not have reached the file yet. A missing node gives an empty vector, and
    // trailing bytes that fill no whole word are dropped.
    static Words Stored(const std::string& name) {
        WaitForCabinetRecordSaves();
        const auto tree = CZelProperty::Load("/dev/nvram/rb_" + name + ".xml");
        const platform::PropertyNode node = tree.Find("cabinet/" + name);
        Words words(node ? zel_property_node_size(node.Raw()) / 4 : 0);
        node.ReadBytes("", std::as_writable_bytes(std::span(words)));
        return words;
    }

    // Plants the record of the boot before. The wait comes first because a record still queued by
    // an earlier boot would otherwise land over the planted one.
    void SetLastBoot(int version, const std::string& code = "QXR:A:F:A:2020010100") const {
        WaitForCabinetRecordSaves();
        sandbox.Put("/dev/nvram/qm_lb.xml", Xml("lastboot", {{"major_version", version}, {"soft_id_code", code}}));
    }

    static int StoredVersion() {
        WaitForCabinetRecordSaves();
        return CZelProperty::Load("/dev/nvram/qm_lb.xml").Get("lastboot/major_version");
    }

    /// The copies of a damaged file in the storage, by their paths there.
    std::vector<std::string> CopiesOf(const std::string& file) const {
        std::vector<std::string> copies;
        for (const auto& entry : std::filesystem::directory_iterator(sandbox.HostPath("/dev/nvram"))) {
            const std::string name = entry.path().filename().string();
            // The check for a regular file matters: one test puts folders under these same names
            // to keep copies from being made, and they must not count as copies. The order of a
            // directory listing is unspecified, so callers look for a copy or expect exactly one.
            if (entry.is_regular_file() && name.starts_with(file + ".damaged-"))
                copies.push_back("/dev/nvram/" + name);
        }
        return copies;
    }

    /// As the operator turns it on, once the clock is set.
    static void BootWithBookkeeping() {
        Boot();
        // The clock has to count as set, since the bookkeeping treats a date before its newest day
        // differently while the clock is not set. StartActiveTime comes last: with no start noted,
        // no active time is added at a save.
        Settings().clock.isSet = true;
        gamedata::SaveCabinetBlock(Settings().clock);
        Settings().book.enabled = true;
        Settings().StartActiveTime();
    }
};

TEST_F(CabinetSettings, FirstBootTakesTheDefaultsAndWritesItsFiles) {
    SetRegion('J');
    Boot();
    WaitForCabinetRecordSaves();
    EXPECT_TRUE(FileExists("/dev/nvram/qm_coin.xml"));
    // 140 bytes are 35 words: three price patterns of nine words each, then eight choices of a
    // pattern.
    EXPECT_EQ(Stored("vcoin").size() * 4, 140u);
    EXPECT_EQ(StoredVersion(), 5);
    EXPECT_EQ(GetLastBootRecord().soft_id_code, "NOEXIST");
    EXPECT_FALSE(Settings().updateRequest.pending);
    // 32400 seconds are nine hours, so the test's noon reads as hour 21 on the cabinet.
    EXPECT_EQ(Settings().clock.offsetSeconds, 32400);
    EXPECT_EQ(GetCabinetHour(), 21);
    EXPECT_FALSE(log.Contains("damaged"));
    EXPECT_FALSE(log.Contains("out of its range"));

    // The shutdown saves the bookkeeping, so its file is looked at only now. Its 6224 bytes are a
    // word of flags, 371 days of 16 bytes (up to byte 5940), 7 weekdays of 8 (up to 5996), 24
    // hours of 8 (up to 6188) and 36 bytes of totals.
    gamedata::DestroyGameDataRegistry();
    EXPECT_EQ(Stored("book").size() * 4, 6224u);
}

// The boot's record waits behind a settings save that the save thread is held in (its partial file is a pipe that
// nobody reads yet): the record is written after it, not by the caller, and the next boot reads it. On the real
// clock, where the save thread truly runs while the test waits.
TEST_F(CabinetSettings, TheBootRecordIsWrittenOnTheSaveThreadAfterTheSavesBeforeItAndOutlastsTheBoot) {
    UseRealClock();
    ASSERT_EQ(GetLastBootRecord().soft_id_code, "NOEXIST");
    const std::string held = sandbox.HostPath("/dev/nvram/rb_held.xml").string() + ".partial~";
    // Opening a pipe for writing blocks until somebody opens it for reading, which holds the save
    // thread at this point for as long as the test likes.
    ASSERT_EQ(mkfifo(held.c_str(), S_IRUSR | S_IWUSR), 0);
    QueueCabinetRecord("held", std::vector<std::uint8_t>(4, 1));
    SetRegion('K');
    // Run on a thread of its own, so that a save that did wait for the pipe would show as a
    // timeout and not hang the test. From here to the draining of the pipe nothing may return
    // early: the destructor of this future waits for its task.
    auto saved = std::async(std::launch::async, SaveLastBootRecord);
    constexpr auto kLongerThanAnyWrite = std::chrono::seconds(10);
    const bool savedWhileHeld = saved.wait_for(kLongerThanAnyWrite) == std::future_status::ready;
    // Looked at while the pipe is still held: the record must not have overtaken the save queued
    // before it.
    const bool writtenWhileHeld =
        CZelProperty::Load("/dev/nvram/qm_lb.xml").GetText("lastboot/soft_id_code") == "QXR:K:F:A:2026010100";

    // Opening the reading end lets the save thread go on. The loop reads until the writer has
    // closed its end, because closing this one sooner would break the write under way.
    const int pipe = open(held.c_str(), O_RDONLY);
    char drained[64];
    while (read(pipe, drained, sizeof drained) > 0) {
    }
    close(pipe);
    saved.wait();
    EXPECT_TRUE(savedWhileHeld);
    EXPECT_FALSE(writtenWhileHeld);
    EXPECT_EQ(StoredVersion(), 5);
    // Saving does not change the record in memory, which still tells of the boot before. Only the
    // next boot takes up the new one.
    EXPECT_EQ(GetLastBootRecord().soft_id_code, "NOEXIST");

    Boot();
    EXPECT_EQ(GetLastBootRecord().major_version, 5);
    EXPECT_EQ(GetLastBootRecord().soft_id_code, "QXR:K:F:A:2026010100");
}

// The first boot's coin file is held on its way to the storage (its partial file is a pipe that nobody reads yet): the
// boot ends meanwhile, for the save thread writes it; the prices were written before it and the credit options and the
// e-money block after it, and a read of the options waits for them. On the real clock, where the save thread truly
// runs while the test waits.
TEST_F(CabinetSettings, TheBootsCoinAndPriceSavesAreWrittenOnTheSaveThreadInTheirOrder) {
    UseRealClock();
    SetRegion('J');
    const std::string held = sandbox.HostPath("/dev/nvram/qm_coin.xml").string() + ".partial~";
    ASSERT_EQ(mkfifo(held.c_str(), S_IRUSR | S_IWUSR), 0);
    // The boot needs its own thread for the same reason as the save in the test above: if it
    // waited for the held coin file, the wait below would time out and the test would fail without
    // hanging.
    auto booted = std::async(std::launch::async, [] { Boot(); });
    constexpr auto kLongerThanAnyWrite = std::chrono::seconds(10);
    const bool bootedWhileHeld = booted.wait_for(kLongerThanAnyWrite) == std::future_status::ready;
    // The save thread reaches the coin file once it has written the prices.
    const auto givenUpAt = std::chrono::steady_clock::now() + kLongerThanAnyWrite;
    // The boot can end before the save thread has written the prices, so the file is polled for.
    // The deadline keeps a missing file from looping forever, and the expectation on the prices
    // then fails.
    while (!FileExists("/dev/nvram/ulm_orbcoin_option.bin") && std::chrono::steady_clock::now() < givenUpAt)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const bool pricesWhileHeld = FileExists("/dev/nvram/ulm_orbcoin_option.bin");
    const bool optionsWhileHeld = FileExists("/dev/nvram/ulm_credit_option.bin");
    const bool blockWhileHeld = FileExists("/dev/nvram/rb_vcoin.xml");
    // A blocking read has to wait for the options that stand in the queue behind the coin file. It
    // is started while the pipe is held, so that its waiting can be seen.
    auto optionsRead = std::async(std::launch::async, [] {
        CreditOptionRecord record{};
        return ulm_credit_get_option_blocking(record) == 0;
    });
    // This wait is meant to run out, so its whole length is spent on each run, which is why it is
    // far shorter than the ten seconds above.
    constexpr auto kLongerThanARead = std::chrono::milliseconds(200);
    const bool readWhileHeld = optionsRead.wait_for(kLongerThanARead) == std::future_status::ready;

    // All states to be compared are taken by now. Opened any earlier, the pipe would let the later
    // files be written and the order could not be told.
    const int pipe = open(held.c_str(), O_RDONLY);
    char drained[64];
    while (read(pipe, drained, sizeof drained) > 0) {
    }
    close(pipe);
    booted.wait();
    EXPECT_TRUE(bootedWhileHeld);
    EXPECT_TRUE(pricesWhileHeld);
    EXPECT_FALSE(optionsWhileHeld);
    EXPECT_FALSE(blockWhileHeld);
    EXPECT_FALSE(readWhileHeld);
    // Blocks until the read has ended, which it can do only now that the queue moves again.
    EXPECT_TRUE(optionsRead.get());
    WaitForCabinetRecordSaves();
    EXPECT_EQ(Stored("vcoin").size() * 4, 140u);
}

TEST_F(CabinetSettings, BackupInitialisationWritesTheFactoryBytes) {
    SetRegion('J');
    Boot();
    // Gives the prices values that differ from the factory's, so that it shows later at which step
    // they are put back.
    SetLightStartCredits(Settings().coin, 5);
    SaveCoinSettings(Settings().coin);
    Settings().virtualCoin.choices[2] = 1;
    gamedata::SaveCabinetBlock(Settings().virtualCoin);
    // Every boot finishes so; one that initialised nothing keeps the operator's prices.
    gamedata::FinishBackupDataInitialization();
    EXPECT_EQ(Settings().coin.lightStart, 5);
    gamedata::DestroyGameDataRegistry();

    InitializeBackupData();
    // 23 words, all zero but for word 20.
    Words camera(23);
    camera[20] = 100;
    // Each entry is the whole content of a block, so a field added to or moved within a block has
    // to be followed here. The minute 1380 is 23:00, the single word of game2 is -1 for unlimited
    // continues, and the clock's 32400 is the offset of region J. The counters of the switches are
    // expected to have no stored words at all.
    const std::pair<std::string, Words> blocks[] = {
        {"monitor", {4, 1}},
        {"camera", camera},
        {"game", {0, 1380}},
        {"game2", {0xFFFFFFFF}},
        {"clock", {0, 32400}},
        {"tax", {0, 1}},
        {"sound", {10, 20, 20}},
        {"net", Words(8)},
        {"printer", {0, 1, 3, 0, 0, 0}},
        {"io", Words(4)},
        {"switch_cnt", {}},
        {"eco", {0, 1440, 0, 1440, 0, 1440, 0, 1440, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& [name, words] : blocks)
        EXPECT_EQ(Stored(name), words) << name;

    // The initialisation alone leaves the coin settings: this boot still reads 5.
    // FinishBackupDataInitialization puts the prices back and clears the mark that an
    // initialisation took place, so the boot after it reads 1.
    Boot();
    EXPECT_EQ(Settings().coin.lightStart, 5);
    gamedata::FinishBackupDataInitialization();
    EXPECT_FALSE(BackupDataInitialized());
    Boot();
    EXPECT_EQ(Settings().coin.lightStart, 1);
    EXPECT_EQ(Settings().virtualCoin, VirtualCoinSettings());
}

TEST_F(CabinetSettings, SurviveARestartAndReachTheDevices) {
    FakeDevices devices;
    // The devices have to be known before the boot, which already takes camera values from them
    // and switches the printer and the knobs.
    gamedata::SetCabinetDevices(&devices);
    Boot();
    CCabinetSettingGameData& before = Settings();
    EXPECT_EQ(before.camera.offsetY, 220u);
    // Event is set here although neither game block has a place for the mode: one holds the
    // closing switch and its minute, the other the limit of continues. The next boot therefore
    // comes up as Normal while the closing minute and the limit return.
    before.game = {gamedata::OperationMode::Event, {true, 1290}, {gamedata::ContinueSettings::kOff}};
    before.network = {"ARCADE", 3};
    before.printer.usePrinter = true;
    before.io = {{60000, 61000}, {100, 200}};
    before.switchCounters.presses[6] = 77;
    ASSERT_TRUE(SaveGameOptions(before.game) && gamedata::SaveCabinetBlock(before.network) &&
                gamedata::SaveCabinetBlock(before.camera) && SavePrinterSettings(before.printer) &&
                gamedata::SaveCabinetBlock(before.io) && gamedata::SaveCabinetBlock(before.switchCounters));
    // The values are 16 bits wide and two share a word, the first in the lower half: 60000 and
    // 61000 become 61000 << 16 | 60000. Each group has room for four values, so the two unused
    // ones make the zero word after it.
    EXPECT_THAT(Stored("io"), ElementsAre(61000u << 16 | 60000, 0, 200u << 16 | 100, 0));
    EXPECT_THAT(Stored("switch_cnt"), ElementsAre(0, 0, 0, 0, 0, 0, 77));

    // Cleared so that what the devices hold below can only have come from the second boot.
    devices = {};
    devices.cameraId = 1;
    Boot();
    const CCabinetSettingGameData& after = Settings();
    EXPECT_EQ(gamedata::GetOperationMode(), gamedata::OperationMode::Normal);
    EXPECT_EQ(after.game.shopClose.minute, 1290u);
    EXPECT_EQ(after.game.continuation.limit, 0);
    EXPECT_EQ(after.network.shopName, "ARCADE");
    EXPECT_EQ(after.network.cabinetGroupId, 3u);
    EXPECT_EQ(after.camera.scalePercent, 50u);
    EXPECT_TRUE(devices.printerEnabled);
    // A knob gets one value of each group, paired by place: the first 100 with 60000, the second
    // 200 with 61000.
    EXPECT_THAT(devices.knobs, ElementsAre(std::pair(100u, 60000u), std::pair(200u, 61000u)));
    ApplyCameraSettings(after.camera);
    // The value goes out twice, first with false and then with true, and ElementsAre checks that
    // order too.
    EXPECT_THAT(devices.whiteBalance, ElementsAre(std::pair(4600, false), std::pair(4600, true)));
}

// A shop's name fills its field but for the terminator, and comes back whole; a longer one is cut to the field.
TEST_F(CabinetSettings, AShopNameAsLongAsItsFieldComesBackWhole) {
    const std::string longest(NetworkSettings::kMaxShopNameBytes, 'Q');
    // The second name is three bytes too long and must come back as the first one.
    for (const std::string& name : {longest, longest + "RST"}) {
        Boot();
        Settings().network.shopName = name;
        ASSERT_TRUE(gamedata::SaveCabinetBlock(Settings().network));
        const Words stored = Stored("net");
        // The name with its terminator takes (27 + 1) / 4 = 7 words, and the group's number takes
        // the eighth.
        ASSERT_EQ(stored.size(), (NetworkSettings::kMaxShopNameBytes + 1) / 4 + 1) << name;
        // In the little-endian word 27 / 4 = 6, the top byte is byte 27, the last of the field. It
        // has to stay 0 even for a name that was cut.
        EXPECT_EQ(stored[NetworkSettings::kMaxShopNameBytes / 4] >> 24, 0u) << "the terminator; " << name;
        Boot();
        EXPECT_EQ(Settings().network.shopName, longest) << name;
    }
}

// The settings take the camera's properties that they have a place for, and give back every one of them.
TEST_F(CabinetSettings, TheCameraPropertiesInTheirRangeAreTakenAndGivenBack) {
    FakeDevices devices;
    // The indices lie on both sides of each end: 0 and 9 have a place, -1 and 10 have none. All
    // four are automatic, so the count of 2 below also shows that no other place took the refused
    // ones.
    devices.cameraProperties = {{-1, {5, true}}, {0, {30, true}}, {9, {40, true}}, {10, {50, true}}};
    gamedata::SetCabinetDevices(&devices);
    Boot();
    const gamedata::CameraSettings& camera = Settings().camera;
    EXPECT_EQ(camera.properties[0].value, 30);
    EXPECT_EQ(camera.properties[9].value, 40);
    EXPECT_EQ(std::ranges::count_if(camera.properties, &CameraProperty::automatic), 2);
    // Nor does one before the first land on the block before.
    EXPECT_EQ(Settings().monitor.brightness, gamedata::MonitorSettings().brightness);
    // Drops what the boot itself sent, so that only the calls of ApplyCameraSettings are compared.
    devices.cameraPropertiesSet.clear();
    ApplyCameraSettings(camera);
    std::vector<int> expected;
    for (int index = 0; index < gamedata::CameraSettings::kPropertyCount; ++index)
        expected.insert(expected.end(), {index, index});
    EXPECT_EQ(devices.cameraPropertiesSet, expected);
}

TEST_F(CabinetSettings, QueuedSavesWriteOnlyWhatChangedAndLandByShutdown) {
    // Counts writes by their line in the log, since two writes of the same bytes would leave the
    // same file as one.
    const auto saves = [this] { return log.Count("rb_switch_cnt.xml, crc32"); };
    Boot();
    // The boot may write this block as well, so later counts are compared with this one.
    const int booted = saves();
    Settings().switchCounters.presses[6] = 77;
    gamedata::QueueCabinetBlock(Settings().switchCounters);
    // The block has not changed since the call before, so the two calls together make one write,
    // and the shutdown waits for it.
    gamedata::QueueCabinetBlock(Settings().switchCounters);
    gamedata::DestroyGameDataRegistry();
    EXPECT_EQ(saves(), booted + 1);
    EXPECT_THAT(Stored("switch_cnt"), ElementsAre(0, 0, 0, 0, 0, 0, 77));

    // What was read at boot is what the file holds.
    Boot();
    EXPECT_EQ(Settings().switchCounters.presses[6], 77u);
    // Nothing changed since the boot read the block, so the count stays where it was. It also
    // shows that the boot did not write the block again.
    gamedata::QueueCabinetBlock(Settings().switchCounters);
    gamedata::DestroyGameDataRegistry();
    EXPECT_EQ(saves(), booted + 1);
}

TEST_F(CabinetSettings, AFailedQueuedSaveIsReportedAndWrittenByTheNextOne) {
    Boot();
    const std::filesystem::path folder = sandbox.HostPath("/dev/nvram");
    // With the folder gone a write cannot succeed, yet queueing the block reports nothing to its
    // caller: the failure shows only in the log.
    std::filesystem::remove_all(folder);
    Settings().switchCounters.presses[0] = 5;
    gamedata::QueueCabinetBlock(Settings().switchCounters);
    // A save made at once waits for the queued ones.
    EXPECT_FALSE(gamedata::SaveCabinetBlock(Settings().network));
    EXPECT_TRUE(log.Contains("rb_switch_cnt.xml could not be saved"));

    std::filesystem::create_directories(folder);
    // The block is the same as at the failed save. It is still written, so a failed save must not
    // be remembered as what the file holds, or this one would be skipped as unchanged.
    gamedata::QueueCabinetBlock(Settings().switchCounters);
    FinishCabinetRecordSaves();
    EXPECT_THAT(Stored("switch_cnt"), ElementsAre(5, 0, 0, 0, 0, 0, 0));
}

TEST_F(CabinetSettings, AnOlderVersionLosesItsCalibrationAndAsksForAnUpdate) {
    // One version behind the current 5: the calibration is cleared and an update is asked for, but
    // the sound block stays.
    SetLastBoot(4);
    Store("io", {1, 2, 3, 4});
    Store("sound", {1, 20, 20});
    Boot();
    EXPECT_EQ(Stored("io"), Words(4));
    EXPECT_EQ(Settings().updateRequest.mask, 6u);
    EXPECT_TRUE(Settings().updateRequest.pending);
    // While the update is pending the old version stays in the file, so this boot does not pass
    // for a current one.
    EXPECT_EQ(StoredVersion(), 4);
    EXPECT_EQ(Settings().sound.attractVolume, 1u);

    // Version 2 still keeps the stored attract volume of 1, while version 1 loses it to the
    // default of 10. The two calls pin the limit from both sides.
    SetLastBoot(2);
    Boot();
    EXPECT_EQ(Settings().sound.attractVolume, 1u);
    SetLastBoot(1);
    Boot();
    EXPECT_EQ(Settings().sound.attractVolume, 10u);
    SetLastBoot(0);
    Boot();
    EXPECT_TRUE(Settings().updateRequest.pending);
}

TEST_F(CabinetSettings, SoftwareFromBeforePremiumTimeLeavesItsPriceAtTheDefault) {
    // Software of another kind, whatever its date, did not know it either.
    for (const auto& [code, expected] :
         {std::pair("QXR:A:F:A:2019121800", 7), {"QXR:A:F:A:2019121700", 3}, {"QXS:A:F:A:2020010100", 3}}) {
        Boot();
        Settings().coin.premiumTimeStart = 7;
        SaveCoinSettings(Settings().coin);
        // The version is the current one, so only the code can decide about the price. SetLastBoot
        // waits for the saves, so the code planted here is also the one that the next boot reads.
        SetLastBoot(5, code);
        Boot();
        EXPECT_EQ(Settings().coin.premiumTimeStart, expected) << code;
    }
}

// A last-boot record that cannot be read is set aside and tells nothing of the boot before: the premium time keeps
// the operator's price, which only software from before premium time lacked, and the record is written again.
TEST_F(CabinetSettings, ADamagedLastBootRecordIsSetAsideAndLeavesThePremiumTimesPrice) {
    const std::string fileOfZeros(96, '\0');
    // Three ways to be unreadable: cut off within a tag, zeros throughout, and well formed but
    // without the software's code.
    for (const std::string& damaged :
         {std::string("<lastboot><major_version>5</major_ver"), fileOfZeros, Xml("lastboot", {{"major_version", 5}})}) {
        Boot();
        Settings().coin.premiumTimeStart = 7;
        SaveCoinSettings(Settings().coin);
        WaitForCabinetRecordSaves();
        sandbox.Put("/dev/nvram/qm_lb.xml", damaged);
        // The log and the copies grow over the rounds. The lines are therefore counted as a
        // difference, and the copy of this round is searched for among those of the earlier ones.
        const int logged = log.Count("qm_lb.xml is damaged");
        Boot();
        EXPECT_EQ(Settings().coin.premiumTimeStart, 7) << damaged.size();
        EXPECT_EQ(log.Count("qm_lb.xml is damaged") - logged, 1) << damaged.size();
        // Unlike the record of an older version, a damaged one is replaced at once by one with the
        // current version.
        EXPECT_EQ(StoredVersion(), LastBootRecord::kCurrentVersion) << damaged.size();
        const std::vector<std::string> copies = CopiesOf("qm_lb.xml");
        EXPECT_TRUE(std::ranges::any_of(copies, [&](const std::string& copy) {
            return zel::ReadFile(copy) == damaged;
        })) << damaged.size();
    }
    EXPECT_TRUE(log.Contains("qm_lb.xml is damaged: it holds no software code that can be read"));
}

TEST_F(CabinetSettings, TheEarlierPriceLayoutIsConverted) {
    // The earlier layout has seven words to a pattern, which makes 3 * 7 + 8 = 29 words instead of
    // 35. The second line holds the eight choices.
    Words earlier = {90, 1, 0, 10, 10, 420, 660, 80, 1, 0, 10, 10, 420, 660, 70, 2, 1, 20, 5, 60, 120};
    earlier.insert(earlier.end(), {0, 1, 2, 0, 0, 0, 0, 2});
    Store("vcoin", earlier);
    Boot();
    const Words stored = Stored("vcoin");
    ASSERT_EQ(stored.size(), 35u);
    // The third pattern now starts at word 2 * 9 = 18. Its seven words are kept, 100 and 300 are
    // put behind them for the two prices that the earlier layout lacked, and the choices move back
    // unchanged. The boot has already written the new layout to the file.
    EXPECT_THAT(Words(stored.begin() + 18, stored.end()),
                ElementsAre(70, 2, 1, 20, 5, 60, 120, 100, 300, 0, 1, 2, 0, 0, 0, 0, 2));
}

TEST_F(CabinetSettings, ADamagedBlockTakesItsDefaultsAndTheOthersStay) {
    // Monitor is sound and must stay. Sound is a word short, game a word too long, tax has the
    // right size but a bad value, eco is cut off, and game2 holds a node of another name.
    Store("monitor", {2, 3});
    Store("sound", {5, 5});
    Store("game", {1, 600, 0});
    Store("tax", {2, 7});
    sandbox.Put("/dev/nvram/rb_eco.xml", "<cabinet><eco");
    sandbox.Put("/dev/nvram/rb_game2.xml", R"(<cabinet><other __type="bin">00000000</other></cabinet>)");
    Boot();
    EXPECT_EQ(Settings().monitor.contrast, 3u);
    EXPECT_EQ(Settings().sound.volume, 20u);
    EXPECT_EQ(Settings().game.shopClose.minute, 1380u);
    EXPECT_EQ(Settings().game.continuation.limit, -1);
    EXPECT_EQ(Settings().eco.days[0], gamedata::EcoSettings::DayChoice::Off);
    EXPECT_EQ(Settings().tax.phase, 0u);
    // Sound, game, eco and game2 make the four. The tax block could be read, so its refusal is
    // logged in other words and does not count here.
    EXPECT_EQ(log.Count("is damaged"), 4);
    EXPECT_TRUE(log.Contains("rb_tax.xml holds a value out of its range"));
    // Each file that could not be taken is copied aside untouched before a save writes over it.
    for (const std::string name : {"eco", "game2", "tax"}) {
        const std::string path = "/dev/nvram/rb_" + name + ".xml";
        EXPECT_TRUE(
            log.Contains(path + " is damaged; its settings take their defaults; it is kept as " + path + ".damaged-") ||
            log.Contains("rb_" + name +
                         ".xml holds a value out of its range; its settings take their "
                         "defaults; it is kept as " +
                         path + ".damaged-"))
            << name;
        EXPECT_EQ(CopiesOf("rb_" + name + ".xml").size(), 1u) << name;
    }
    EXPECT_EQ(zel::ReadFile(CopiesOf("rb_eco.xml").at(0)), "<cabinet><eco");
}

// A damaged file that cannot be copied aside is saved over by no save, until one can copy it.
TEST_F(CabinetSettings, ADamagedBlockThatCannotBeSetAsideIsNotSavedOver) {
    constexpr std::string_view kBook = "/dev/nvram/rb_book.xml";
    const std::string damaged = "<cabinet><book __type=\"bin\">0102";
    sandbox.Put(std::string(kBook), damaged);
    // Folders where its copies would go, for the seconds that the boot may take.
    constexpr std::int64_t kMsPerSecond = 1000;
    std::vector<std::string> blocked;
    // A copy's name ends in the second at which it is made, so the present second and the two
    // after it are blocked. At 5000400 ms these would be 5000, 5001 and 5002.
    for (std::int64_t second = zel_time_now_msec() / kMsPerSecond, last = second + 2; second <= last; ++second) {
        blocked.push_back(std::string(kBook) + ".damaged-" + std::to_string(second));
        std::filesystem::create_directories(sandbox.HostPath(blocked.back()));
    }
    Boot();
    EXPECT_TRUE(log.Contains("rb_book.xml is damaged; its settings take their defaults; it cannot be copied aside"));
    // The save fails rather than destroy the only copy of the damaged bytes.
    EXPECT_FALSE(Settings().SaveBookkeeping());
    EXPECT_TRUE(log.Contains("rb_book.xml is damaged and cannot be copied aside; it is not written over"));
    EXPECT_EQ(zel::ReadFile(kBook), damaged);

    // The folders are empty, so remove is enough to free the names.
    for (const std::string& folder : blocked)
        std::filesystem::remove(sandbox.HostPath(folder));
    // The damaged file is still remembered from the boot: this save first copies it aside and only
    // then writes the new block.
    EXPECT_TRUE(Settings().SaveBookkeeping());
    ASSERT_EQ(CopiesOf("rb_book.xml").size(), 1u);
    EXPECT_EQ(zel::ReadFile(CopiesOf("rb_book.xml")[0]), damaged);
    EXPECT_TRUE(log.Contains("the damaged /dev/nvram/rb_book.xml is kept as"));
    EXPECT_NE(zel::ReadFile(kBook), damaged);
}

TEST_F(CabinetSettings, AValueOutOfItsRangeGivesItsBlockTheDefaults) {
    // The blocks have the right number of words, so it is their values that count: a volume of 30,
    // a closing minute of 5000, a continue limit of -2, below the -1 for unlimited, and a price
    // choice of 4 with only three patterns.
    Store("sound", {10, 30, 0xFFFFFFFF});
    Store("game", {1, 5000});
    Store("game2", {static_cast<std::uint32_t>(-2)});
    Store("vcoin", Words(35, 4));
    Store("printer", {1, 0, 7, 0, 8, 9});
    Store("eco", Words(15, 9999));
    Store("net", Words(8, 0xA082A082));
    Boot();
    EXPECT_EQ(Settings().sound.attractVolume, 10u);
    // The volumes show that the defaults were taken. The attract volume cannot, as its stored 10
    // is also its default.
    EXPECT_EQ(Settings().sound.volume, 20u);
    EXPECT_EQ(Settings().sound.wooferVolume, 20u);
    EXPECT_EQ(Settings().game.shopClose.minute, 1380u);
    EXPECT_EQ(Settings().game.continuation.limit, -1);
    EXPECT_EQ(Settings().eco.days[6], gamedata::EcoSettings::DayChoice::Off);
    for (const char* name : {"rb_sound", "rb_game", "rb_game2", "rb_vcoin", "rb_eco"})
        EXPECT_TRUE(log.Contains(std::string(name) + ".xml holds a value out of its range")) << name;
    // The bytes of this name come in pairs, 82 A0, and fill the field without a terminator. It is
    // cut to 26 bytes and not to the 27 that would fit, so no pair is split.
    EXPECT_EQ(Settings().network.shopName.size(), 26u);
    gamedata::SaveCabinetBlock(Settings().printer);
    // The printer block is not refused as a whole: only the 7 in its third word is replaced by the
    // default 3, and the values around it are kept.
    EXPECT_THAT(Stored("printer"), ElementsAre(1, 0, 3, 0, 8, 9));
}

// The ends of a range are sound: unlimited continues, and the last price pattern chosen for a day, stay as stored;
// one past them is refused.
TEST_F(CabinetSettings, AValueAtTheEndOfItsRangeIsKept) {
    const Words factoryPattern = {100, 1, 0, 10, 10, 420, 660, 100, 300};
    // Builds a block that is sound in all but possibly its first choice: 3 * 9 words of patterns
    // and eight choices. The highest choice that is kept is 2, and 3 is already refused.
    const auto prices = [&](std::uint32_t firstChoice) {
        Words words;
        for (int pattern = 0; pattern < VirtualCoinSettings::kPatternCount; ++pattern)
            words.insert(words.end(), factoryPattern.begin(), factoryPattern.end());
        words.insert(words.end(), {firstChoice, 0, 0, 0, 0, 0, 0, 0});
        return words;
    };
    const struct {
        std::string name;
        Words words;
        bool kept;
    } cases[] = {
        {"game2", {static_cast<std::uint32_t>(gamedata::ContinueSettings::kUnlimited)}, true},
        {"game2", {static_cast<std::uint32_t>(gamedata::ContinueSettings::kUnlimited - 1)}, false},
        {"vcoin", prices(VirtualCoinSettings::kPatternCount - 1), true},
        {"vcoin", prices(VirtualCoinSettings::kPatternCount), false},
    };
    for (const auto& c : cases) {
        Store(c.name, c.words);
        const std::string refusal = "rb_" + c.name + ".xml holds a value out of its range";
        const int refusals = log.Count(refusal);
        Boot();
        EXPECT_EQ(log.Count(refusal) - refusals, c.kept ? 0 : 1) << c.name << " " << c.words[0];
        if (c.kept) {
            EXPECT_EQ(Stored(c.name), c.words) << c.name;
        }
        // The shutdown finishes the saves of this round, so none can land over the file that the
        // next round stores.
        gamedata::DestroyGameDataRegistry();
    }
}

TEST_F(CabinetSettings, APricePatternValueOutsideTheOperatorsRangeGivesTheBlockItsDefaults) {
    // Field of the third pattern, stored value, and whether the block keeps it.
    const struct {
        int field;
        std::uint32_t value;
        bool kept;
    } cases[] = {
        {0, 19, false}, {0, 120, true},         {0, 121, false}, {1, 3, true},     {1, 4, false},    {2, 1, true},
        {2, 2, false},  {3, 9, false},          {3, 100, true},  {3, 110, false},  {4, 0, false},    {4, 1, true},
        {4, 100, true}, {4, 0xFFFFFFFF, false}, {5, 1439, true}, {5, 1440, false}, {6, 1440, false}, {7, 99, false},
        {7, 120, true}, {7, 121, false},        {8, 299, false}, {8, 360, true},   {8, 361, false},
    };
    const Words factoryPattern = {100, 1, 0, 10, 10, 420, 660, 100, 300};
    for (const auto& c : cases) {
        Words words;
        for (int pattern = 0; pattern < 3; ++pattern)
            words.insert(words.end(), factoryPattern.begin(), factoryPattern.end());
        // Adds the eight choices as zeros, which all choose the first pattern.
        words.resize(35);
        // Word 18 is the first of the third pattern, so field 8 lands in word 26, the last before
        // the choices.
        words[18 + c.field] = c.value;
        Store("vcoin", words);
        const int refusals = log.Count("rb_vcoin.xml holds a value out of its range");
        Boot();
        const VirtualCoinPattern& p = Settings().virtualCoin.patterns[2];
        // The fields are listed in the order in which they are stored, so that c.field is the same
        // index in the file, in this list and in the expected words.
        const Words read = {p.basicRate,      static_cast<std::uint32_t>(p.referenceToCredit),
                            p.premiumStart,   p.serviceValue,
                            p.serviceLimit,   p.serviceTimeStart,
                            p.serviceTimeEnd, p.cardPrintPrice,
                            p.generatorPrice};
        Words expected = factoryPattern;
        // A refused value brings back the whole default pattern, which equals the factory pattern
        // that the other fields already hold.
        if (c.kept)
            expected[c.field] = c.value;
        EXPECT_EQ(read, expected) << c.field << " " << c.value;
        EXPECT_EQ(log.Count("rb_vcoin.xml holds a value out of its range") - refusals, c.kept ? 0 : 1)
            << c.field << " " << c.value;
    }
}

TEST_F(CabinetSettings, PrintingNeedsTheConfigurationAndTheOperationMode) {
    Boot();
    const gamedata::PrinterSettings on{.usePrinter = true};
    EXPECT_TRUE(GetEffectivePrinterUse(on));
    GetApplicationConfig().SetInt("DisablePrinter", 1);
    EXPECT_FALSE(GetEffectivePrinterUse(on));
    // The debug entry outweighs DisablePrinter, but the tournament mode below outweighs both.
    GetApplicationConfig().SetInt("debug_env/ENABLE_PRINTER", 1);
    EXPECT_TRUE(GetEffectivePrinterUse(on));
    Settings().game.operationMode = gamedata::OperationMode::Tournament;
    EXPECT_FALSE(GetEffectivePrinterUse(on));
    // The configuration is changed through a global accessor, so it is emptied here for the tests
    // that follow. The expectations above do not return early, so this line is reached even when
    // one fails.
    GetApplicationConfig() = {};
}

TEST_F(CabinetSettings, BookkeepingMovesADaysCoinsBackAsDaysPass) {
    BootWithBookkeeping();
    gamedata::CountBookkeepingCoins(Settings().book, 5);
    // Thursday, noon: the cabinet ran in that weekday and that hour.
    EXPECT_TRUE(Settings().book.weekdays[4].active);
    EXPECT_TRUE(Settings().book.hours[12].active);
    EXPECT_FALSE(Settings().book.hours[13].active);
    // These 90 seconds are added to the active time by the save at shutdown and are found again in
    // the totals below.
    zel::SleepFor(std::chrono::seconds(90));
    gamedata::DestroyGameDataRegistry();

    SetTime(kNoon + 3 * gamedata::kSecondsPerDay);
    Boot();
    Settings().SaveBookkeeping();
    const Words book = Stored("book");
    // A day takes four words after the block's first one: flags, day number, weekday and coins. Of
    // the flags, 0x001 says that the day has a date and 0x100 that the cabinet ran on it.
    const auto day = [&](int age) { return Words(&book[1 + 4 * age], &book[5 + 4 * age]); };
    const std::uint32_t thursday = kNoon / gamedata::kSecondsPerDay;
    EXPECT_THAT(day(0), ElementsAre(0x101, thursday + 3, 0, 0));
    // The days between the two boots get their dates and weekdays, here 6 for Saturday, but are
    // not marked as run.
    EXPECT_THAT(day(1), ElementsAre(0x001, thursday + 2, 6, 0));
    EXPECT_THAT(day(3), ElementsAre(0x101, thursday, 4, 5));
    // The oldest day lies 370 before Sunday, that is 367 before Thursday. 367 is 52 weeks and 3
    // days, so its weekday is 4 - 3 = 1.
    EXPECT_THAT(day(370), ElementsAre(0x001, thursday - 367, 1, 0));
    // A weekday and an hour each take two words, a flag and then the coins. For Thursday this is
    // (5940 + 32) / 4 + 1 = word 1494.
    EXPECT_EQ(book[(5940 + 8 * 4) / 4 + 1], 5u);
    EXPECT_EQ(book[(5996 + 8 * 12) / 4 + 1], 5u);
    EXPECT_EQ(book[6188 / 4], 90u);

    SetTime(kNoon + 400 * gamedata::kSecondsPerDay);
    UpdateDayHistory(Settings().book);
    // With the newest day 400 after that Thursday, the oldest of the 371 is 400 - 370 = 30 after
    // it. The day with the five coins has dropped out, but the weekday keeps its sum.
    EXPECT_EQ(Settings().book.days[370].dayNumber, static_cast<int>(thursday) + 30);
    EXPECT_EQ(Settings().book.weekdays[4].coins, 5);

    // The clock is set and now lies before the newest day, which clears the counts of the weekdays
    // and the totals as well as the days.
    SetTime(kNoon);
    UpdateDayHistory(Settings().book);
    EXPECT_EQ(Settings().book.weekdays[4].coins, 0);
    EXPECT_EQ(Settings().book.totals.activeTime, 0u);
}

// No count of coins is below 0: a block that holds one, of a day, a weekday or an hour, takes its defaults, and a
// coin that would take a count past its range leaves it at its end, where it wrapped below 0.
TEST_F(CabinetSettings, BookkeepingCoinsStayWithinTheirRange) {
    // The coins are the fourth word of a day, so word 16 belongs to days[3].
    constexpr std::size_t kThirdDay = 4 + 4 * 3;
    constexpr std::size_t kMonday = (5940 + 8 * 1) / 4 + 1;
    constexpr std::size_t kEightOClock = (5996 + 8 * 8) / 4 + 1;
    for (const std::size_t word : {kThirdDay, kMonday, kEightOClock}) {
        Words book(6224 / 4, 0);
        // The lowest byte of the first word is the switch of the bookkeeping. It is on in the
        // stored block, so finding it off after the boot proves that the defaults were taken.
        book[0] = 1;
        book[word] = static_cast<std::uint32_t>(-5);
        Store("book", book);
        const int refusals = log.Count("rb_book.xml holds a value out of its range");
        Boot();
        EXPECT_EQ(log.Count("rb_book.xml holds a value out of its range") - refusals, 1) << word;
        EXPECT_FALSE(Settings().book.enabled) << word;
        gamedata::DestroyGameDataRegistry();
    }

    BootWithBookkeeping();
    BookkeepingBlock& book = Settings().book;
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    // Three cases of adding 3: one below the end, at the end, and far from it. The first two stop
    // at 2147483647 and log it, hence two lines, and the hour goes from 7 to 10 without one.
    book.days[0].coins = kMost - 1;
    book.weekdays[4].coins = kMost;
    book.hours[12].coins = 7;
    gamedata::CountBookkeepingCoins(book, 3);
    EXPECT_EQ(book.days[0].coins, kMost);
    EXPECT_EQ(book.weekdays[4].coins, kMost);
    EXPECT_EQ(book.hours[12].coins, 10);
    EXPECT_TRUE(
        log.Contains("adding 3 coins to today's coins (2147483646) passes the range of the count; it stops at "
                     "2147483647"));
    EXPECT_EQ(log.Count("passes the range of the count"), 2);
}

// A day of the bookkeeping lies as many days before the newest as its place says: one far ahead, which would be taken
// for a clock set back and clear every count, makes the block damaged, set aside and logged. So does a weekday that
// is none of the seven and not the mark of a day without one.
TEST_F(CabinetSettings, ABookkeepingDayOutOfItsPlaceMakesTheBlockDamaged) {
    const std::uint32_t today = kNoon / gamedata::kSecondsPerDay;
    // The third day's number and weekday, and whether the block is sound.
    const struct {
        std::uint32_t day;
        std::int32_t weekday;
        bool sound;
    } cases[] = {
        {today - 2, DayHistoryEntry::kNoWeekday, true}, {today - 2, 0, true},
        {today - 2, gamedata::kDaysPerWeek - 1, true},  {0x7FFFFFFFu, DayHistoryEntry::kNoWeekday, false},
        {today - 2, gamedata::kDaysPerWeek, false},     {today - 2, -1, false},
    };
    for (const auto& c : cases) {
        Words book(6224 / 4, 0);
        book[0] = 1;
        for (std::size_t age = 0; age < 3; ++age) {
            book[1 + 4 * age] = age == 0 ? 0x101 : 0x001;
            // The two newer days are sound in each case, so a refusal can only come from the
            // third.
            book[2 + 4 * age] = age == 2 ? c.day : static_cast<std::uint32_t>(today - age);
            book[3 + 4 * age] = age == 2 ? static_cast<std::uint32_t>(c.weekday) : DayHistoryEntry::kNoWeekday;
            book[4 + 4 * age] = 5;
        }
        Store("book", book);
        const int refusals = log.Count("rb_book.xml holds a value out of its range");
        Boot();
        EXPECT_EQ(log.Count("rb_book.xml holds a value out of its range") - refusals, c.sound ? 0 : 1)
            << c.day << " " << c.weekday;
        EXPECT_EQ(Settings().book.enabled, c.sound) << c.day << " " << c.weekday;
        gamedata::DestroyGameDataRegistry();
    }
    EXPECT_FALSE(CopiesOf("rb_book.xml").empty());
}

// A clock record that cannot be read takes its default, which is not set: a date before the bookkeeping's newest
// day then keeps every count, and today's go to that day, where they were all cleared as for a clock set back.
TEST_F(CabinetSettings, ALostClockKeepsTheBookkeepingsCounts) {
    BootWithBookkeeping();
    // Moves the cabinet's date three days ahead through its offset, while the time under it stays.
    // The five coins below then belong to that later day.
    Settings().clock.offsetSeconds += 3 * gamedata::kSecondsPerDay;
    gamedata::SaveCabinetBlock(Settings().clock);
    Settings().StartActiveTime();
    gamedata::CountBookkeepingCoins(Settings().book, 5);
    Settings().SaveBookkeeping();
    gamedata::DestroyGameDataRegistry();

    // Without the record the offset is lost too, so the date falls back to three days before the
    // newest day.
    sandbox.Put("/dev/nvram/rb_clock.xml", "<cabinet><clo");
    Boot();
    EXPECT_FALSE(Settings().clock.isSet);
    gamedata::CountBookkeepingCoins(Settings().book, 2);
    // The 2 coins join the 5 of the newest day, although today's date is an earlier one.
    EXPECT_EQ(Settings().book.days[0].coins, 7);
    EXPECT_TRUE(log.Contains("the clock is not set and lies 3 days before the bookkeeping's newest day"));

    // Set back by the operator, the clock clears them.
    Settings().clock.isSet = true;
    // The same date is now taken as meant, since the clock counts as set. The history starts again
    // from it before the coin is counted, which leaves 1 and not 8.
    gamedata::CountBookkeepingCoins(Settings().book, 1);
    EXPECT_EQ(Settings().book.days[0].coins, 1);
    EXPECT_EQ(Settings().book.days[3].coins, 0);
}

TEST_F(CabinetSettings, BookkeepingKeepsWhatItCountsOnDiskAtOnce) {
    BootWithBookkeeping();
    gamedata::CountBookkeepingCoins(Settings().book, 3);
    CountBoughtPrints(Settings().book, true, 2);
    CountBoughtPrints(Settings().book, false, 1);
    // The power goes now: the save at the end of the play never comes, and the file must hold the counts.
    const Words book = Stored("book");
    ASSERT_EQ(book.size(), 6224u / 4);
    EXPECT_EQ(book[0] & 0xFF, 1u);
    // Word 4 holds the coins of the newest day. The prints are in the totals, those paid with
    // virtual coins at byte 6212 and those paid with credits at 6216.
    EXPECT_EQ(book[4], 3u);
    EXPECT_EQ(book[(5940 + 8 * 4) / 4 + 1], 3u);
    EXPECT_EQ(book[(5996 + 8 * 12) / 4 + 1], 3u);
    EXPECT_EQ(book[6212 / 4], 2u);
    EXPECT_EQ(book[6216 / 4], 1u);
}

TEST_F(CabinetSettings, BookkeepingCountsNothingWhileItIsOff) {
    Boot();
    gamedata::CountBookkeepingCoins(Settings().book, 5);
    zel::SleepFor(std::chrono::seconds(90));
    Settings().SaveBookkeeping();
    // Not even today gets a date while the bookkeeping is off, so the history stays as empty as it
    // was.
    EXPECT_FALSE(Settings().book.days[0].hasDate);
    EXPECT_EQ(Settings().book.days[0].coins, 0);
    EXPECT_EQ(Settings().book.totals.activeTime, 0u);
}

TEST_F(CabinetSettings, AClockSetBackAddsNoTime) {
    BootWithBookkeeping();
    // Only the first two plays have a length: 300 + 200 = 500. The third ends before it began and
    // must become neither a negative time nor the shortest play.
    for (const int seconds : {300, 200, -1000}) {
        SetTime(kNoon);
        Settings().StartPlayTime();
        SetTime(kNoon + seconds);
        Settings().EndPlayTime();
    }
    Settings().SaveBookkeeping();
    const gamedata::BookkeepingTotals& totals = Settings().book.totals;
    EXPECT_EQ(totals.playTime, 500u);
    EXPECT_EQ(totals.longestPlayTime, 300u);
    EXPECT_EQ(totals.shortestPlayTime, 200u);
    // The clock now stands 1000 seconds before the start of the active time, so this span adds
    // nothing either.
    EXPECT_EQ(totals.activeTime, 0u);
}

// A play is timed once, from its start; bookkeeping that is off, or was turned on without a start, adds no time.
TEST_F(CabinetSettings, OnlyATimedPlayAndTimeWithTheBookkeepingOnAreCounted) {
    BootWithBookkeeping();
    gamedata::BookkeepingTotals& totals = Settings().book.totals;
    // No play was started, so ending one must not count the time since 0.
    Settings().EndPlayTime();
    EXPECT_EQ(totals.playTime, 0u);
    Settings().StartPlayTime();
    SetTime(kNoon + 100);
    Settings().EndPlayTime();
    SetTime(kNoon + 200);
    // The first end has used up the start. Counting from it again would make 300 in all and not
    // 100.
    Settings().EndPlayTime();
    EXPECT_EQ(totals.playTime, 100u);
    EXPECT_EQ(totals.shortestPlayTime, 100u);

    Settings().book.enabled = false;
    SetTime(kNoon + 300);
    Settings().SaveBookkeeping();
    EXPECT_EQ(totals.activeTime, 0u);
    Settings().book.enabled = true;
    // 0 marks that no start was noted. Taken as a time, it would add everything since the clock's
    // zero.
    Settings().book.activeTimeStart = 0;
    Settings().SaveBookkeeping();
    EXPECT_EQ(totals.activeTime, 0u);
}

TEST_F(CabinetSettings, OnlyNormalOperationChargesForAStart) {
    Boot();
    EXPECT_FALSE(IsNonStandardOperation());
    // Free play alone makes the operation non-standard, even in the normal mode.
    Settings().coin.freePlay = true;
    EXPECT_TRUE(IsNonStandardOperation());
    Settings().coin.freePlay = false;
    Settings().game.operationMode = gamedata::OperationMode::Tournament;
    EXPECT_TRUE(IsNonStandardOperation());
}

// The game options are saved as one: a block that could not be written fails the save, whichever it is.
TEST_F(CabinetSettings, GameOptionsThatCouldNotAllBeWrittenAreReported) {
    Boot();
    for (const std::string name : {"game", "game2"}) {
        const std::filesystem::path held = sandbox.HostPath("/dev/nvram/rb_" + name + ".xml");
        std::filesystem::remove(held);
        // A folder that is not empty cannot be replaced by a file, so exactly one of the two
        // blocks fails in each round. Both have to be tried, as a result taken from only one of
        // the saves would pass in the other round.
        std::filesystem::create_directories(held / "inner");
        EXPECT_FALSE(SaveGameOptions(Settings().game)) << name;
        std::filesystem::remove_all(held);
        EXPECT_TRUE(SaveGameOptions(Settings().game)) << name;
    }
}

TEST_F(CabinetSettings, TheDateNumberTurnsAnHourAfterMidnight) {
    const struct {
        std::int64_t time;
        std::uint32_t date;
    } cases[] = {
        {kNoon, 20260115},
        {kNoon + 12 * gamedata::kSecondsPerHour + 59 * 60, 20260115},
        {kNoon + 13 * gamedata::kSecondsPerHour, 20260116},
        {kNoon + 350 * gamedata::kSecondsPerDay, 20261231},
    };
    for (const auto& c : cases) {
        SetTime(c.time);
        EXPECT_EQ(GetTodayDateNumber(), c.date) << c.time;
    }
}

TEST_F(CabinetSettings, TheClosingWatchCountsDownToTheClosingTime) {
    using namespace ShopClosingUtilitySpace;
    // Eleven hours after noon is 23:00, the default closing minute of 1380, so only the switch has
    // to be turned on.
    const std::int64_t closing = kNoon + 11 * gamedata::kSecondsPerHour;
    Boot();
    Settings().game.shopClose.enabled = true;
    CShopClosingWatch& watch = GetShopClosingWatch();
    watch.Reset();
    // State 1 begins at 1800 seconds left and state 2 at 600, from where no game may start. State
    // 3 begins at 0 and still holds 9000 seconds later, as Update goes on with the closing time
    // chosen at Reset and does not move to the next day's.
    for (const auto& [left, state] : {std::pair(1801, 0), {1800, 1}, {601, 1}, {600, 2}, {1, 2}, {0, 3}, {-9000, 3}}) {
        SetTime(closing - left);
        watch.Update();
        EXPECT_EQ(static_cast<int>(watch.GetState()), state) << left;
        EXPECT_EQ(IsGameStartAllowed(), state < 2) << left;
    }
    // Reset chooses the closing time anew. One second past today's it takes tomorrow's, which
    // leaves 86400 - 1 seconds.
    SetTime(closing + 1);
    watch.Reset();
    EXPECT_EQ(watch.GetSecondsLeft(), 86399);
    // Watched from the closing second itself, the shop closes now and not a day later.
    SetTime(closing);
    watch.Reset();
    EXPECT_EQ(watch.GetSecondsLeft(), 0);
    EXPECT_FALSE(IsGameStartAllowed());

    SetTime(closing);
    // With the closing switched off, a start is allowed even at the closing second itself.
    Settings().game.shopClose.enabled = false;
    watch.Reset();
    EXPECT_TRUE(IsGameStartAllowed());
}

}  // namespace

namespace {

TEST(BoughtPrints, AreCountedByPaymentOnlyWhileTheBookkeepingRuns) {
    // A block made by itself has the bookkeeping off, so the first two prints below are dropped.
    BookkeepingBlock book;
    CountBoughtPrints(book, true, 2);
    EXPECT_EQ(book.totals.virtualCoinPrints, 0u);
    book.enabled = true;
    CountBoughtPrints(book, true, 2);
    CountBoughtPrints(book, false, 3);
    CountBoughtPrints(book, false, 0);
    CountBoughtPrints(book, false, 1);
    EXPECT_EQ(book.totals.virtualCoinPrints, 2u);
    // 3 + 0 + 1 = 4: prints paid with credits add up over the calls, apart from those paid with
    // virtual coins.
    EXPECT_EQ(book.totals.creditPrints, 4u);
}

TEST(DayHistory, FillingDatesEveryDayWithoutADateAndKeepsTheOthers) {
    BookkeepingDayHistory history;
    // Its day number does not fit its place at all, which shows that an entry with a date is kept
    // without being checked.
    history.days[5] = {.hasDate = true, .operated = true, .dayNumber = 7, .weekday = 2, .coins = 40};
    history.weekdays[1].coins = 3;
    FillDayHistory(history);
    const std::int32_t today = history.days[0].dayNumber;
    // Only the newest day is marked as one on which the cabinet ran. The others that are filled in
    // get a date and a weekday and no more.
    EXPECT_TRUE(history.days[0].hasDate && history.days[0].operated);
    for (const int age : {1, 4, 6, 370}) {
        EXPECT_TRUE(history.days[age].hasDate) << age;
        EXPECT_FALSE(history.days[age].operated) << age;
        EXPECT_EQ(history.days[age].dayNumber, today - age) << age;
        EXPECT_EQ(history.days[age].weekday, gamedata::WeekdayOfDay(today - age)) << age;
    }
    EXPECT_EQ(history.days[5].dayNumber, 7);
    EXPECT_EQ(history.days[5].coins, 40);
    // The slots after the days are left as they were.
    EXPECT_FALSE(history.weekdays[0].active);
    EXPECT_EQ(history.weekdays[0].coins, 0);
    EXPECT_EQ(history.weekdays[1].coins, 3);
}

}  // namespace
