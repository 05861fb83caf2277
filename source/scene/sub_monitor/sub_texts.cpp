#include "scene/sub_monitor/sub_texts.h"

#include "qz2d/text/font_ex.h"

namespace scene {

std::unique_ptr<CULKazariFontMcOff> MakeSubScreenText(const QZ2D::CLayerBase* layer, std::string_view clipName,
                                                      QZ2D::Priority priority, bool fitWidth, std::uint32_t align,
                                                      float offsetX, float offsetY) {
    auto text = std::make_unique<CULKazariFontMcOff>();
    text->SetupOnClip(layer, clipName, priority, {}, vem::kWhite, fitWidth);
    text->SetFont(FontEx::GetStaticFontSet(FontEx::Screen::Sub));
    text->SetAlign(align);
    text->SetOffset(offsetX, offsetY);
    return text;
}

}  // namespace scene
