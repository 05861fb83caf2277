/*
 * Checks which pictures a folder panel shows for each folder type, and that glyphs prepared ahead
 * spare its first draw the work of rasterising. The first test reads the visibility of the panel's
 * clips after each change of folder. The second draws the same panel twice, without and with
 * preparation, and compares allocations and cached chips.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "host/zel/allocation_tally.h"
#include "host/zel/counting_allocator.h"
#include "qz2d/text/font_ex.h"
#include "qz2d/text/font_set.h"
#include "scene/music_select/folder_panel_view.h"
#include "scene/music_select/list_glyphs.h"
#include "tests/source/scene/music_select/package_stage.h"

namespace MusicSelectComponent {
namespace {

using MusicSelect::FolderType;

/// Music select's own package.
constexpr int kPackages[] = {36};

class FolderPanels : public test::MusicSelectPackageStage {
protected:
    FolderPanels() : MusicSelectPackageStage(kPackages) {}

    /// Which of the panel's pictures show, as "plain body panel select switch" with a 1 or 0 each.
    static std::string Shown(const FolderPanelView& view) {
        std::string shown;
        for (const char* clip : {"plain_usr", "body_usr", "panel_usr", "f_select_usr", "f_sentakuji_usr"}) {
            const QZ2D::CMovieClip* found = view.GetLayer()->GetMovieClip(clip);
            // A clip that is missing gives '-', so it cannot pass for one that is merely hidden.
            shown += !found ? '-' : found->IsVisible() ? '1' : '0';
        }
        return shown;
    }

    static MusicSelect::FolderDescriptor Folder(FolderType type) {
        MusicSelect::FolderDescriptor folder;
        folder.type = type;
        folder.name = "ALL";
        folder.folderId = type == FolderType::Weekly ? 205 : 1;
        return folder;
    }
};

TEST_F(FolderPanels, APlainPanelIsOnePictureAndAPanelThatChangesAPartDrawsThePartsApart) {
    FolderPanelView view;
    ASSERT_NE(view.GetLayer(), nullptr);
    // The plain picture stands alone or not at all: once the select part is hidden, the switch is
    // on or the type shows a select part, body and panel replace it. A weekly folder thus reads
    // 01110, and 01100 with its select part hidden.
    const struct {
        FolderType type;
        bool selectHidden;
        bool switchOn;
        const char* shown;
    } kCases[] = {
        {FolderType::TopLevel, false, false, "10000"}, {FolderType::ZevuzovIzod, false, false, "10000"},
        {FolderType::TopLevel, true, false, "01100"},  {FolderType::Switch, false, true, "01101"},
        {FolderType::Weekly, false, false, "01110"},   {FolderType::ZudaRozudCourse, false, false, "01110"},
        {FolderType::Weekly, true, false, "01100"},
    };
    // One view serves all rows, so each row must also undo what the row before it left showing.
    for (const auto& c : kCases) {
        view.SetSelectHidden(c.selectHidden);
        view.SetSwitch(c.switchOn);
        view.SetFolder(Folder(c.type), 3, 0, 0, true);
        EXPECT_EQ(Shown(view), c.shown) << static_cast<int>(c.type) << " hidden " << c.selectHidden;
    }
}

// The glyphs that music select's load prepares on its own thread are those that a folder panel draws its name, its
// caption and its count with: the panel's first draw then gives each its chip, as it would have, and rasterises none.
TEST_F(FolderPanels, ItsTextsGlyphsPreparedByTheLoadAreNotRasterisedAgainAsItIsFirstDrawn) {
    constexpr std::string_view kCountedAs = "folder panel drawn";
    constexpr int kNewCharacters = 20;
    ASSERT_TRUE(zel::AreAllocationsCounted());
    const zel::CountingName counted(kCountedAs);
    MusicSelect::FolderDescriptor folder = Folder(FolderType::TopLevel);
    folder.name = "[f:12]Search by Genre";
    folder.caption = "[f:12]Search by song genre";
    const auto draw = [&](bool prepared) {
        // Each run starts from empty font sets; otherwise the second would find the glyphs of the
        // first. The reference is taken after the release for the same reason.
        FontEx::ReleaseStaticFontSets();
        const FontSet& font = FontEx::GetStaticFontSet();
        // Joining before the counts are read keeps the preparing thread's own work out of the
        // measurement.
        if (prepared)
            std::thread(&PrepareListGlyphs).join();
        const int chipsBefore = font.GetCachedCount();
        const std::int64_t before = zel::CountedAllocations(kCountedAs);
        {
            // Counting lasts until the end of this block. The view is declared after it and so is
            // destroyed first, which counts its whole life in both runs.
            const zel::AllocationsCountedAs drawing(counted);
            FolderPanelView view;
            view.SetFolder(folder, 46, 0, 0, true);
            Advance();
            view.Update();
            view.Draw();
            Render();
        }
        return std::pair(zel::CountedAllocations(kCountedAs) - before, font.GetCachedCount() - chipsBefore);
    };
    // The chips must be equal, since preparing leaves placing them to the draw; the allocations
    // must differ by at least ten per chip.
    const auto [rasterising, chips] = draw(false);
    const auto [prepared, preparedChips] = draw(true);
    EXPECT_GE(chips, kNewCharacters);
    EXPECT_EQ(preparedChips, chips);
    // A glyph rasterised is dozens of calls.
    EXPECT_GE(rasterising - prepared, 10 * chips);
}

}  // namespace
}  // namespace MusicSelectComponent
