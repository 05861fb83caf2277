#pragma once

#include <string>
#include <string_view>

struct HalGeneItem;

namespace station {

/// What the item generator writes over an item that it gives, so that the player knows what came out: the word for
/// its kind, a picture of the generator's layout in the region's language, and its own name where the data has one.
struct HalGeneItemCaption {
    std::string_view kindPicture;
    /// Markup with its brackets doubled; empty where nothing names the item, or where the region masks what it
    /// comes from.
    std::string name;
};

HalGeneItemCaption DescribeHalGeneItem(const HalGeneItem& item, bool masked);

}  // namespace station
