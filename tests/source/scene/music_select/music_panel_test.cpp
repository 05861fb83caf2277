/*
 * Loads a real music panel from its graphics package and checks that its selection frame and its
 * body take turns being visible.
 */
#include <gtest/gtest.h>

#include "scene/music_select/music_panel.h"
#include "tests/source/scene/music_select/package_stage.h"

namespace MusicSelectComponent {
namespace {

/// Music select's own package.
constexpr int kPackages[] = {36};

class MusicPanels : public test::MusicSelectPackageStage {
protected:
    // The stage keeps a span and not a copy, so the array of package ids has to outlive the
    // fixture.
    MusicPanels() : MusicSelectPackageStage(kPackages) {}

    // A clip that the layer does not have counts as not shown, the same as a hidden one.
    static bool Shows(const CMusicPanel& panel, const char* clip) {
        const QZ2D::CMovieClip* found = panel.GetLayer()->GetMovieClip(clip);
        return found && found->IsVisible();
    }
};

TEST_F(MusicPanels, TheSelectionFrameHidesWithThePictureThatHoldsItAndLeavesTheBodyAlone) {
    CMusicPanel panel;
    ASSERT_TRUE(panel.Initialize(100));
    // The arena's and the adventure's marks show only for a music that has them.
    EXPECT_FALSE(Shows(panel, "ap_select_usr"));
    EXPECT_FALSE(Shows(panel, "pawadv_usr"));
    EXPECT_TRUE(Shows(panel, "f_select_usr"));
    EXPECT_FALSE(Shows(panel, "body_usr"));
    // Hiding the frame brings up the body, and showing it again hides the body.
    panel.SetSelectHidden(true);
    EXPECT_FALSE(Shows(panel, "f_select_usr"));
    EXPECT_TRUE(Shows(panel, "body_usr"));
    panel.SetSelectHidden(false);
    EXPECT_TRUE(Shows(panel, "f_select_usr"));
    EXPECT_FALSE(Shows(panel, "body_usr"));
}

}  // namespace
}  // namespace MusicSelectComponent
