#include "scene/boot/boot_backdrop.h"

#include "qz2d/layers/sprite.h"
#include "qz2d/packages/file_data.h"

namespace {

constexpr const char* kBackdrop = "boot_backdrop";
constexpr QZ2D::Priority kBackmost = 200;
/// It fills the screen below the check list and around the error panel.
constexpr int kTop = 820;

}  // namespace

void scene::DrawBootBackdrop() {
    // The start-up packages load on their own thread, and a data set that fails its check may lack the picture: the
    // screen then stays black behind the texts.
    if (QZ2D::FindTexture(kBackdrop))
        QZ2D::DrawSprite(kBackdrop, 0, kTop, 1, kBackmost);
}
