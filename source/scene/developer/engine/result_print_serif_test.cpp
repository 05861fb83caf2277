/*
 * Lists the raw storage folder on each update and shows the PNG with the latest modification time
 * as a sprite. A picture is loaded when its stamp is above the newest one taken so far, so an
 * unchanged folder costs a listing but no loading. Init sets that stamp back to zero, which lets
 * the first update pick up a file that was already there.
 */
#include "scene/developer/engine/result_print_serif_test.h"

#include <string>

#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/graphics/texture_file.h"
#include "qz2d/layers/sprite.h"
#include "scene/developer/page_controls.h"

namespace DustmereTest {

namespace {

constexpr const char* kRawFolder = "/dev/raw/";
constexpr QZ2D::Priority kPicturePriority = 20;

}  // namespace

void ResultPrintSerifTest::Init() {
    m_newestStamp = 0;
    m_sprite.reset();
    m_texture.reset();
}

bool ResultPrintSerifTest::Update() {
    std::string candidate;
    for (const std::string& name : zel_fs_readdir(kRawFolder).value_or(std::vector<std::string>())) {
        if (name.find(".png") == std::string::npos)
            continue;
        const auto status = zel_fs_stat(kRawFolder + name);
        // The stamp rises inside the loop: of new files stamped 5, 9 and 7, the one with 9 stays
        // the candidate. It stays raised when loading fails, so that file is not tried again until
        // its stamp grows.
        if (status && status->modifiedMs > m_newestStamp) {
            m_newestStamp = status->modifiedMs;
            candidate = name;
        }
    }
    if (!candidate.empty()) {
        // The sprite is built on the texture's bitmap info, so it goes before the texture.
        m_sprite.reset();
        m_texture.reset();
        if (gfx::TexturePtr texture = platform::CreateOpaqueTextureFromFile(kRawFolder + candidate)) {
            m_texture = std::make_shared<VemTextureEx>(std::move(texture));
            m_sprite.reset(QZ2D::CreateSpriteFromBitmapInfo(m_texture->GetBitmapInfo(), kPicturePriority));
        }
        zel_log_info("developer", "printed card: %s%s", candidate.c_str(), m_sprite ? "" : " cannot be shown");
    }
    return developer::IsBackCombination();
}

void ResultPrintSerifTest::Draw() {
    developer::DrawPageText(10, 10, "Press QAZWSXEDCRFVTGB to generate result card.");
}

void ResultPrintSerifTest::Term() {
    m_sprite.reset();
    m_texture.reset();
}

}  // namespace DustmereTest
