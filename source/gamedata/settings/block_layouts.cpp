// How each settings block is stored. The layouts are fixed: cabinets in the field hold files in them.

#include <algorithm>

#include "gamedata/settings/block_codec.h"
#include "gamedata/settings/bookkeeping.h"
#include "gamedata/settings/cabinet_blocks.h"
#include "gamedata/settings/cabinet_clock.h"
#include "gamedata/settings/cabinet_record.h"
#include "gamedata/settings/virtual_coin_settings.h"
#include "host/zel/log.h"

namespace {

// Tests the upper bound alone, which suits unsigned values. Both arguments must have one type, so
// a call whose limit is an int, such as kMinutesPerDay, names T itself.
template <class T>
bool Within(T value, T highest) {
    return value <= highest;
}

/// Each layout has the block's name, its `Fields` in stored order and, where a stored value can be out of range,
/// a `Check` that runs after loading: false when a value lies outside its range, and the file is then damaged.
template <class Block>
struct Layout;

// Eight bytes, each number a step from 0 to 4: a stored 4 loads, while a stored 5 marks the file
// as damaged.
template <>
struct Layout<gamedata::MonitorSettings> {
    static constexpr std::string_view kName = "monitor";
    static void Fields(auto& io, auto& block) { io(block.brightness, block.contrast); }
    static bool Check(const gamedata::MonitorSettings& block) {
        return Within(block.brightness, gamedata::MonitorSettings::kMaxStep) &&
               Within(block.contrast, gamedata::MonitorSettings::kMaxStep);
    }
};

// Ten properties of eight bytes, padding included, and three numbers of four make 92 bytes.
// Without a Check, stored values are taken as they are.
template <>
struct Layout<gamedata::CameraSettings> {
    static constexpr std::string_view kName = "camera";
    static void Fields(auto& io, auto& block) {
        for (auto& property : block.properties) {
            io(property.value, property.automatic);
            io.Padding(3);
        }
        io(block.scalePercent, block.offsetX, block.offsetY);
    }
};

template <>
struct Layout<gamedata::ShopCloseSettings> {
    static constexpr std::string_view kName = "game";
    // Switch gives the flag four bytes, where a bool passed to io takes one. Exchanging the two
    // would move the minute that follows.
    static void Fields(auto& io, auto& block) {
        io.Switch(block.enabled);
        io(block.minute);
    }
    static bool Check(const gamedata::ShopCloseSettings& block) {
        return Within(block.minute, gamedata::ShopCloseSettings::kLatestMinute);
    }
};

template <>
struct Layout<gamedata::ContinueSettings> {
    static constexpr std::string_view kName = "game2";
    static void Fields(auto& io, auto& block) { io(block.limit); }
    // The limit is signed and needs a lower bound, not an upper one: -1 is stored as four FF bytes
    // and reads back as -1, which passes, while -2 is refused.
    static bool Check(const gamedata::ContinueSettings& block) {
        return block.limit >= gamedata::ContinueSettings::kUnlimited;
    }
};

template <>
struct Layout<gamedata::ClockSettings> {
    static constexpr std::string_view kName = "clock";
    static void Fields(auto& io, auto& block) {
        io(block.isSet);
        io.Padding(3);
        io(block.offsetSeconds);
    }
};

template <>
struct Layout<CTaxRateSettings> {
    static constexpr std::string_view kName = "tax";
    static void Fields(auto& io, auto& block) { io(block.phase, block.mode); }
    // Ratio108To105 stands as the highest mode, so a mode added above it would be refused on
    // loading until this bound moves too.
    static bool Check(const CTaxRateSettings& block) {
        return Within(block.mode, gamedata::TaxMode::Ratio108To105) && Within(block.phase, CTaxRateSettings::kMaxPhase);
    }
};

template <>
struct Layout<SoundSettings> {
    static constexpr std::string_view kName = "sound";
    static void Fields(auto& io, auto& block) { io(block.attractVolume, block.volume, block.wooferVolume); }
    static bool Check(const SoundSettings& block) {
        return Within(block.attractVolume, SoundSettings::kMaxAttractVolume) &&
               Within(block.volume, SoundSettings::kMaxVolume) && Within(block.wooferVolume, SoundSettings::kMaxVolume);
    }
};

template <>
struct Layout<NetworkSettings> {
    static constexpr std::string_view kName = "net";
    static void Fields(auto& io, auto& block) {
        // A name of at most 27 bytes and its terminator fill 28 bytes whatever the length, so the
        // group id lies at offset 28. Saving cuts a longer name.
        io.Text(block.shopName, NetworkSettings::kMaxShopNameBytes + 1);
        io(block.cabinetGroupId);
    }
};

template <>
struct Layout<gamedata::EcoSettings> {
    static constexpr std::string_view kName = "eco";
    static void Fields(auto& io, auto& block) {
        for (auto& pattern : block.patterns) {
            for (auto& period : pattern)
                io(period.start, period.end);
        }
        io(block.days);
    }
    // 1440 passes, since a period that lasts until midnight ends there. A start after its end
    // passes too, because such a period runs over midnight.
    static bool Check(const gamedata::EcoSettings& block) {
        for (const auto& pattern : block.patterns) {
            for (const gamedata::EcoSettings::Period& period : pattern) {
                if (!Within<std::uint32_t>(period.start, gamedata::kMinutesPerDay) ||
                    !Within<std::uint32_t>(period.end, gamedata::kMinutesPerDay))
                    return false;
            }
        }
        return std::ranges::all_of(block.days,
                                   [](auto choice) { return Within(choice, gamedata::EcoSettings::DayChoice::Off); });
    }
};

template <>
struct Layout<gamedata::PrinterSettings> {
    static constexpr std::string_view kName = "printer";
    static void Fields(auto& io, auto& block) {
        io.Switch(block.usePrinter);
        io.Switch(block.remainDisplay);
        io(block.mode, block.reserved);
    }
    // Whatever mode the file holds becomes 3, so an odd mode doesn't cost the operator the other
    // printer settings. The reserved numbers stay as read and go back into the file on saving.
    static void Repair(gamedata::PrinterSettings& block) { block.mode = gamedata::PrinterSettings::kMode; }
};

template <>
struct Layout<gamedata::IoCalibration> {
    static constexpr std::string_view kName = "io";
    static void Fields(auto& io, auto& block) { io(block.maximum, block.minimum); }
};

template <>
struct Layout<SwitchCounters> {
    static constexpr std::string_view kName = "switch_cnt";
    static void Fields(auto& io, auto& block) { io(block.presses); }
};

template <>
struct Layout<BookkeepingBlock> {
    static constexpr std::string_view kName = "book";
    // Four bytes for the flag, 16 for each of 371 days, 8 for each of 31 slots and 36 for the
    // totals make 6224 bytes.
    static void Fields(auto& io, auto& block) {
        io(block.enabled);
        io.Padding(3);
        for (auto& day : block.days) {
            io(day.hasDate, day.operated);
            io.Padding(2);
            io(day.dayNumber, day.weekday, day.coins);
        }
        SlotFields(io, block.weekdays);
        SlotFields(io, block.hours);
        auto& totals = block.totals;
        io(totals.activeTime, totals.playTime, totals.longestPlayTime, totals.shortestPlayTime, totals.newPlays,
           totals.continuedPlays, totals.virtualCoinPrints, totals.creditPrints, totals.freeFirstPlays);
    }
    static void SlotFields(auto& io, auto& slots) {
        for (auto& slot : slots) {
            io(slot.active);
            io.Padding(3);
            io(slot.coins);
        }
    }
    /// Counts of coins are never negative, and a day that has a date lies as many days before the newest as its place
    /// says, where one far ahead would be taken for a clock set back, which clears every count.
    static bool Check(const BookkeepingBlock& block) {
        const auto hasCoins = [](const auto& entry) { return entry.coins >= 0; };
        const DayHistoryEntry& newest = block.days.front();
        const auto isSoundDay = [&](const DayHistoryEntry& day) {
            // The place comes from the entry's address, so the lambda must take the entry by
            // reference; a copy would give a meaningless age.
            const auto age = &day - block.days.data();
            // With a newest day of 20000, entry 3 must be 19997. An entry without a date skips
            // that test, but a dated one is refused when the newest has no date.
            return hasCoins(day) &&
                   (day.weekday == DayHistoryEntry::kNoWeekday ||
                    (day.weekday >= 0 && day.weekday < gamedata::kDaysPerWeek)) &&
                   (!day.hasDate || (newest.hasDate && std::int64_t{day.dayNumber} == newest.dayNumber - age));
        };
        return std::ranges::all_of(block.days, isSoundDay) && std::ranges::all_of(block.weekdays, hasCoins) &&
               std::ranges::all_of(block.hours, hasCoins);
    }
};

template <>
struct Layout<VirtualCoinSettings> {
    static constexpr std::string_view kName = "vcoin";
    static constexpr std::size_t kSize = 140;
    /// Without the prices of prints and the generator.
    static constexpr std::size_t kEarlierSize = 116;

