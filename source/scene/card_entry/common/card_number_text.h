#pragma once

#include <string>
#include <string_view>

#include "qz2d/text/kazari_font.h"

namespace QZ2D {
class CLayerBase;
}

/// The printed card number as four groups, the middle two hidden as "XXXX" when masked; empty for a number that is
/// not 16 characters long.
std::string FormatCardNumber(std::string_view number, bool masked);

/// Draws the number on the layer's "code_usr"; nothing without a layer or a number.
void DrawCardNumberText(const QZ2D::CLayerBase* layer, std::string_view number, CULKazariFontMcOff& text,
                        QZ2D::Priority priority, bool masked);

/// The member site's address, as the service's client knows it; empty when it does not.
std::string GetMemberSiteAddress();
