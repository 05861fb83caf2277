#pragma once

#include "tools/content/frame/job.h"

namespace content {

/// The pictures of printed cards, from the images in content/cards/. Each card of the catalogue goes into the two
/// archives of its series, at full size and as a thumbnail; an image "portrait_NAME" becomes card_chara/NAME.ifs.
void PlanCards(Plan& plan);

}  // namespace content
