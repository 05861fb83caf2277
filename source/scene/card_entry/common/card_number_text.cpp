/*
 * Places and draws the card number on a layer, and fetches the member site's address from the
 * service's status. The text must be bound to its clip before the number is drawn.
 */
#include "scene/card_entry/common/card_number_text.h"

#include "assets/text/card_code_text.h"
#include "host/orb3/status.h"
#include "qz2d/text/text_types.h"

namespace {

constexpr std::size_t kSiteAddressLimit = 255;

}  // namespace

namespace scene {

void BindCardNumberText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, QZ2D::Priority priority) {
    text.SetupOnClip(layer, "code_usr", priority);
    text.SetAlign(TextAlign::kLeft);
}

}  // namespace scene

void DrawCardNumberText(CULKazariFontMcOff& text, std::string_view number, bool masked) {
    if (number.empty())
        return;
    text.SetText(assets::FormatCardCode(number, masked));
    text.Update();
    text.Draw();
}

namespace scene {

std::string GetMemberSiteAddress() {
    std::string address = zel_orb3_get_status(Orb3Text::Item, "share/url/orbpass").value_or("");
    if (address.size() > kSiteAddressLimit)
        address.resize(kSiteAddressLimit);
    // A longer address is cut to its first 255 bytes rather than rejected; a missing one comes
    // back empty.
    return address;
}

}  // namespace scene
