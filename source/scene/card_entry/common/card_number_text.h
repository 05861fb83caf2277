#pragma once

#include <string>
#include <string_view>

#include "qz2d/text/kazari_font.h"

namespace QZ2D {
class CLayerBase;
}

namespace scene {

/// Binds a text to the layer's "code_usr", where the card number goes.
void BindCardNumberText(CULKazariFontMcOff& text, const QZ2D::CLayerBase* layer, QZ2D::Priority priority);

}  // namespace scene

/// Draws the number as four groups, the middle two hidden when masked, with a text that BindCardNumberText has
/// bound; nothing without a number.
void DrawCardNumberText(CULKazariFontMcOff& text, std::string_view number, bool masked);

namespace scene {

/// The member site's address, as the service's client knows it; empty when it does not.
std::string GetMemberSiteAddress();

}  // namespace scene
