/*
 * Checks the virtual file system from path to bytes: tests put files into a sandbox folder, mount
 * folders, zip images or memory over virtual paths, and then read, write and list through those
 * paths. The tests share no files by design of the fixture, which holds a sandbox as a member and
 * so gets one for each test. Damaged images are made by writing a good zip, changing bytes in it
 * and putting it back before it is mounted. The rest covers full storage, a save that is killed
 * midway, and files too large to read whole.
 */
#include "host/zel/fs.h"

#include <gmock/gmock.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <zip.h>

#include <csignal>
#include <filesystem>

#include "host/zel/hash.h"
#include "tests/support/sandbox.h"

using testing::ElementsAre;
using testing::Optional;

namespace {

// GoogleTest builds a new fixture for each test, so the sandbox and what was put there belong to
// one test alone.
class FileSystem : public testing::Test {
protected:
    // Writes a zip straight to the host folder, past the file system under test. The last argument
    // of zip_source_buffer is 0, so libzip only borrows the contents, and the entries must live
    // until zip_close, which reads them and writes the archive.
    void PutZip(std::string_view path, const std::map<std::string, std::string>& entries) {
        zip_t* zip = zip_open(m_sandbox.HostPath(path).c_str(), ZIP_CREATE, nullptr);
        for (const auto& [name, content] : entries)
            zip_file_add(zip, name.c_str(), zip_source_buffer(zip, content.data(), content.size(), 0), 0);
        zip_close(zip);
    }

    test::Sandbox m_sandbox;
};

}  // namespace

TEST_F(FileSystem, NoPathLeavesItsMount) {
    m_sandbox.Put("/secret.txt", "secret");
    m_sandbox.Put("/open/a.txt", "a");
    ASSERT_TRUE(zel_fs_mount("/mnt/open", "/open", "fs"));
    // Backslashes, a missing leading slash and dots are all accepted, and the test makes no folder
    // named sub, so the step into it and back is resolved without needing it on disk.
    EXPECT_EQ(zel::ReadFile("mnt\\open/./sub/../a.txt"), "a");

    // A real host path is refused too, since it is taken as a virtual path like the others.
    const std::string hostPath = m_sandbox.HostPath("/secret.txt");
    for (const std::string path : {"/mnt/open/../../secret.txt", "/mnt/open/../secret.txt", "/../etc/passwd",
                                   "/etc/passwd", "../../../etc/passwd", "C:\\..\\..\\secret.txt", hostPath.c_str()})
        EXPECT_FALSE(zel::ReadFile(path)) << path;
}

TEST_F(FileSystem, DrivesLieInTheStateFolder) {
    ASSERT_TRUE(zel_fs_mount("/e_drive", "e:/", "fs", "posix=1,vf=1"));
    ASSERT_TRUE(zel::WriteFile("/e_drive/a.txt", "a"));
    // The drive letter's case does not matter: this reads the file just written through the mount
    // of e:/.
    EXPECT_EQ(zel::ReadFile("E:\\a.txt"), "a");
    EXPECT_EQ(zel_fs_host_path("e:/a.txt"), m_sandbox.HostPath("/drive/e/a.txt").string());
    EXPECT_EQ(zel_fs_normalize_path("..\\log\\a"), "/drive/parent/log/a");
}

