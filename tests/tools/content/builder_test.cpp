/*
 * Tests the content builder end to end: each test fills a project folder with small sources,
 * builds it, and looks at the jobs that ran, the errors and the output files. They cover
 * rebuilding only what changed, language twins, reproducible bytes, keeping good data after an
 * error, removal of stale output and text encoding. Within a test the builds share one output
 * folder, so the order of the steps matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/tools/content/project.h"

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::IsSupersetOf;
using testing::StartsWith;

constexpr char kButton[] = R"(<l><symbol name="s" size="400 100"><button text="OK"/></symbol></l>)";
// Uses an icon of the kit, which makes its package depend on kit/icons.xml; the button's does not.
constexpr char kIcon[] = R"(<l><image name="i" size="48 48"><icon is="lock"/></image></l>)";

// The folder names become the packages button.ifs and icon.ifs.
void PutTwoPackages(const test::Project& project) {
    project.Put("graphics/button/a.xml", kButton);
    project.Put("graphics/icon/a.xml", kIcon);
}

// Each step changes something and expects just the jobs affected since the build before it, so a
// step cannot be moved or dropped on its own.
TEST(Builder, RunsOnlyTheJobsWhoseInputsChanged) {
    const test::Project project;
    PutTwoPackages(project);
    ASSERT_THAT(project.Build().errors, IsEmpty());

    project.Put("graphics/icon/a.xml", kIcon);
    project.Put("kit/new.xml", R"(<kit><set unused="1"/></kit>)");
    EXPECT_THAT(project.Build().built, IsEmpty()) << "a new date and an unused part of the kit change nothing";

    // A line break changes the file's bytes but not its meaning, and that is enough to rebuild the
    // package that uses it.
    project.Put("kit/icons.xml", *content::ReadFile(project.Folder() + "/content/kit/icons.xml") + "\n");
    EXPECT_THAT(project.Build().built, ElementsAre("/data/graphics/icon.ifs"));

    // An empty source still counts, as the set of files in a folder is an input too.
    project.Put("graphics/button/b.xml", "<l/>");
    EXPECT_THAT(project.Build().built, ElementsAre("/data/graphics/button.ifs"));

    // No source changed here; the missing output alone makes the job run again.
    fs::remove(project.Output() + "/data/graphics/icon.ifs");
    EXPECT_THAT(project.Build().built, ElementsAre("/data/graphics/icon.ifs"));

    // The builder's own code is an input of the jobs that use it: tables.cpp concerns the table,
    // and config.cpp none of the jobs.
    content::ReplaceFile(project.Folder() + "/tools/content/tables/tables.cpp", "// changed");
    content::ReplaceFile(project.Folder() + "/source/platform/config.cpp", "// unrelated");
    EXPECT_THAT(project.Build().built, ElementsAre("/data/others/graphics_packages.xml"));

    // The code that writes every package's archive goes into all of them.
    content::ReplaceFile(project.Folder() + "/tools/content/frame/zip.cpp", "// changed");
    // A superset is enough, since other archives may be rebuilt along with these two.
    EXPECT_THAT(project.Build().built, IsSupersetOf({"/data/graphics/button.ifs", "/data/graphics/icon.ifs"}));
}

TEST(Builder, GivesTheJapanesePackagesTheJapaneseTwinsOfALanguageFolder) {
    const test::Project project;
    // The %s stands for the language code, and the sources lie in a folder with "lang" in its
    // place: game_over_%s is built from game_over_lang.
    project.Put("tables/graphics_packages.xml",
                R"(<packages><package id="5" path="ver06/game_over_%s.ifs" language="1"/></packages>)");
    project.Put("graphics/ver06/game_over_lang/a.xml", kButton);
    project.Put("graphics/ver06/game_over_lang/a.ja.xml",
                R"(<l><symbol name="s" size="400 100"><button text="はい"/></symbol></l>)");
    project.Build();
    const auto japanese = project.Built("/data/graphics/ver06/game_over_ja.ifs");
    const auto english = project.Built("/data/graphics/ver06/game_over_en.ifs");
    ASSERT_TRUE(japanese && english);
    EXPECT_NE(*japanese, *english);
    // There is no Korean twin, so the Korean package has the English bytes.
    EXPECT_EQ(project.Built("/data/graphics/ver06/game_over_ko.ifs"), english);
}

TEST(Builder, WritesTheJapaneseTwinOfAPackageWithoutALanguageBesideIt) {
    const test::Project project;
    // Without %s in the path, the twin becomes a second file with .ja before the extension.
    project.Put("tables/graphics_packages.xml", R"(<packages><package id="4" path="ver06/game_over.ifs"/></packages>)");
    project.Put("graphics/ver06/game_over/a.xml", kButton);
    project.Put("graphics/ver06/game_over/a.ja.xml",
                R"(<l><symbol name="s" size="400 100"><button text="はい"/></symbol></l>)");
    project.Build();
    const auto japanese = project.Built("/data/graphics/ver06/game_over.ja.ifs");
    const auto english = project.Built("/data/graphics/ver06/game_over.ifs");
    ASSERT_TRUE(japanese && english);
    EXPECT_NE(*japanese, *english);
}

TEST(Builder, GivesEachLanguageItsOwnTwinsAndTheOthersTheEnglish) {
    const test::Project project;
    project.Put("tables/graphics_packages.xml", R"(<packages><package id="4" path="ver06/title.ifs"/>
        <package id="5" path="ver06/title_%s.ifs" language="1"/></packages>)");
    // The same sources go into a package without a language and one with it. Only the latter also
    // gets a Japanese twin, so the two ways of falling back can be told apart.
    for (const char* folder : {"graphics/ver06/title/", "graphics/ver06/title_lang/"}) {
        project.Put(std::string(folder) + "a.xml", kButton);
        project.Put(std::string(folder) + "a.ko.xml",
                    R"(<l><symbol name="s" size="400 100"><button text="확인"/></symbol></l>)");
    }
    project.Put("graphics/ver06/title_lang/a.ja.xml",
                R"(<l><symbol name="s" size="400 100"><button text="はい"/></symbol></l>)");
    ASSERT_THAT(project.Build().errors, IsEmpty());
    const auto english = project.Built("/data/graphics/ver06/title.ifs");
    const auto korean = project.Built("/data/graphics/ver06/title.ko.ifs");
    ASSERT_TRUE(english && korean);
    EXPECT_NE(*english, *korean);
    EXPECT_FALSE(project.Built("/data/graphics/ver06/title.ja.ifs")) << "without Japanese twins the package is read";

    const auto japanese = project.Built("/data/graphics/ver06/title_ja.ifs");
    const auto koreanPackage = project.Built("/data/graphics/ver06/title_ko.ifs");
    const auto englishPackage = project.Built("/data/graphics/ver06/title_en.ifs");
    ASSERT_TRUE(japanese && koreanPackage && englishPackage);
    // Three different twins have to give three different packages; a mix-up of Japanese and Korean
    // would show here.
    EXPECT_NE(*japanese, *koreanPackage);
    EXPECT_NE(*koreanPackage, *englishPackage);
}

TEST(Builder, GivesTheSameBytesInAnyCheckoutAndAcceptsACopy) {
    const test::Project first, second, third;
    for (const test::Project* project : {&first, &second, &third}) {
        PutTwoPackages(*project);
        project->Put("pictures/cards/a.xml", kIcon);
    }
    // The two builds get different arguments, 1 and 4, and that must not show in the bytes.
    ASSERT_THAT(first.Build(1).errors, IsEmpty());
    second.Build(4);
    for (const char* path : {"/data/graphics/button.ifs", "/data/graphics/cards/i.png", "/manifest.txt"}) {
        // Checked first because two missing files would compare equal.
        ASSERT_TRUE(first.Built(path)) << path;
        EXPECT_EQ(first.Built(path), second.Built(path)) << path;
    }
    // The third project has never been built. The copied output, manifest included, has to count
    // as up to date although its folder is a different one.
    fs::copy(first.Output(), third.Output(), fs::copy_options::recursive);
    EXPECT_THAT(third.Build().built, IsEmpty());
}

TEST(Builder, ABadSourceIsNamedAndItsLastGoodDataStays) {
    const test::Project project;
    PutTwoPackages(project);
    project.Build();
    const auto good = project.Built("/data/graphics/button.ifs");

    project.Put("graphics/button/a.xml", "<l>\n<symbol name='s'>\n<button colour='red'/></symbol></l>");
    project.Put("tables/new.txt", "x");
    // The second build must report the error again, not take the failed job as done.
    for (int attempt = 0; attempt < 2; ++attempt)
        EXPECT_THAT(project.Build().errors, ElementsAre(StartsWith("content/graphics/button/a.xml:3: ")));
    EXPECT_EQ(project.Built("/data/graphics/button.ifs"), good);
    // The other jobs still run in a build that has an error.
    EXPECT_EQ(project.Built("/data/others/new.txt"), "x");

    project.Put("tables/graphics_packages.xml", "<packages>\n<package>");
    EXPECT_THAT(project.Build().errors, ElementsAre(StartsWith("content/tables/graphics_packages.xml:2: ")));
    EXPECT_TRUE(project.Built("/data/graphics/icon.ifs")) << "no package could be planned, yet none is removed";
}

TEST(Builder, ListsWhatItMadeAndRemovesWhatHasNoSource) {
    const test::Project project;
    project.Put("tables/deep/word.txt", "abc");
    project.Build();
    // The digest is the SHA-1 of "abc". The listed path leaves out the leading /data.
    EXPECT_THAT(*project.Built("/data/__metadata.metatxt"),
                HasSubstr(R"("path": "/others/deep/word.txt", "size": 3, )"
                          R"("sha1": "a9993e364706816aba3e25717850c26c9cd0d89d")"));

    fs::remove(project.Folder() + "/content/tables/deep/word.txt");
    project.Build();
    // The folder goes as well once its last file has no source.
    EXPECT_FALSE(fs::exists(project.Output() + "/data/others/deep"));
    EXPECT_THAT(*project.Built("/data/__metadata.metatxt"), testing::Not(HasSubstr("word.txt")));
}

TEST(Builder, RefusesTwoSourcesOfOneFile) {
    const test::Project project;
    // An output picture is named after the image, not its source file, so both sources claim
    // i.png.
    project.Put("pictures/a.xml", kIcon);
    project.Put("pictures/b.xml", kIcon);
    EXPECT_THAT(project.Build().errors, ElementsAre(HasSubstr("/data/graphics/i.png is made by both")));
}

TEST(Builder, WritesMarkedTablesInCodePage932) {
    const test::Project project;
    // The mark .sjis is taken out of the output's name. The first character becomes the bytes 95
    // 5C, the second of which is a backslash in ASCII, and the half-width one becomes the single
    // byte B1.
    project.Put("tables/names.sjis.xml", "<n>表ｱ</n>");
    project.Put("tables/korean.sjis", "a\n한");
    EXPECT_THAT(project.Build().errors, ElementsAre(StartsWith("content/tables/korean.sjis:2: ")));
    EXPECT_EQ(project.Built("/data/others/names.xml"), "<n>\x95\x5C\xB1</n>");
}

}  // namespace
