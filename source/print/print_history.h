#pragma once

#include <cstdint>
#include <vector>

#include "print/card_data.h"

namespace platform {
class PropertyNode;
}

struct PrintHistoryEntry {
    int card_id = 0;
    int print_id = 0;              ///< 0 when the service gave none.
    int remain = 0;                ///< Counts its reprints.
    std::uint32_t print_time = 0;  ///< Seconds since 1970.
    PrintOptionBlock options;
    int oc_type = 0;
    int oc_param = 0;
};

/// Printed cards that the operator can print again: the guests' of this cabinet, or one player's from the service.
struct PrintHistoryList {
    static constexpr int kLocalCapacity = 10;
    static constexpr int kServiceCapacity = 30;
    /// The most entries that a list holds, whatever its capacity.
    static constexpr int kSlotCount = kServiceCapacity;

    /// An entry whose print id is listed already is left out, and so is one without a print id unless all the slots
    /// are taken.
    void Add(PrintHistoryEntry entry);

    /// From the cabinet's history file; the list is empty when that cannot be read.
    bool Load();
    /// False when the list is unchanged, and when the file cannot be written; the old one then stays. A damaged file
    /// that could not be copied aside when it was loaded is copied first, and stays where that still fails.
    bool Save() const;
    bool ReadReply(platform::PropertyNode reply);
    /// One more of the operator's test prints, or of the prints that the printer took. A count at the end of its range
    /// stays there, as one that wrapped below 0 would have the next start set the whole file aside as damaged.
    void CountTestPrint();
    void CountPrinterPrint();

    int capacity = kLocalCapacity;
    std::vector<PrintHistoryEntry> entries;  ///< Newest first.
    std::vector<int> uncountedIds;  ///< Of the entries of a longer file beyond the capacity, still in their slots.
    int test_count = 0;             ///< The operator's test prints and reprints.
    int total_count = 0;            ///< Prints that the printer took.
    bool changed = false;
};

namespace print {

/// The nodes of an option block as the service takes them.
platform::PropertyNode PutServiceOptions(platform::PropertyNode node, const PrintOptionBlock& options);

}  // namespace print