TEST_F(FileSystem, ReadsAnImageFromDiskOrMemory) {
    // The folder tex has no entry of its own and is listed because of tex/b.txt, while the entry
    // that points outside the image is neither listed nor readable.
    PutZip("/pack.ifs", {{"tex/b.txt", std::string(5000, 'b')}, {"a.txt", "hello"}, {"../evil.txt", "evil"}});
    ASSERT_TRUE(zel::MountMemoryFile("/mnt/ram.ifs", *zel::ReadFile("/pack.ifs")));
    for (const char* image : {"/pack.ifs", "/mnt/ram.ifs"}) {
        const ZelMountId mount = zel_fs_mount("nyl_mp", image, "imagefs");
        ASSERT_TRUE(mount) << image;
        EXPECT_THAT(zel_fs_readdir("/nyl_mp"), Optional(ElementsAre("a.txt", "tex")));
        EXPECT_EQ(zel::ReadFile("/nyl_mp/tex/b.txt"), std::string(5000, 'b'));
        EXPECT_FALSE(zel::ReadFile("/nyl_mp/../evil.txt"));
        EXPECT_FALSE(zel::WriteFile("/nyl_mp/new.txt", ""));

        // An open file outlives its mount. In "hello", 2 back from the end is position 3; the
        // 8-byte buffer then gets the 2 bytes left, and the next read gives 0 for the end. The
        // unmount also frees the path for the loop's second image.
        const zel::ScopedFile file("nyl_mp/a.txt");
        EXPECT_EQ(zel_fs_umount(mount), 0);
        std::array<std::byte, 8> tail;
        EXPECT_EQ(zel_fs_lseek(file.Get(), -2, ZelSeek::End), 3);
        EXPECT_EQ(zel_fs_read(file.Get(), tail), 2);
        EXPECT_EQ(zel_fs_read(file.Get(), tail), 0);
        EXPECT_FALSE(zel_fs_stat("/nyl_mp/a.txt"));
    }
    m_sandbox.Put("/broken.ifs", "not a zip");
    EXPECT_FALSE(zel_fs_mount("/mnt/broken", "/broken.ifs", "imagefs"));
}

