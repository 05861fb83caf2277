#pragma once

#include <string>
#include <string_view>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

namespace assets {

/// A card number as four groups of four; with `mask` the middle two are hidden. Empty for an empty number.
std::string FormatCardCode(std::string_view cardNumber, bool mask);

}  // namespace assets

/// Sets the text up on the layer's clip "code_usr" and draws it for this frame. Nothing happens without a layer.
void SetCardCodeText(QZ2D::CLayer* layer, std::string_view cardNumber, CKazariFont& text, QZ2D::Priority priority,
                     bool mask);
