/*
 * Checks how the catalogue turns a package number and a region into a file name, and how a change
 * of language replaces packages that are already loaded. Two choices are made apart from each
 * other: LoadLanguagePack picks the name held in m_names, while ReadTwins picks which file on disk
 * stands behind a name. A region change therefore sets the twins first and then calls
 * LoadLanguagePack, which reloads through the fixture's Release and Load. The twin language is
 * kept outside the fixture, so tests that set it put it back to None.
 */
#include "qz2d/packages/package_catalogue.h"

#include <gtest/gtest.h>

#include "qz2d/engine.h"
#include "qz2d/packages/file_data.h"
#include "tests/support/layer_stage.h"
#include "tests/support/test_package.h"

namespace {

// The three rows behave differently: kCommon is named by region, kCaution has the same name in the
// regions tried here, and kCautionInLanguage follows the language.
constexpr int kCommon = 0;
constexpr int kCaution = 2;
constexpr int kCautionInLanguage = 3;

// The fixture is its own reloader and goes straight to QZ2D on the calling thread, so these tests
// need no package loader running.
class PackageCatalogue : public test::LayerStage, public qz2d::IPackageReloader {
protected:
    PackageCatalogue() : LayerStage(test::Sandbox::Data::Built) { m_names.SetReloader(this); }

    // Gives back one load per call, so a package loaded twice needs two calls before it goes. The
    // name must be that of a loaded package, since the lookup is used without a null check.
    bool Release(const std::string& name) override {
        QZ2D::FindFileData(name)->Release(false);
        return true;
    }
    // The name is looked up at the time of the call, so a load made after the map has changed
    // reads the new file.
    void Load(int number, int group) override {
        QZ2D::LoadFileData(QZ2D::kGraphicsRoot, m_names.Get(number), group, true);
    }

