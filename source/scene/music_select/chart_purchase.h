#pragma once

#include <vector>

// Buying a locked chart with blocks: the chart comes with the easier charts of its catalogue entry that are still
// locked, and the price is theirs together.

namespace MusicSelect {

struct PurchaseRow {
    int chart = 0;
    int level = 0;  ///< As the player sees it.
};

struct PurchaseOffer {
    static constexpr int kShownRows = 4;

    /// The charts that are charged, at most four; the total covers them all.
    std::vector<PurchaseRow> rows;
    int total = 0;
};

PurchaseOffer MakePurchaseOffer(int musicId, int chart);
/// Pays the offer's total and unlocks every chart of the entry at or below `chart`. False without an entry or the
/// blocks to pay.
bool BuyChart(int musicId, int chart);

}  // namespace MusicSelect
