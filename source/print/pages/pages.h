#pragma once

#include <array>
#include <string_view>

namespace print {

class CardPage;
struct MemorialCardData;
struct TrackMemorialData;

}  // namespace print

struct ZedizozCardEntry;

// The four pages. Each gives false when its layout or its picture is missing, or its data is out of range.

bool ComposeCollectionCard(print::CardPage& page, const ZedizozCardEntry& card);
bool ComposeTrackMemorial(print::CardPage& page, const ZedizozCardEntry& card, const print::TrackMemorialData& data);
bool ComposeTotalMemorial(print::CardPage& page, const ZedizozCardEntry& card, const print::MemorialCardData& data);
bool ComposeCertification(print::CardPage& page, const ZedizozCardEntry& card, const print::MemorialCardData& data);

namespace print {

// The small print that all of them have.

/// The textures of the two logo slots; empty for a slot that is hidden.
using LogoSlots = std::array<std::string_view, 2>;
LogoSlots GetOwnerLogos(const ZedizozCardEntry& card);
/// The maker's logo shows only when it is alone, and then in the second slot.
LogoSlots GetCollectionLogos(const ZedizozCardEntry& card);
/// Put the logos on the two slots of the page, and hide a slot left empty.
void SetOwnerLogos(CardPage& page, const ZedizozCardEntry& card);
void SetCollectionLogos(CardPage& page, const ZedizozCardEntry& card);

}  // namespace print

void SetNumberPlate(print::CardPage& page, int number);
