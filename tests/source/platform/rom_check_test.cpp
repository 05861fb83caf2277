/*
 * Checks the verification of data files against a JSON list of their paths, sizes and digests. The
 * fixture fills a sandbox with small files and their list, Run drives one checker to its end, and
 * the tests compare its final state, the bytes it processed and what it logged. Most cases run
 * with 0, 1 and 4 workers and must give the same results with each.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/json.h"
#include "platform/rom_check/rom_checker.h"
#include "tests/support/sandbox.h"

namespace {

constexpr const char* kSha1OfAbc = "A9993E364706816ABA3E25717850C26C9CD0D89D";
constexpr int kFileCount = 40;

class RomCheck : public testing::TestWithParam<int> {
protected:
    RomCheck() {
        for (int i = 0; i < kFileCount; ++i) {
            sandbox.Put("/data/" + std::to_string(i), "abc");
            List("/" + std::to_string(i));
        }
    }

    // Appends a record and writes the whole list anew, but doesn't create the file it names. The
    // size and content digest are those of abc in each record; only the stored digest can be
    // chosen.
    void List(const std::string& path, const char* storedSha1 = kSha1OfAbc) {
        files.push_back(
            JsonValue::MakeObject({{"path", path}, {"size", 3}, {"sha1", kSha1OfAbc}, {"hashed_sha1", storedSha1}}));
        sandbox.Put("/data/__metadata.metatxt",
                    JsonValue::MakeObject({{"files", JsonValue::MakeArray(files)}}).ToString(true, true));
    }

    RomCheckState Run(RomCheckMode mode) {
        CRomChecker checker("/data");
        checker.Start(mode, GetParam());
        // Start returns while the check may still be running, so the byte count is read after the
        // state has left Running.
        while (checker.GetState() == RomCheckState::Running)
            zel_thread_sleep(1);
        processed = checker.GetProcessedSize();
        return checker.GetState();
    }

    test::Sandbox sandbox;
    test::LogCapture log;
    JsonValue::Array files;
    std::uint64_t processed = 0;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Workers, RomCheck, testing::Values(0, 1, 4));

TEST_P(RomCheck, PassesSoundFilesAndReportsEveryBadOne) {
    EXPECT_EQ(Run(RomCheckMode::StoredFile), RomCheckState::Succeeded);
    EXPECT_EQ(processed, 3u * kFileCount);

    // The content changes but not its length, so SizeOnly passes and hashes nothing, while Content
    // has to fail.
    sandbox.Put("/data/5", "abb");
    EXPECT_EQ(Run(RomCheckMode::SizeOnly), RomCheckState::Succeeded);
    EXPECT_EQ(processed, 0u);
    EXPECT_EQ(Run(RomCheckMode::Content), RomCheckState::Failed);
    EXPECT_EQ(log.Count("Hash isn't match: /data/5 "), 1);

    sandbox.Put("/data/2", "longer");
    sandbox.Put("/outside", "abc");
    // This file exists and matches its record, but its path leaves the data folder.
    List("/../outside");
    EXPECT_EQ(Run(RomCheckMode::Content), RomCheckState::Failed);
    EXPECT_EQ(log.Count("File size not match: /data/2 "), 1);
    // The log spans the whole test: /data/5 fails its hash once in the earlier Content run and
    // once in this one.
    EXPECT_EQ(log.Count("Hash isn't match"), 2);
    // Of 41 records, /data/2 fails on its size and the outside path isn't read, which leaves 39
    // files. The one with the wrong hash still counts.
    EXPECT_EQ(processed, 3u * (kFileCount - 1));
}

TEST_P(RomCheck, EachModeHasItsOwnDigest) {
    // A second record for /0 has the right content digest but a stored one that is no SHA-1, so
    // just the mode that compares the stored digest fails.
    List("/0", "too short");
    EXPECT_EQ(Run(RomCheckMode::Content), RomCheckState::Succeeded);
    EXPECT_EQ(Run(RomCheckMode::StoredFile), RomCheckState::Failed);
}

TEST_P(RomCheck, StopCancelsAndAllowsANewRun) {
    const zel::SteppedClock clock;
    CRomChecker checker("/data");
    // Stopping a checker that never started must leave it Idle, not Cancelled.
    checker.Stop();
    EXPECT_EQ(checker.GetState(), RomCheckState::Idle);
    checker.Start(RomCheckMode::Content, GetParam());
    checker.Stop();
    EXPECT_EQ(checker.GetState(), RomCheckState::Cancelled);

    checker.Start(RomCheckMode::Content, GetParam());
    zel_thread_sleep(1000);
    EXPECT_EQ(checker.GetState(), RomCheckState::Succeeded);
    // Bytes counted by the cancelled run must not be carried into this one.
    EXPECT_EQ(checker.GetProcessedSize(), checker.GetTotalSize());
}

TEST_P(RomCheck, FailsWithoutAThreadOrAList) {
    zel::RefuseNewThreads(true);
    // This fails with 0 workers as well, so the checker needs a thread of its own even then.
    EXPECT_EQ(Run(RomCheckMode::Content), RomCheckState::Failed);
    // Threads must be allowed again, or the next run would fail for that reason and not for its
    // list, whose files member is an object instead of an array.
    zel::RefuseNewThreads(false);
    sandbox.Put("/data/__metadata.metatxt", R"({"files": {}})");
    EXPECT_EQ(Run(RomCheckMode::Content), RomCheckState::Failed);
}

TEST(DataFileList, APathMemberChoosesTheSecondSetOfNames) {
    DataFileList list;
    // Each record picks its names by whether path is present, even as null: the second has one, so
    // its spath is ignored and its path is empty. The size 3.0 is a double, not an integer, and
    // reads as 0. The path /a occurs twice, and the index keeps the later record, 2.
    ASSERT_TRUE(list.Parse(R"({"createdAt": "soon", "files": [
        {"spath": "/a", "ssize": 1, "ssha1": "s", "dpath": "/d", "dsha1": "t"},
        {"spath": "/b", "ssize": 2, "path": null},
        {"path": "/a", "size": 3.0}]})"));
    EXPECT_EQ(list.createdAt, 0);
    EXPECT_EQ(list.records.at(0).hashedSha1, "t");
    EXPECT_EQ(list.records.at(1).path, "");
    EXPECT_EQ(list.records.at(2).size, 0u);
    EXPECT_EQ(list.index.at("/a"), 2u);
}

TEST(RomCheckOfBuiltData, Succeeds) {
    const test::Sandbox sandbox(test::Sandbox::Data::Built);
    const zel::SteppedClock clock;
    CRomChecker checker("/data");
    checker.Start(RomCheckMode::StoredFile, 4);
    while (checker.GetState() == RomCheckState::Running)
        zel_thread_sleep(10);
    EXPECT_EQ(checker.GetState(), RomCheckState::Succeeded);
    // An empty list could succeed too, so some bytes must have been hashed.
    EXPECT_GT(checker.GetProcessedSize(), 0u);
}