    // The two prices lie inside each pattern, not at the block's end, so the earlier layout has to
    // leave them out pattern by pattern. Prices left out keep what the block already held. Encode
    // doesn't pass the flag and so writes the 140-byte layout.
    static void Fields(auto& io, auto& block, bool earlierLayout = false) {
        for (auto& pattern : block.patterns) {
            io(pattern.basicRate, pattern.referenceToCredit, pattern.premiumStart, pattern.serviceValue,
               pattern.serviceLimit, pattern.serviceTimeStart, pattern.serviceTimeEnd);
            if (!earlierLayout)
                io(pattern.cardPrintPrice, pattern.generatorPrice);
        }
        io(block.choices);
    }
    static bool Check(const VirtualCoinSettings& block) {
        return std::ranges::all_of(block.patterns, &VirtualCoinPattern::IsInRange) &&
               std::ranges::all_of(block.choices, [](std::uint32_t choice) {
                   return Within<std::uint32_t>(choice, VirtualCoinSettings::kPatternCount - 1);
               });
    }
};

// Runs the block's Fields on a writer. Loading runs the same Fields on a reader, so a change of
// order or width there alters both directions at once and no longer fits files already stored.
template <class Block>
std::vector<std::uint8_t> Encode(const Block& block) {
    gamedata::BlockWriter writer;
    Layout<Block>::Fields(writer, block);
    return writer.Bytes();
}

}  // namespace

