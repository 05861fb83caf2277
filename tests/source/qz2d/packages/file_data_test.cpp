/*
 * Loads small packages built in memory and checks how a load count governs their mount, textures
 * and layers, which package answers a texture name, and how damaged archives are refused. The
 * fixture's m_package holds a panel symbol that places a white 2 x 2 image. The mount count and
 * the player's texture count show whether a release or a refused load has given everything back.
 */
#include "qz2d/packages/file_data.h"

#include "host/zel/fs.h"
#include "qz2d/engine.h"
#include "qz2d/layers/sprite.h"
#include "qz2d/render/texture_registry.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;

namespace {

class FileData : public test::LayerStage {
protected:
    FileData() {
        m_package.AddSymbol({.name = "panel", .placements = {m_package.AddImage("dot", {2, 2, gfx::kWhite})}});
    }

    test::TestPackage m_package;
};

TEST_F(FileData, TheLastReleaseTakesThePackageAndWhatIsLeftOfItsLayers) {
    CFileData* package = Load(m_package, "a.ifs");
    const int mounts = zel::MountCount();
    EXPECT_EQ(LoadFileData(kGraphicsRoot, "a.ifs", 3, false), package);
    // The second load asks for level 3 of a package held at level 0; the request is logged and
    // ignored, but the load still counts.
    EXPECT_TRUE(m_log.Contains("CreateLevelが指定されましたが無視されます。3!=0 a.ifs"));
    const CLayerBase* layer = CreateLayer(package, "panel", 0);
    CreateSprite("dot", 0);

    package->Release(false);
    EXPECT_EQ(FindFileData("a.ifs"), package);
    EXPECT_TRUE(layer->IsShown());
    package->Release(false);
    EXPECT_FALSE(FindFileData("a.ifs") || FindTexture("dot") || layer->IsShown());
    EXPECT_TRUE(m_log.Contains("Remain 1 Layer in a.ifs. Try Force Destroy."));
    EXPECT_EQ(GetPlayerTextureTable().Count(), 0);
    EXPECT_EQ(Render().At(0, 0), gfx::kBlack);

    // The same address comes back after the last release, so a package's object outlives its
    // contents.
    EXPECT_EQ(LoadFileData(kGraphicsRoot, "a.ifs", 0, true), package);
    EXPECT_STREQ(package->GetTextureName(0), "dot");
    EXPECT_EQ(zel::MountCount(), mounts);
}

TEST_F(FileData, ImagesComeFromThePackageLoadedFirstButAClipPrefersItsOwn) {
    CFileData* first = Load(m_package, "a.ifs");
    test::TestPackage own;
    own.AddImage("dot", {5, 5, gfx::kWhite});
    CLayerBase* layer = Show({test::Named("slot")}, own);
    EXPECT_EQ(FindTexture("dot"), first);
    layer->SetClipTexture("slot", "dot");
    // The layer's own dot is 5 wide and the one found by name is 2 wide, so the width tells which
    // was used.
    EXPECT_EQ(layer->GetMovieClip("slot")->GetWidth(), 5);

    first->Release(true);
    Load(m_package, "a.ifs");
    // Loaded again, a.ifs now comes after the layer's package, whose dot is therefore found first.
    EXPECT_EQ(FindTexture("dot"), FindFileDataByLayerHandle(layer->Handle()));
}

TEST_F(FileData, ADamagedPackageIsRefusedAndLeavesNothingBehind) {
    m_package.AddImage("second", {2, 2});
    const auto cut = [&](const std::string& file) {
        auto files = m_package.Files();
        files.at(file).pop_back();
        return test::MakeZip(files);
    };
    test::TestPackage cyclic;
    cyclic.AddSymbol({.name = "self", .placements = {{.content = vem::format::Content::Symbol}}});
    const std::pair<std::string, const char*> cases[] = {
        {"no archive", "zel_fs_mountに失敗しました。"},
        {cut("package.bin"), "the file is truncated"},
        {cut("page_1.bgra"), "page_1.bgra is missing or truncated"},
        {cyclic.Archive(), "symbol \"self\": it contains itself"},
    };
    // Taken before the loop, so that a mount left by any of the four cases shows at the end.
    const int mounts = zel::MountCount();
    for (const auto& [archive, message] : cases) {
        m_sandbox.Put("/data/graphics/bad.ifs", archive);
        EXPECT_FALSE(LoadFileData(kGraphicsRoot, "bad.ifs", 0, true) || FindFileData("bad.ifs"));
        EXPECT_TRUE(m_log.Contains(message)) << message;
    }
    EXPECT_EQ(zel::MountCount(), mounts);
    EXPECT_EQ(GetPlayerTextureTable().Count(), 0);
}

}  // namespace
