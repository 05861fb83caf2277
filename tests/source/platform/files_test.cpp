#include "platform/files.h"

#include <gtest/gtest.h>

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
    EXPECT_FALSE(FileExists(""));
    EXPECT_FALSE(FolderExists("/data/a.bin"));
    EXPECT_TRUE(CreateFolderRecursive("debug/a/b/"));
    EXPECT_TRUE(CreateFolderRecursive("debug/a/b/"));
    EXPECT_FALSE(CreateFolderRecursive("/data/a.bin"));
}

TEST(Files, NamesFromOutsideCannotLeaveTheirFolder) {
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
    EXPECT_FALSE(mount.Mount("/mnt/two", "/data/none.ifs", "imagefs"));
    EXPECT_FALSE(FileExists("/mnt/one/a"));
    EXPECT_TRUE(log.Contains("failed to mount /mnt/two"));
    EXPECT_EQ(mount.Unmount(), 0);
}

TEST(Mounts, AMemoryFileIsReadableWhileItsMounterLives) {
    const test::Sandbox sandbox;
    const int mountsBefore = zel::MountCount();
    {
        const ZelMemFileMounter first(zel::AsBytes("one"));
        const ZelMemFileMounter second(zel::AsBytes("two"), "/mnt/track.wav");
        EXPECT_EQ(zel::ReadFile(first.GetPath()), "one");
        EXPECT_EQ(second.GetPath(), "/mnt/track.wav");
        EXPECT_EQ(zel::ReadFile("/mnt/track.wav"), "two");
    }
    EXPECT_EQ(zel::MountCount(), mountsBefore);
}
