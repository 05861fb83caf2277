#include "scene/card_entry/common/card_number_text.h"

#include "host/orb3/status.h"
#include "qz2d/text/text_types.h"

namespace {

constexpr std::size_t kCardNumberLength = 16;
constexpr std::size_t kGroupLength = 4;
constexpr std::string_view kHiddenGroup = "XXXX";
constexpr const char* kNumberFormat = "[f:12][sz:20][c:fbb650]%s";
constexpr std::size_t kSiteAddressLimit = 255;

}  // namespace

std::string FormatCardNumber(std::string_view number, bool masked) {
    if (number.size() != kCardNumberLength)
        return {};
    std::string text;
    for (std::size_t group = 0; group < kCardNumberLength / kGroupLength; ++group) {
        if (group > 0)
            text += ' ';
        const bool hidden = masked && (group == 1 || group == 2);
        text += hidden ? kHiddenGroup : number.substr(group * kGroupLength, kGroupLength);
    }
    return text;
}

void BindCardNumberText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, QZ2D::Priority priority) {
    text.SetupOnClip(layer, "code_usr", priority);
    text.SetAlign(TextAlign::kLeft);
}

void DrawCardNumberText(CULKazariFontMcOff& text, std::string_view number, bool masked) {
    const std::string shown = FormatCardNumber(number, masked);
    if (shown.empty())
        return;
    text.SetTextF(kNumberFormat, shown.c_str());
    text.Update();
    text.Draw();
}

std::string GetMemberSiteAddress() {
    std::string address = zel_orb3_get_status(Orb3Text::Item, "share/url/orbpass").value_or("");
    if (address.size() > kSiteAddressLimit)
        address.resize(kSiteAddressLimit);
    return address;
}