    qz2d::IfsResourceNameMap m_names;
};

TEST_F(PackageCatalogue, NamesAPackageByRegion) {
    // Region 9 gets the Japanese file, and kIfsResourceCount gives an empty name, not a null one,
    // which EXPECT_STREQ would tell apart.
    const struct {
        int number;
        platform::RegionCode region;
        const char* name;
    } cases[] = {
        {kCaution, platform::RegionCode::K, "ver06/caution.ifs"},
        {kCautionInLanguage, platform::RegionCode::Y, "ver06/caution_en.ifs"},
        {kCautionInLanguage, platform::RegionCode{9}, "ver06/caution_ja.ifs"},
        {kCommon, platform::RegionCode::U, "common/cmn_u.ifs"},
        {kCommon, platform::RegionCode::A, "common/cmn_a.ifs"},
        {qz2d::kIfsResourceCount, platform::RegionCode::A, ""},
    };
    for (const auto& c : cases) {
        LoadLanguagePack(m_names, c.number, c.region);
        EXPECT_STREQ(m_names.Get(c.number), c.name);
    }
    // The fallback to Japanese is logged, so a silent log means that the names chosen above were
    // found in the built data.
    EXPECT_FALSE(m_log.Contains("Language file"));
}

TEST_F(PackageCatalogue, FallsBackToJapaneseUnlessTheLanguageHasAFile) {
    LoadLanguagePack(m_names, kCautionInLanguage, platform::RegionCode::K);
    EXPECT_STREQ(m_names.Get(kCautionInLanguage), "ver06/caution_ja.ifs");
    EXPECT_EQ(m_log.Count("Language file(/data/graphics/ver06/caution_ko.ifs) is not exist. Attempting to load JP."),
              1);

    // An empty file will do, since the choice rests on the file being there and not on what it
    // holds.
    m_sandbox.Put("/data/graphics/ver06/caution_ko.ifs", "");
    LoadLanguagePack(m_names, kCautionInLanguage, platform::RegionCode::K);
    EXPECT_STREQ(m_names.Get(kCautionInLanguage), "ver06/caution_ko.ifs");
}

TEST_F(PackageCatalogue, ReadsAPackageFromItsTwinInTheRegionsLanguageOnly) {
    m_sandbox.Put("/data/graphics/ver06/twinned.ifs", "");
    m_sandbox.Put("/data/graphics/ver06/twinned.ja.ifs", "");
    m_sandbox.Put("/data/graphics/ver06/twinned.ko.ifs", "");
    m_sandbox.Put("/data/graphics/ver06/japanese.ifs", "");
    m_sandbox.Put("/data/graphics/ver06/japanese.ja.ifs", "");
    // A twin is named by putting the language before the extension: twinned.ifs under K is read
    // from twinned.ko.ifs. Without a twin in the region's own language the plain path stands, so
    // japanese.ifs under K does not borrow the Japanese one. A name that is already a twin's is
    // left alone, and alone.ifs shows that the path is given even where no file exists.
    const struct {
        platform::RegionCode region;
        const char* name;
        const char* path;
    } cases[] = {
        {platform::RegionCode::J, "ver06/twinned.ifs", "/data/graphics/ver06/twinned.ja.ifs"},
        {platform::RegionCode::K, "ver06/twinned.ifs", "/data/graphics/ver06/twinned.ko.ifs"},
        {platform::RegionCode::A, "ver06/twinned.ifs", "/data/graphics/ver06/twinned.ifs"},
        {platform::RegionCode::K, "ver06/japanese.ifs", "/data/graphics/ver06/japanese.ifs"},
        {platform::RegionCode::J, "ver06/alone.ifs", "/data/graphics/ver06/alone.ifs"},
        {platform::RegionCode::J, "ver06/twinned.ja.ifs", "/data/graphics/ver06/twinned.ja.ifs"},
        {platform::RegionCode::K, "ver06/twinned.ja.ifs", "/data/graphics/ver06/twinned.ja.ifs"},
    };
    for (const auto& c : cases) {
        qz2d::ReadTwins(qz2d::TwinsOf(c.region));
        EXPECT_EQ(qz2d::GetIfsPath(QZ2D::kGraphicsRoot, c.name), c.path) << c.name << static_cast<int>(c.region);
    }
    qz2d::ReadTwins(qz2d::TwinLanguage::None);
}

TEST_F(PackageCatalogue, ANewLanguageTakesOverTheLoadsOfTheOld) {
    LoadLanguagePack(m_names, kCautionInLanguage, platform::RegionCode::J);
    Load(kCautionInLanguage, qz2d::kIfsGroupPrintedCard);
    Load(kCautionInLanguage, qz2d::kIfsGroupPrintedCard);

    // Both loads of the Japanese file have to be given back and made again under the English name,
    // at the level they had. A single reload would leave a count of 1, and the second owner's
    // release would then come too late.
    LoadLanguagePack(m_names, kCautionInLanguage, platform::RegionCode::A);
    EXPECT_EQ(QZ2D::FindFileData("ver06/caution_ja.ifs"), nullptr);
    const QZ2D::CFileData* english = QZ2D::FindFileData("ver06/caution_en.ifs");
    ASSERT_NE(english, nullptr);
    EXPECT_EQ(english->GetLoadCount(), 2);
    EXPECT_EQ(english->GetLevel(), qz2d::kIfsGroupPrintedCard);
}

TEST_F(PackageCatalogue, ARegionChangeRereadsAPackageFromItsTwinOrFromItself) {
    // Each file holds an image with a name of its own, so FindTexture tells which of the three was
    // read although the package's name stays the same.
    for (const auto& [path, image] : {std::pair{"/data/graphics/ver06/caution.ifs", "english_dot"},
                                      std::pair{"/data/graphics/ver06/caution.ja.ifs", "japanese_dot"},
                                      std::pair{"/data/graphics/ver06/caution.ko.ifs", "korean_dot"}}) {
        test::TestPackage package;
        package.AddImage(image, gfx::Image(2, 2, gfx::kWhite));
        m_sandbox.Put(path, package.Archive());
    }
    qz2d::ReadTwins(qz2d::TwinLanguage::Japanese);
    LoadLanguagePack(m_names, kCaution, platform::RegionCode::J);
    Load(kCaution, qz2d::kIfsGroupPrintedCard);
    Load(kCaution, qz2d::kIfsGroupPrintedCard);
    ASSERT_NE(QZ2D::FindTexture("japanese_dot"), nullptr);

    // The steps start from Japanese and go from a twin to the plain file, from the plain file to a
    // twin, and between twins both ways.
    const struct {
        platform::RegionCode region;
        const char* shown;
    } cases[] = {
        {platform::RegionCode::A, "english_dot"},  {platform::RegionCode::K, "korean_dot"},
        {platform::RegionCode::J, "japanese_dot"}, {platform::RegionCode::K, "korean_dot"},
        {platform::RegionCode::A, "english_dot"},
    };
    for (const auto& c : cases) {
        // The twin language must be set before the reload in the next line, which resolves the
        // path by it.
        qz2d::ReadTwins(qz2d::TwinsOf(c.region));
        LoadLanguagePack(m_names, kCaution, c.region);
        EXPECT_STREQ(m_names.Get(kCaution), "ver06/caution.ifs");
        // A texture of another language that can still be found would mean that the old contents
        // were not released.
        for (const char* other : {"english_dot", "japanese_dot", "korean_dot"}) {
            if (std::string_view(other) != c.shown) {
                EXPECT_EQ(QZ2D::FindTexture(other), nullptr) << c.shown << " " << other;
            }
        }
        const QZ2D::CFileData* package = QZ2D::FindTexture(c.shown);
        ASSERT_NE(package, nullptr) << c.shown;
        EXPECT_EQ(package->GetLoadCount(), 2) << c.shown;
        EXPECT_EQ(package->GetLevel(), qz2d::kIfsGroupPrintedCard) << c.shown;
    }
    qz2d::ReadTwins(qz2d::TwinLanguage::None);
}

TEST_F(PackageCatalogue, ANewLanguageLeavesAPackageWithoutTwinsAsItWasRead) {
    const auto put = [&](const char* image) {
        test::TestPackage package;
        package.AddImage(image, gfx::Image(2, 2, gfx::kWhite));
        m_sandbox.Put("/data/graphics/common/cmn_a.ifs", package.Archive());
    };
    put("first_dot");
    LoadLanguagePack(m_names, kCommon, platform::RegionCode::A);
    Load(kCommon, qz2d::kIfsGroupPrintedCard);
    ASSERT_NE(QZ2D::FindTexture("first_dot"), nullptr);
    // Were the package read again, it would now hold the second picture.
    put("second_dot");
    // Neither language has a twin of cmn_a.ifs, so its path is the same before and after and a
    // reload would be wasted.
    for (const qz2d::TwinLanguage twins : {qz2d::TwinLanguage::Japanese, qz2d::TwinLanguage::Korean}) {
        qz2d::ReadTwins(twins);
        LoadLanguagePack(m_names, kCommon, platform::RegionCode::A);
        EXPECT_NE(QZ2D::FindTexture("first_dot"), nullptr) << static_cast<int>(twins);
        EXPECT_EQ(QZ2D::FindTexture("second_dot"), nullptr) << static_cast<int>(twins);
    }
    qz2d::ReadTwins(qz2d::TwinLanguage::None);
}

TEST_F(PackageCatalogue, APackageWithALayerStaysLoaded) {
    // Show puts up a layer from a package of its own, whose name is then entered under kCaution as
    // though the catalogue had loaded it.
    const std::string shown = QZ2D::FindFileDataByLayerHandle(Show({})->Handle())->GetName();
    m_names.Set(kCaution, shown);
    LoadLanguagePack(m_names, kCaution, platform::RegionCode::A);
    EXPECT_NE(QZ2D::FindFileData(shown), nullptr);
    // The replacement is not loaded beside the old package either: the layer on show blocks the
    // whole exchange.
    EXPECT_EQ(QZ2D::FindFileData("ver06/caution.ifs"), nullptr);
}

TEST_F(PackageCatalogue, EveryPackageOfTheBuiltDataLoads) {
    ASSERT_EQ(std::ssize(GetIfsResourceTable()), qz2d::kIfsResourceCount);
    for (const auto& [number, entry] : GetIfsResourceTable()) {
        LoadLanguagePack(m_names, number, platform::RegionCode::A);
        // Each row is loaded at its own group and given back before the next, so the packages are
        // never all in memory together.
        QZ2D::CFileData* package = QZ2D::LoadFileData(QZ2D::kGraphicsRoot, m_names.Get(number), entry.group, true);
        ASSERT_NE(package, nullptr) << entry.pattern;
        package->Release(true);
    }
    EXPECT_FALSE(m_log.Contains("Language file"));
    EXPECT_EQ(QZ2D::LoadFileData(QZ2D::kGraphicsRoot, "../../vudo/g/./j", qz2d::kIfsGroupScene, true), nullptr)
        << "only the catalogue's own names may leave /data";
    // Spot checks of rows that must stay in the start-up group; the loader treats that group as
    // resident, so a row moved out of it would be released with its scene.
    for (const int resident : {179, 324, 326, 328, 329, 342, 361, 401})
        EXPECT_EQ(GetIfsResourceEntry(resident)->group, qz2d::kIfsGroupStartUp) << resident;
}

}  // namespace