TEST_F(FileSystem, AnImageEntryIsReadInPiecesAndADamagedOneFailsAtItsEnd) {
    std::string page(100'000, 'p');
    // The pattern repeats only every 182 bytes, so a piece read from a slightly wrong place does
    // not match.
    for (std::size_t i = 0; i < page.size(); i += 7)
        page[i] = static_cast<char>('a' + i % 26);
    PutZip("/pack.ifs", {{"page", page}});
    // One byte of each entry's packed data is flipped: in the stored one a byte of the page, in the deflated one a
    // byte in the middle of its stream.
    zip_t* zip = zip_open(m_sandbox.HostPath("/damaged.ifs").c_str(), ZIP_CREATE, nullptr);
    for (const auto& [name, method] : {std::pair("stored", ZIP_CM_STORE), {"deflated", ZIP_CM_DEFLATE}})
        zip_set_file_compression(zip, zip_file_add(zip, name, zip_source_buffer(zip, page.data(), page.size(), 0), 0),
                                 method, 0);
    zip_close(zip);
    std::string damaged = *zel::ReadFile("/damaged.ifs");
    // The stored entry holds the page as it is, so a search finds it. Flipping a bit keeps all
    // lengths, and only the content no longer fits its checksum.
    damaged[damaged.find(page) + 500] ^= 1;
    // Fields of a zip entry's local header: 30 fixed bytes, with the packed size at 18, the name's
    // length at 26 and the extra field's length right after it.
    constexpr std::size_t kLocalHeader = 30, kPackedSizeAt = 18, kNameSizeAt = 26;
    // The deflated entry was added last, so the last local header is its own; directory records
    // bear another signature.
    const std::size_t deflated = damaged.rfind("PK\3\4");
    // Reads a little-endian number from that header, highest byte first. The name "deflated" has 8
    // letters, held as 8 and 0: the loop takes 0, then 0 << 8 | 8, which is 8.
    const auto word = [&](std::size_t at, int bytes) {
        std::size_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(damaged[deflated + at + i]);
        return value;
    };
    // The packed data starts after the fixed header, the name and the extra field, both of
    // variable length.
    const std::size_t data = deflated + kLocalHeader + word(kNameSizeAt, 2) + word(kNameSizeAt + 2, 2);
    damaged[data + word(kPackedSizeAt, 4) / 2] ^= 1;
    m_sandbox.Put("/damaged.ifs", damaged);
    ASSERT_TRUE(zel_fs_mount("/mnt/pack", "/pack.ifs", "imagefs"));
    ASSERT_TRUE(zel_fs_mount("/mnt/damaged", "/damaged.ifs", "imagefs"));

    EXPECT_EQ(zel::ReadFile("/mnt/pack/page"), page);
    const zel::ScopedFile file("/mnt/pack/page");
    std::string read(page.size(), '\0');
    const std::span<std::byte> into = std::as_writable_bytes(std::span(read));
    // The pieces join without a gap, 0 to 40,000, on to 99,999, and then the last byte alone, so
    // the read that reaches the end is also the smallest.
    for (const auto& [from, size] : {std::pair(0, 40'000), {40'000, 59'999}, {99'999, 1}})
        ASSERT_EQ(zel_fs_read(file.Get(), into.subspan(from, size)), size) << from;
    EXPECT_EQ(read, page);
    std::array<std::byte, 4> again;
    // Going back after the end was reached must give the same bytes again.
    EXPECT_EQ(zel_fs_lseek(file.Get(), 7, ZelSeek::Start), 7);
    EXPECT_EQ(zel_fs_read(file.Get(), again), 4);
    EXPECT_EQ(zel::AsText(again), page.substr(7, 4));

    for (const char* path : {"/mnt/damaged/stored", "/mnt/damaged/deflated"}) {
        EXPECT_FALSE(zel::ReadFile(path)) << path;
        const zel::ScopedFile broken(path);
        std::string whole(page.size(), '\0');
        EXPECT_LT(zel_fs_read(broken.Get(), std::as_writable_bytes(std::span(whole))), 0) << path;
        // A failed read must not leave bytes behind that a second try from the start would hand
        // out as good.
        EXPECT_EQ(zel_fs_lseek(broken.Get(), 0, ZelSeek::Start), 0);
        EXPECT_LT(zel_fs_read(broken.Get(), std::as_writable_bytes(std::span(whole))), 0) << path;
        const zel::ScopedFile inPieces(path);
        // The stored entry's flipped byte, at 500, lies within this first piece, which still
        // succeeds: the checksum covers the whole entry and can be judged only at its end, where
        // the next read fails.
        EXPECT_EQ(zel_fs_read(inPieces.Get(), std::as_writable_bytes(std::span(whole)).first(1000)), 1000) << path;
        EXPECT_LT(zel_fs_read(inPieces.Get(), std::as_writable_bytes(std::span(whole)).subspan(1000)), 0) << path;
    }
}

TEST_F(FileSystem, AnImageEntryThatClaimsMorePackedBytesThanTheImageHoldsFailsToReadWithoutTakingThem) {
    // The packed size in the entry's directory record, raised to what a damaged one held.
    constexpr std::size_t kPackedSizeAt = 20;
    constexpr std::uint32_t kClaimed = 1'801'675'120;
    // Linux gives ru_maxrss in KiB, so this is 64 MiB, far below the roughly 1.7 GiB claimed.
    constexpr long kMostKibGrowth = 64 << 10;
    const std::string page(100'000, 'p');
    for (const auto method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
        // Truncating drops the archive of the round before, which would otherwise be opened with
        // its entry still in it.
        zip_t* zip = zip_open(m_sandbox.HostPath("/claims.ifs").c_str(), ZIP_CREATE | ZIP_TRUNCATE, nullptr);
        zip_set_file_compression(zip, zip_file_add(zip, "page", zip_source_buffer(zip, page.data(), page.size(), 0), 0),
                                 method, 0);
        zip_close(zip);
        std::string image = *zel::ReadFile("/claims.ifs");
        // The archive has one entry, so its last directory record is that entry's. The loop writes
        // the claimed size there lowest byte first, as zip holds numbers.
        const std::size_t record = image.rfind("PK\1\2");
        for (int i = 0; i < 4; ++i)
            image[record + kPackedSizeAt + i] = static_cast<char>(kClaimed >> (8 * i));
        m_sandbox.Put("/claims.ifs", image);
        // The image still mounts, so the false size has to be caught when the entry is read.
        const ZelMountId mount = zel_fs_mount("/mnt/claims", "/claims.ifs", "imagefs");
        ASSERT_TRUE(mount) << method;

        rusage before{}, after{};
        // The peak of resident memory never falls, so its growth across the read shows a large
        // buffer that was filled, even if it was freed before the second call.
        getrusage(RUSAGE_SELF, &before);
        EXPECT_FALSE(zel::ReadFile("/mnt/claims/page")) << method;
        getrusage(RUSAGE_SELF, &after);
        EXPECT_LT(after.ru_maxrss - before.ru_maxrss, kMostKibGrowth) << method;
        zel_fs_umount(mount);
    }
}

TEST_F(FileSystem, AnOverlayReplacesAndAddsButIsReadOnly) {
    m_sandbox.Put("/over/a", "new");
    m_sandbox.Put("/base/a", "old");
    m_sandbox.Put("/base/b", "b");
    // The folder named first wins: a comes from over and is listed once, while b shows through
    // from base.
    zel::MountHostFolders("/data", {m_sandbox.HostPath("over"), m_sandbox.HostPath("base")}, zel::Access::ReadOnly);
    EXPECT_EQ(zel::ReadFile("data/a"), "new");
    EXPECT_THAT(zel_fs_readdir("/data"), Optional(ElementsAre("a", "b")));
    EXPECT_FALSE(zel::WriteFile("/data/b", "x"));
    EXPECT_LT(zel_fs_remove("/data/b"), 0);
}

TEST_F(FileSystem, WritesAppendsAndCleansOnDiskAndInMemory) {
    ASSERT_TRUE(zel_fs_mount("/ram", "", "ramfs"));
    for (const std::string top : {"/dev/raw", "/ram"}) {
        // Makes x as well as y, since neither exists yet. A file written into a missing folder, as
        // below, gets no such help.
        ASSERT_EQ(zel_fs_mkdir(top + "/x/y"), 0);
        ASSERT_TRUE(zel::WriteFile(top + "/x/y/a", "1"));
        EXPECT_FALSE(zel::WriteFile(top + "/nowhere/a", "1"));
        EXPECT_EQ(zel_fs_copy(top + "/x/y/a", top + "/kept"), 0);
        // The temporary file closes at the end of this statement, before the content is read back,
        // and its append turns "1" into "12".
        zel_fs_write(zel::ScopedFile(top + "/kept", ZelOpen::Append).Get(), zel::AsBytes("2"));
        // Removes everything but the names given, the folder x with its contents included.
        EXPECT_EQ(zel_fs_clean_dir(top, std::vector<std::string>{"kept"}), 0);
        EXPECT_THAT(zel_fs_readdir(top), Optional(ElementsAre("kept")));
        EXPECT_EQ(zel::ReadFile(top + "/kept"), "12");
    }
}

// What lies in memory is handed out where it lies, through a link too; a file of the disk or of an image is read.
TEST_F(FileSystem, OnlyAFileHeldInMemoryIsSharedWithoutACopy) {
    m_sandbox.Put("/disk.txt", "disk");
    PutZip("/pack.ifs", {{"a.txt", "zipped"}});
    ASSERT_TRUE(zel_fs_mount("/nyl_mp", "/pack.ifs", "imagefs"));
    ASSERT_TRUE(zel::MountMemoryFile("/mnt/ram.bin", "in memory"));
    ASSERT_TRUE(zel_fs_mount("/mnt/link.bin", "/mnt/ram.bin", "link"));
    ASSERT_TRUE(zel_fs_mount("/ram", "", "ramfs"));
    ASSERT_TRUE(zel::WriteFile("/ram/written", "written"));

    const auto shared = zel::ShareMemoryFile("/mnt/ram.bin");
    ASSERT_TRUE(shared);
    EXPECT_EQ(zel::AsText(shared->Get()), "in memory");
    // Equal addresses show that the link leads to the same bytes, where equal text would also fit
    // a copy.
    EXPECT_EQ(zel::ShareMemoryFile("/mnt/link.bin")->Get().data(), shared->Get().data());
    EXPECT_EQ(zel::AsText(zel::ShareMemoryFile("/ram/written")->Get()), "written");
    // A folder and a path that does not exist are refused in the same way as files that do not lie
    // in memory.
    for (const char* path : {"/disk.txt", "/nyl_mp/a.txt", "/ram", "/mnt/none.bin"})
        EXPECT_FALSE(zel::ShareMemoryFile(path)) << path;
}

TEST_F(FileSystem, AFullHostStorageTakesOnlyWhatRemovalsGiveBack) {
    ASSERT_TRUE(zel::WriteFile("/dev/raw/spare", std::string(100, 's')));
    ASSERT_TRUE(zel::WriteFile("/dev/raw/kept", "old"));
    zel::FillHostStorage(true);
    EXPECT_EQ(zel_fs_free_bytes("/dev/raw/kept"), 0);
    // Refused although "new" is no longer than "old": the new content needs room of its own while
    // the old one still stands.
    EXPECT_FALSE(zel::WriteFile("/dev/raw/kept", "new"));
    EXPECT_LT(zel_fs_write(zel::ScopedFile("/dev/raw/kept", ZelOpen::Append).Get(), zel::AsBytes("+")), 0);
    EXPECT_EQ(zel::ReadFile("/dev/raw/kept"), "old");

    ASSERT_EQ(zel_fs_remove("/dev/raw/spare"), 0);
    EXPECT_EQ(zel_fs_free_bytes("/dev/raw/kept"), 100);
    EXPECT_TRUE(zel::WriteFile("/dev/raw/kept", std::string(90, 'n')));
    // The old content's room is given back once the new one has taken its place.
    EXPECT_EQ(zel_fs_free_bytes("/dev/raw/kept"), 13);
    EXPECT_FALSE(zel::WriteFile("/dev/raw/other", std::string(14, 'o')));
    zel::FillHostStorage(false);
    EXPECT_TRUE(zel::WriteFile("/dev/raw/other", std::string(14, 'o')));
}

TEST_F(FileSystem, AKilledSaveLeavesTheOldFileOrTheNew) {
    const std::string versions[] = {std::string(300'000, 'a'), std::string(200'000, 'b')};
    ASSERT_TRUE(zel::WriteFile("/dev/nvram/save", versions[0]));
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        // Only the child runs this loop, which has no end but the kill; in the parent the
        // condition is false at once. It switches between two versions that differ in length and
        // letter, so a mixture or a cut-off file would match neither.
        for (int version = 0; child == 0; version ^= 1)
            zel::WriteFile("/dev/nvram/save", versions[version]);
        // The wait grows by 0.7 ms a round, from 0 to 13.3 ms, so that the kill meets the save at
        // different points.
        usleep(round * 700);
        kill(child, SIGKILL);
        // The child must be gone before the file is read, or it could still be writing.
        waitpid(child, nullptr, 0);
        const auto found = zel::ReadFile("/dev/nvram/save");
        EXPECT_TRUE(found == versions[0] || found == versions[1]);
        // Nothing else may lie beside the save either, such as a half-written file.
        EXPECT_THAT(zel_fs_readdir("/dev/nvram"), Optional(ElementsAre("save")));
    }
}

// A file larger than memory is not read whole, nor copied, by any reader that reads files whole: each is refused by
// its size, which the log gives, and the file is left as it is. Its start can still be read.
TEST_F(FileSystem, AFileLargerThanMemoryIsRefusedByItsSizeWhereItWouldBeReadWhole) {
    const test::LogCapture log;
    m_sandbox.Put("/huge.bin", "start");
    // Sets only the file's length, so the test need not write 64 GiB.
    std::filesystem::resize_file(m_sandbox.HostPath("/huge.bin"), test::kLargerThanMemory);

    EXPECT_EQ(zel::ReadFile("/huge.bin"), std::nullopt);
    EXPECT_EQ(zel_fs_copy("/huge.bin", "/copy.bin"), kZelErrorNotFound);
    EXPECT_FALSE(zel_fs_stat("/copy.bin"));
    // Two refusals are logged, one from the read and one from the copy, which also leaves no
    // target file.
    EXPECT_EQ(log.Count("/huge.bin is 68719476736 bytes, more than the 268435456 that a file read whole may have; it "
                        "is not read"),
              2);
    EXPECT_EQ(zel::ReadFileStart("/huge.bin", 5), "start");
    EXPECT_EQ(std::filesystem::file_size(m_sandbox.HostPath("/huge.bin")), test::kLargerThanMemory);
}

// The largest file that may be read whole is still read whole, and its start is no longer than asked for.
TEST_F(FileSystem, AFileAtTheLargestSizeMayBeReadWholeAndItsStartAsFarAsAsked) {
    EXPECT_TRUE(zel::MayReadWhole("/largest.bin", zel::kLargestWholeFile));
    EXPECT_FALSE(zel::MayReadWhole("/largest.bin", zel::kLargestWholeFile + 1));
    m_sandbox.Put("/short.txt", "start");
    // Asking for 0 bytes gives an empty text, not a failure, and asking for 6 of a 5-byte file
    // gives the 5 there are.
    for (const auto& [largest, read] :
         {std::pair<std::size_t, const char*>{0, ""}, {4, "star"}, {5, "start"}, {6, "start"}}) {
        EXPECT_EQ(zel::ReadFileStart("/short.txt", largest), read) << largest;
    }
}
