/*
 * Formats a card number for display and draws it on a layer's clip.
 */
#include "assets/text/card_code_text.h"

#include <algorithm>

#include "platform/text/format.h"

namespace assets {

std::string FormatCardCode(std::string_view cardNumber, bool mask) {
    constexpr std::size_t kGroupLength = 4;
    if (cardNumber.empty())
        return "";
    const auto group = [&](std::size_t index, bool hidden) {
        // The start is clamped because substr throws beyond the end. "ABCDEF" gives "ABCD", "EF"
        // and two empty groups; a hidden group is XXXX whatever its length.
        return std::string(hidden ? "XXXX"
                                  : cardNumber.substr(std::min(index * kGroupLength, cardNumber.size()), kGroupLength));
    };
    // The temporary strings live until the whole call is done, so their c_str pointers stay valid
    // while it formats.
    return FormatString("[f:12][sz:20][c:fbb650]%s %s %s %s", group(0, false).c_str(), group(1, mask).c_str(),
                        group(2, mask).c_str(), group(3, false).c_str());
}

}  // namespace assets

void SetCardCodeText(QZ2D::CLayer* layer, std::string_view cardNumber, CKazariFont& text, QZ2D::Priority priority,
                     bool mask) {
    if (!layer)
        return;
    layer->SetEffectFilter(QZ2D::kSmoothFilter);
    text.SetupOnClip(layer, "code_usr", priority, assets::FormatCardCode(cardNumber, mask));
    text.UpdateFromClip();
    text.Draw();
}