namespace gamedata {

template <class Block>
bool SaveCabinetBlock(const Block& block) {
    return SaveCabinetRecord(Layout<Block>::kName, Encode(block));
}

// The block is encoded during the call, so later changes to it need another call. Unlike
// SaveCabinetBlock, this reports no result.
template <class Block>
void QueueCabinetBlock(const Block& block) {
    QueueCabinetRecord(Layout<Block>::kName, Encode(block));
}

/// Takes what was read when every value is in its range; otherwise the block keeps what it held.
template <class Block>
bool TakeChecked(Block& block, const Block& read) {
    if constexpr (requires { Layout<Block>::Check(read); }) {
        if (!Layout<Block>::Check(read)) {
            // Setting the record aside comes first because the message quotes the text it returns.
            // The message promises defaults, so the caller must have put them in the block before
            // loading.
            const std::string where = SetCabinetRecordAside(Layout<Block>::kName);
            zel_log_warning("LoadCabinetRecord",
                            "rb_%s.xml holds a value out of its range; its settings take their "
                            "defaults; %s",
                            std::string(Layout<Block>::kName).c_str(), where.c_str());
            return false;
        }
    }
    // The copy comes after the check, so a refused record can't leave the block half changed.
    // Repair then works on the block itself.
    block = read;
    if constexpr (requires { Layout<Block>::Repair(block); })
        Layout<Block>::Repair(block);
    return true;
}

template <class Block>
bool LoadCabinetBlock(Block& block) {
    // Encoding the current block serves to measure it: a layout takes the same size whatever the
    // values, so the buffer holds just what the reader will take.
    std::vector<std::uint8_t> bytes(Encode(block).size());
    if (!LoadCabinetRecord(Layout<Block>::kName, bytes))
        return false;
    // Starting from the block keeps members that its layout doesn't store, such as activeTimeStart
    // and playStart of the bookkeeping.
    Block read = block;
    BlockReader reader(bytes);
    Layout<Block>::Fields(reader, read);
    return TakeChecked(block, read);
}

}  // namespace gamedata

