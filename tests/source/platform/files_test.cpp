/*
 * Checks reading files, screening names that come from outside, and mounting folders and memory
 * under a path. Each test that touches files works in a sandbox, where HostPath gives the real
 * place of a path. The mount tests rest on lifetimes: what a mounter shows can be read while it
 * lives and is gone once it is destroyed.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "host/zel/hash.h"
#include "platform/mounts.h"
#include "tests/support/sandbox.h"

using ZelX::Vfs::ZelMemFileMounter;
using ZelX::Vfs::ZelMountPoint;

TEST(Files, ReadsWholeFilesAndTellsFilesFromFolders) {
    const test::Sandbox sandbox;
    sandbox.Put("/data/a.bin", "abc");
    EXPECT_EQ(zel::AsText(ReadWholeFile("/data/a.bin").data), "abc");
    EXPECT_LT(ReadWholeFile("/data/none").status, 0);
    // A file larger than memory, as a texture, a movie or a licence text, is refused by its size.
    sandbox.Put("/data/huge.bin", "abc");
    std::filesystem::resize_file(sandbox.HostPath("/data/huge.bin"), test::kLargerThanMemory);
    EXPECT_EQ(ReadWholeFile("/data/huge.bin").status, kZelErrorInvalid);
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FolderExists("/data/a.bin"));
    EXPECT_TRUE(CreateFolderRecursive("debug/a/b/"));
    // A folder that is already there counts as success, but a file in its place does not.
    EXPECT_TRUE(CreateFolderRecursive("debug/a/b/"));
    EXPECT_FALSE(CreateFolderRecursive("/data/a.bin"));
}

TEST(Files, NamesFromOutsideCannotLeaveTheirFolder) {
    // Refused are an empty name, an absolute path, a climb through .. at the start or further in,
    // a colon, a backslash and a line break.
    for (const char* path : {"", "/etc/x", "../x", "a/../../x", "C:x", "a\\b", "a\nb"})
        EXPECT_FALSE(platform::IsSafeRelativePath(path)) << path;
    EXPECT_TRUE(platform::IsSafeRelativePath("news/top.png"));
    EXPECT_FALSE(platform::IsSafeFileName("news/top.png"));
    EXPECT_TRUE(platform::IsSafeFileName("top.png"));
}

TEST(Mounts, AMountPointHoldsOneMountAtATime) {
    const test::Sandbox sandbox;
    const test::LogCapture log;
    sandbox.Put("/data/folder/a", "a");
    ZelMountPoint mount("/mnt/one", "/data/folder", "fs");
    EXPECT_TRUE(FileExists("/mnt/one/a"));
    // The old mount is given up even though the new one fails, so the point then holds nothing,
    // and unmounting it still returns 0.
    EXPECT_FALSE(mount.Mount("/mnt/two", "/data/none.ifs", "imagefs"));
    EXPECT_FALSE(FileExists("/mnt/one/a"));
    EXPECT_TRUE(log.Contains("failed to mount /mnt/two"));
    EXPECT_EQ(mount.Unmount(), 0);
}

TEST(Mounts, AMemoryFileIsReadableWhileItsMounterLives) {
    const test::Sandbox sandbox;
    const int mountsBefore = zel::MountCount();
    {
        // Given no path, the mounter picks one itself, and GetPath tells which.
        const ZelMemFileMounter first(zel::AsBytes("one"));
        const ZelMemFileMounter second(zel::AsBytes("two"), "/mnt/track.wav");
        EXPECT_EQ(zel::ReadFile(first.GetPath()), "one");
        EXPECT_EQ(second.GetPath(), "/mnt/track.wav");
        EXPECT_EQ(zel::ReadFile("/mnt/track.wav"), "two");
    }
    // Compared with the count from before instead of 0, since the sandbox may have mounts of its
    // own.
    EXPECT_EQ(zel::MountCount(), mountsBefore);
}

// A mounter given shared bytes shows them where they lie, through its link too, and keeps them until it goes.
TEST(Mounts, AMemoryFileOfSharedBytesIsThoseBytesAndHoldsThemWhileItIsMounted) {
    const test::Sandbox sandbox;
    auto owner = std::make_shared<const std::string>("a wave's image");
    // A weak pointer sees when the last owner goes without being one itself.
    const std::weak_ptr<const std::string> watched = owner;
    // Taken before owner is moved away. The move hands on the ownership and leaves the string
    // where it is, so the span stays valid as long as someone owns it.
    const std::span<const std::byte> bytes = zel::AsBytes(*owner);
    {
        const ZelMemFileMounter mounter(zel::SharedBytes(std::move(owner), bytes), "/mnt/track.wav");
        EXPECT_FALSE(watched.expired());
        EXPECT_EQ(zel::ReadFile("/mnt/track.wav"), "a wave's image");
        // This ends with the block as the mounter does, so no owner is left when watched is
        // checked.
        const auto shared = zel::ShareMemoryFile("/mnt/track.wav");
        ASSERT_TRUE(shared);
        EXPECT_EQ(shared->Get().data(), bytes.data());
        EXPECT_EQ(shared->Get().size(), bytes.size());
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_FALSE(zel_fs_stat("/mnt/track.wav"));
}
