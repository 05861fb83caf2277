#include "host/zel/kept_file.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

#include "host/zel/allocation_tally.h"
#include "host/zel/fs.h"
#include "tests/support/sandbox.h"

namespace {

constexpr std::string_view kPath = "/dev/nvram/kept.bin";
constexpr std::size_t kSize = 8;
/// Longer than any tick of the file system's clock.
constexpr auto kPastTheTick = std::chrono::milliseconds(30);

using Bytes = std::array<std::uint8_t, kSize>;

class KeptFileTest : public testing::Test {
protected:
    std::filesystem::path Host() const { return m_sandbox.HostPath(kPath); }

    /// Rewrites the file where it is, so that it stays the same file.
    void Overwrite(std::string_view content) const {
        std::ofstream(Host(), std::ios::binary | std::ios::in) << content;
    }

    /// What a read gives: the content, or "none".
    std::string Read() {
        Bytes bytes{};
        return m_file.ReadExactly(bytes) ? std::string(bytes.begin(), bytes.end()) : "none";
    }

    test::Sandbox m_sandbox;
    zel::KeptFile m_file{std::string(kPath)};
};

}  // namespace

// Each change comes either right after a read, in the tick of the file system's clock in which the file last changed
// as a rule, or after a read that was kept; the next read gives what the file holds.
TEST_F(KeptFileTest, EveryChangeOfTheFileIsReadAtOnce) {
    const std::pair<std::string, std::function<void()>> changes[] = {
        {"BBBBBBBB", [&] { Overwrite("BBBBBBBB"); }},
        {"CCCCCCCC", [&] { ASSERT_TRUE(zel::WriteFile(kPath, "CCCCCCCC")); }},
        {"none", [&] { std::filesystem::resize_file(Host(), kSize / 2); }},
        {"none", [&] { std::filesystem::resize_file(Host(), test::kLargerThanMemory); }},
        {"DDDDDDDD", [&] { ASSERT_TRUE(zel::WriteFile(kPath, "DDDDDDDD")); }},
        {"none", [&] { std::filesystem::remove(Host()); }},
        {"none", [&] { std::filesystem::create_directories(Host() / "inner"); }},
        {"EEEEEEEE", [&] { std::filesystem::remove_all(Host()), m_sandbox.Put(kPath, "EEEEEEEE"); }},
        {"FFFFFFFF", [&] { Overwrite("FFFFFFFF"); }},
    };
    for (const bool afterAKeptRead : {false, true}) {
        std::string held = "AAAAAAAA";
        m_sandbox.Put(kPath, held);
        EXPECT_EQ(Read(), held);
        for (const auto& [content, change] : changes) {
            if (afterAKeptRead) {
                std::this_thread::sleep_for(kPastTheTick);
                EXPECT_EQ(Read(), held);
            }
            change();
            EXPECT_EQ(Read(), content) << (afterAKeptRead ? "after a kept read" : "in the read's tick");
            held = content;
        }
        std::filesystem::remove_all(Host());
    }
}

TEST_F(KeptFileTest, AReadOfAFileThatStayedAsItWasAllocatesNothing) {
    constexpr std::string_view kCountedAs = "kept file read";
    ASSERT_TRUE(zel::AreAllocationsCounted());
    const zel::CountingName counted(kCountedAs);
    m_sandbox.Put(kPath, "AAAAAAAA");
    std::this_thread::sleep_for(kPastTheTick);
    ASSERT_EQ(Read(), "AAAAAAAA");
    Bytes bytes{};
    const std::int64_t before = zel::CountedAllocations(kCountedAs);
    int read = 0;
    {
        const zel::AllocationsCountedAs reading(counted);
        while (read < 4 && m_file.ReadExactly(bytes))
            ++read;
    }
    EXPECT_EQ(read, 4);
    EXPECT_EQ(zel::CountedAllocations(kCountedAs) - before, 0);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "AAAAAAAA");
}

TEST_F(KeptFileTest, AFileThatAMountPutsInThePathsPlaceIsRead) {
    m_sandbox.Put(kPath, "AAAAAAAA");
    m_sandbox.Put("/other/kept.bin", "BBBBBBBB");
    std::this_thread::sleep_for(kPastTheTick);
    ASSERT_EQ(Read(), "AAAAAAAA");
    const ZelMountId mount = zel_fs_mount("/dev/nvram", "/other", "fs");
    ASSERT_TRUE(mount);
    EXPECT_EQ(Read(), "BBBBBBBB");
    zel_fs_umount(mount);
    EXPECT_EQ(Read(), "AAAAAAAA");
}
