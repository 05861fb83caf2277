#pragma once

#include <array>
#include <memory>
#include <mutex>

#include "qzio/api/held_count.h"
#include "qzio/hal_fwd.h"
#include "qzio/outputs.h"

namespace qzio::api {

/// The game's side of the card reader. While a read is requested it cycles the board's reader until a card answers.
class CardReader final : public CardReaderCommand {
public:
    static std::shared_ptr<CardReader> Create(hal::ICardReader* device);

    void StartRead() override;
    void StopRead() override;
    /// Whether a read request is in force.
    bool IsCardDetected() const override;
    /// The last card; it stays until the next StartRead or StopRead.
    CardId GetCardId() const override;

private:
    void Request(bool read);
    void OnCommand(CardReaderCommand& board);

    mutable std::mutex m_mutex;
    bool m_readRequested = false;
    bool m_readingActive = false;
    bool m_readerStarted = false;
    std::uint32_t m_polls = 0;
    CardId m_lastCard;
};

/// The reader's ten-key pad.
class NumPad final : public IUpdatable {
public:
    static std::shared_ptr<NumPad> Create(hal::INumPad* device);

    void Update() override;

    /// A key that does not exist is never held.
    HeldCount GetKey(int key) const { return key >= 0 && key < kTenKeyCount ? m_keys[key] : HeldCount(); }

private:
    void OnInput(const NumPadRecord& input);

    std::mutex m_mutex;
    NumPadRecord m_latest;
    std::array<HeldCount, kTenKeyCount> m_keys;
};

}  // namespace qzio::api
