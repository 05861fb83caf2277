#include <gmock/gmock.h>

#include <fstream>

#include "host/launcher/options.h"
#include "tests/support/sandbox.h"
#include "tests/support/shell.h"

extern "C" const char* quillmarrow_host_build_id();

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

namespace {

/// A link where the file system allows one, as a sanitized driver is large; else a copy.
void LinkOrCopy(const fs::path& from, const fs::path& to) {
    std::error_code linked;
    fs::create_hard_link(from, to, linked);
    if (linked)
        fs::copy_file(from, to);
}

/// Copies the host library into `folder` with another build's id in place of this build's.
void CopyLibraryOfAnotherBuild(const fs::path& from, const fs::path& folder) {
    std::string bytes(fs::file_size(from), '\0');
    std::ifstream(from, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    const std::string id = quillmarrow_host_build_id();
    const std::size_t at = bytes.find(id);
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(bytes.find(id, at + 1), std::string::npos);
    std::ranges::reverse(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                         bytes.begin() + static_cast<std::ptrdiff_t>(at + id.size()));
    ASSERT_NE(bytes.substr(at, id.size()), id);
    std::ofstream(folder / from.filename(), std::ios::binary) << bytes;
    fs::permissions(folder / from.filename(), fs::perms::owner_all);
}

// The driver and the launcher load the host library from their own folder, also where the library path names a folder
// that holds another. Copied beside the library of another build they refuse to start and say why, before anything
// reaches the library; beside their own they start.
TEST(BuildCheck, AProgramStartsOnlyBesideTheHostLibraryOfItsOwnBuild) {
    const fs::path bin = launcher::Options::ProgramFolder();
    const fs::path library = bin / "libquillmarrow-host.so";
    const test::TemporaryFolder folder;
    for (const char* build : {"own", "other"}) {
        fs::create_directory(folder.Path() / build);
        if (std::string_view(build) == "own")
            LinkOrCopy(library, folder.Path() / build / library.filename());
        else
            CopyLibraryOfAnotherBuild(library, folder.Path() / build);
    }
    for (const char* program : {"quillmarrow-drive", "quillmarrow"}) {
        for (const char* build : {"own", "other"})
            LinkOrCopy(bin / program, folder.Path() / build / program);
        const test::ShellResult own = test::RunShell(test::Quoted(folder.Path() / "own" / program) + " --help");
        EXPECT_EQ(own.exitCode, 0) << own.output;
        EXPECT_THAT(own.output, Not(HasSubstr("another build")));
        const std::string elsewhere = "LD_LIBRARY_PATH=" + test::Quoted(folder.Path() / "other");
        const test::ShellResult pathed =
            test::RunShell(elsewhere + " " + test::Quoted(folder.Path() / "own" / program) + " --help");
        EXPECT_EQ(pathed.exitCode, 0) << pathed.output;
        EXPECT_THAT(pathed.output, Not(HasSubstr("another build")));

        const test::ShellResult other = test::RunShell(test::Quoted(folder.Path() / "other" / program) + " --help");
        EXPECT_EQ(other.exitCode, 1) << other.output;
        EXPECT_THAT(other.output,
                    HasSubstr(std::string(program) + ": the host library " +
                              (folder.Path() / "other" / library.filename()).string() + " comes from another build"));
        EXPECT_THAT(other.output, Not(HasSubstr("Usage")));
    }
}

}  // namespace
