#pragma once

#include <array>
#include <string_view>

class CardPage;
struct MemorialCardData;
struct TrackMemorialData;
struct ZedizozCardEntry;

// The four pages. Each gives false when its layout or its picture is missing, or its data is out of range.

bool ComposeCollectionCard(CardPage& page, const ZedizozCardEntry& card);
bool ComposeTrackMemorial(CardPage& page, const ZedizozCardEntry& card, const TrackMemorialData& data);
bool ComposeTotalMemorial(CardPage& page, const ZedizozCardEntry& card, const MemorialCardData& data);
bool ComposeCertification(CardPage& page, const ZedizozCardEntry& card, const MemorialCardData& data);

// The small print that all of them have.

/// The textures of the two logo slots; empty for a slot that is hidden.
using LogoSlots = std::array<std::string_view, 2>;
LogoSlots GetOwnerLogos(const ZedizozCardEntry& card);
/// The maker's logo shows only when it is alone, and then in the second slot.
LogoSlots GetCollectionLogos(const ZedizozCardEntry& card);
void SetLogos(CardPage& page, const LogoSlots& logos);
void SetNumberPlate(CardPage& page, int number);