// Stands in for LoadCabinetBlock, which expects a single size, because this record may have either
// of two. False leaves the block unchanged.
bool LoadVirtualCoinSettings(VirtualCoinSettings& block) {
    using Stored = Layout<VirtualCoinSettings>;
    std::array<std::uint8_t, Stored::kSize> bytes{};
    // The size returned tells which layout to read, and 0 means that nothing was loaded. At 116
    // the last 24 bytes of the buffer go unread.
    const std::size_t size = LoadCabinetRecord(Stored::kName, bytes, {Stored::kSize, Stored::kEarlierSize});
    if (size == 0)
        return false;
    // Starts from the reset values, not from the block as LoadCabinetBlock does, so a record of
    // the earlier layout gets the reset prices for prints and the generator.
    VirtualCoinSettings read;
    ResetVirtualCoinSettings(read);
    gamedata::BlockReader reader(bytes);
    Stored::Fields(reader, read, size == Stored::kEarlierSize);
    return gamedata::TakeChecked(block, read);
}

// The templates are defined here and not in a header, so other files can link only to the
// combinations listed below. A new block needs its Layout above and a line for each call that is
// used.
template bool gamedata::SaveCabinetBlock(const gamedata::MonitorSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::MonitorSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::CameraSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::CameraSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::ShopCloseSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::ShopCloseSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::ContinueSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::ContinueSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::ClockSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::ClockSettings&);
template bool gamedata::SaveCabinetBlock(const CTaxRateSettings&);
template bool gamedata::LoadCabinetBlock(CTaxRateSettings&);
template bool gamedata::SaveCabinetBlock(const SoundSettings&);
template bool gamedata::LoadCabinetBlock(SoundSettings&);
template bool gamedata::SaveCabinetBlock(const NetworkSettings&);
template bool gamedata::LoadCabinetBlock(NetworkSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::EcoSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::EcoSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::PrinterSettings&);
template bool gamedata::LoadCabinetBlock(gamedata::PrinterSettings&);
template bool gamedata::SaveCabinetBlock(const gamedata::IoCalibration&);
template void gamedata::QueueCabinetBlock(const gamedata::IoCalibration&);
template bool gamedata::LoadCabinetBlock(gamedata::IoCalibration&);
template bool gamedata::SaveCabinetBlock(const SwitchCounters&);
template void gamedata::QueueCabinetBlock(const SwitchCounters&);
template bool gamedata::LoadCabinetBlock(SwitchCounters&);
template bool gamedata::SaveCabinetBlock(const BookkeepingBlock&);
template void gamedata::QueueCabinetBlock(const BookkeepingBlock&);
template bool gamedata::LoadCabinetBlock(BookkeepingBlock&);
// No LoadCabinetBlock is listed for this block, as LoadVirtualCoinSettings reads it in either
// size.
template bool gamedata::SaveCabinetBlock(const VirtualCoinSettings&);
template void gamedata::QueueCabinetBlock(const VirtualCoinSettings&);
