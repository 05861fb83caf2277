/*
 * Checks that FindPackageFault, which describes what is wrong with a package file, agrees with
 * what LoadFileData accepts. Each case writes an archive into the sandbox, asks for its fault and
 * then really loads it: an empty fault must go with a successful load, and any other with a null
 * one.
 */
#include "qz2d/packages/package_check.h"

#include <filesystem>

#include "qz2d/engine.h"
#include "qz2d/packages/file_data.h"
#include "tests/support/layer_stage.h"

using namespace QZ2D;

namespace {

class PackageCheck : public test::LayerStage {
protected:
    PackageCheck() {
        m_package.AddSymbol({.name = "panel", .placements = {m_package.AddImage("dot", {2, 2, gfx::kWhite})}});
    }

    /// The package's files, with one of them cut by a byte.
    std::string CutFile(const std::string& file) const {
        auto files = m_package.Files();
        files.at(file).pop_back();
        return test::MakeZip(files);
    }

    /// The archive with one byte of a page's pixels changed, which its CRC no longer matches.
    std::string FlippedPixel() const {
        std::string archive = m_package.Archive();
        const std::string page = m_package.Files().at("page_0.bgra");
        // The page is searched for as raw bytes, so it has to be stored uncompressed; if it were
        // not found, at() would throw. Flipping the lowest bit keeps every length as it was, which
        // leaves the checksum to notice.
        archive.at(archive.find(page)) ^= 0x01;
        return archive;
    }

    test::TestPackage m_package;
};

TEST_F(PackageCheck, FindsWhatAPackageLoadRefusesAndPassesWhatItTakes) {
    test::TestPackage cyclic;
    cyclic.AddSymbol({.name = "self", .placements = {{.content = vem::format::Content::Symbol}}});
    const std::string whole = m_package.Archive();
    const struct {
        const char* damage;
        std::string archive;
        const char* fault;
    } cases[] = {
        {"whole", whole, ""},
        {"empty", "", "package.bin cannot be read"},
        {"random", std::string(4096, '\x5a'), "is no archive"},
        {"cut in half", whole.substr(0, whole.size() / 2), "is no archive"},
        {"a page cut short", CutFile("page_0.bgra"), "page_0.bgra is missing or truncated"},
        {"a page's pixel changed", FlippedPixel(), "page_0.bgra is missing or truncated"},
        {"its index cut short", CutFile("package.bin"), "is damaged: "},
        {"a symbol that contains itself", cyclic.Archive(), "it contains itself"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string(c.damage) + ".ifs";
        m_sandbox.Put(kGraphicsRoot + name, c.archive);
        const std::string fault = qz2d::FindPackageFault(name);
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.damage << ": " << fault;
        // Needed for the whole archive: an empty text is found in any string, so the check above
        // passes there whatever the fault says.
        EXPECT_EQ(fault.empty(), *c.fault == '\0') << c.damage << ": " << fault;
        CFileData* loaded = LoadFileData(kGraphicsRoot, name, 0, true);
        EXPECT_EQ(loaded != nullptr, fault.empty()) << c.damage;
        if (loaded)
            loaded->Release(true);
    }
}

TEST_F(PackageCheck, NamesAMissingFileAndAFolder) {
    EXPECT_EQ(qz2d::FindPackageFault("absent.ifs"), "is missing");
    // The folder is made on the host's own file system, at the place that the sandbox maps the
    // graphics path to.
    std::filesystem::create_directories(m_sandbox.HostPath(std::string(kGraphicsRoot) + "folder.ifs"));
    EXPECT_EQ(qz2d::FindPackageFault("folder.ifs"), "is a folder");
}

}  // namespace
