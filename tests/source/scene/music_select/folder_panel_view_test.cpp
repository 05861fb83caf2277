#include <gtest/gtest.h>

#include <string>

#include "scene/music_select/folder_panel_view.h"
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
    for (const auto& c : kCases) {
        view.SetSelectHidden(c.selectHidden);
        view.SetSwitch(c.switchOn);
        view.SetFolder(Folder(c.type), 3, 0, 0, true);
        EXPECT_EQ(Shown(view), c.shown) << static_cast<int>(c.type) << " hidden " << c.selectHidden;
    }
}

}  // namespace
}  // namespace MusicSelectComponent
