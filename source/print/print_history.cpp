#include "print/print_history.h"

#include <algorithm>

#include "gamedata/node_reader.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "platform/files.h"
#include "platform/math/numbers.h"
#include "platform/property.h"
#include "platform/text/format.h"

namespace {

constexpr char kHistoryPath[] = "/dev/nvram/rc_history.xml";
constexpr char kLogCategory[] = "property";
constexpr char kRoot[] = "zedizoz_card";
constexpr char kEntries[] = "zedizoz_card/history";
constexpr char kServiceReply[] = "qm6_print_h";

std::string TextNode(int index) {
    return FormatString("option_str_%d", index);
}

std::string NumberNode(int index) {
    return FormatString("option_int_%02d", index);
}

/// Reads what the file and the service write alike, and leaves the time and the options to `readRest`.
std::vector<PrintHistoryEntry> ReadEntries(platform::PropertyNode parent, int capacity,
                                           void (*readRest)(platform::PropertyNode, PrintHistoryEntry&)) {
    std::vector<PrintHistoryEntry> entries;
    for (const platform::PropertyNode node : parent.All(kEntries)) {
        if (std::ssize(entries) >= capacity)
            break;
        PrintHistoryEntry entry{.card_id = node.Get("card_id"),
                                .print_id = node.Get("print_id"),
                                .remain = node.Get("remain"),
                                .oc_type = node.Get("oc_type"),
                                .oc_param = node.Get("oc_param")};
        readRest(node, entry);
        entry.options.TerminateTexts();
        entries.push_back(std::move(entry));
    }
    return entries;
}

void ReadFromFile(platform::PropertyNode node, PrintHistoryEntry& entry) {
    entry.print_time = node.Get<std::uint32_t>("print_time");
    for (int i = 0; std::string & text : entry.options.option_str)
        text = node.GetText(TextNode(i++));
    for (int i = 0; std::int32_t & number : entry.options.option_int)
        number = node.Get(NumberNode(i++));
}

/// Ids and counts are never negative.
bool IsSoundEntry(const PrintHistoryEntry& entry) {
    return entry.card_id >= 0 && entry.print_id >= 0 && entry.remain >= 0;
}

/// A count below 0 would show the printer test page more reprints than a card has, and a time past the last second
/// would show a day in 1970.
void ReadFromService(platform::PropertyNode node, PrintHistoryEntry& entry) {
    entry.remain = gamedata::ReadServiceCount(node, "remain", kServiceReply);
    entry.print_time = gamedata::ReadServiceTime(node, "print_time");
    for (int i = 0; std::string & text : entry.options.option_str)
        text = node.GetSjis(TextNode(i++));
    node.ReadArray("option_int", entry.options.option_int);
}

void WriteToFile(platform::PropertyNode node, const PrintHistoryEntry& entry) {
    node.Put("print_id", entry.print_id)
        .Put("card_id", entry.card_id)
        .Put("remain", entry.remain)
        .Put("print_time", entry.print_time);
    for (int i = 0; const std::string& text : entry.options.option_str)
        node.Put(TextNode(i++), text);
    for (int i = 0; const std::int32_t number : entry.options.option_int)
        node.Put(NumberNode(i++), number);
    node.Put("oc_type", entry.oc_type).Put("oc_param", entry.oc_param);
}

void CountOneMore(int& count, const char* what) {
    if (!platform::AddWithinRange(count, 1))
        zel_log_warning(kLogCategory, "%s: the count of %s stops at %d", kHistoryPath, what, count);
}

}  // namespace

// The list has room for kSlotCount entries, and the slots that hold none count as entries with print id 0: so a
// print that the service has not numbered yet is only recorded in a full list.
void PrintHistoryList::Add(PrintHistoryEntry entry) {
    changed = true;
    const bool emptySlot = std::ssize(entries) + std::ssize(uncountedIds) < kSlotCount;
    if ((entry.print_id == 0 && emptySlot) ||
        std::ranges::count(entries, entry.print_id, &PrintHistoryEntry::print_id) > 0 ||
        std::ranges::count(uncountedIds, entry.print_id) > 0)
        return;
    entries.insert(entries.begin(), std::move(entry));
    if (std::ssize(entries) <= capacity)
        return;
    // The entry just past the capacity gives way to the new one; those further on keep their slots uncounted.
    for (auto kept = entries.begin() + capacity + 1; kept < entries.end(); ++kept)
        uncountedIds.push_back(kept->print_id);
    entries.resize(capacity);
}

bool PrintHistoryList::Load() {
    *this = {.capacity = capacity};
    if (!FileExists(kHistoryPath)) {
        zel_log_warning(kLogCategory, "cannot open '%s'", kHistoryPath);
        return true;
    }
    const auto tree = CZelProperty::Load(kHistoryPath);
    const platform::PropertyNode root = tree.Find(kRoot);
    const int tests = root.Get("test_count");
    const int total = root.Get("total_count");
    // A file may hold more than the list keeps; it is cut to its capacity by the next entry added.
    std::vector<PrintHistoryEntry> read = ReadEntries(tree, kSlotCount, ReadFromFile);
    if (!root || tests < 0 || total < 0 || !std::ranges::all_of(read, IsSoundEntry)) {
        const std::string aside = zel::SetFileAside(kHistoryPath);
        const std::string where = aside.empty()
                                      ? "it cannot be copied aside, so it is left where it is and the history "
                                        "is not saved until a copy can be made"
                                      : "it is kept as " + aside;
        zel_log_warning(kLogCategory, "%s is damaged; the print history starts empty; %s", kHistoryPath, where.c_str());
        return true;
    }
    entries = std::move(read);
    test_count = tests;
    total_count = total;
    return true;
}

bool PrintHistoryList::Save() const {
    if (!changed)
        return false;
    const auto tree = CZelProperty::Create();
    const platform::PropertyNode root = tree.Child(kRoot);
    for (const PrintHistoryEntry& entry : entries)
        WriteToFile(root.Append("history"), entry);
    root.Put("test_count", test_count).Put("total_count", total_count);
    const bool saved = tree.Save(kHistoryPath);
    if (!saved)
        zel_log_warning(kLogCategory, "cannot write '%s'", kHistoryPath);
    return saved;
}

void PrintHistoryList::CountTestPrint() {
    CountOneMore(test_count, "test prints");
    changed = true;
}

void PrintHistoryList::CountPrinterPrint() {
    CountOneMore(total_count, "prints");
    changed = true;
}

bool PrintHistoryList::ReadReply(platform::PropertyNode reply) {
    entries = ReadEntries(reply, capacity, ReadFromService);
    changed = false;
    return true;
}

namespace print {

platform::PropertyNode PutServiceOptions(platform::PropertyNode node, const PrintOptionBlock& options) {
    for (int i = 0; const std::string& text : options.option_str)
        node = node.PutSjis(TextNode(i++), text);
    return node.PutArray("option_int", options.option_int);
}

}  // namespace print
