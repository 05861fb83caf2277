#include "qzio/api/card_reader.h"

#include "qzio/hal.h"

namespace qzio::api {
namespace {

// A cycle stops the board's reader, lets it rest, starts it, lets it look, and then asks.
constexpr std::uint32_t kPollsBeforeStart = 4;
constexpr std::uint32_t kPollsBeforeAsking = 8;

}  // namespace

std::shared_ptr<CardReader> CardReader::Create(hal::ICardReader* device) {
    auto object = std::make_shared<CardReader>();
    if (device)
        Subscribe(device->GetCommandCallback(), object, &CardReader::OnCommand);
    return object;
}

void CardReader::StartRead() {
    Request(true);
}

void CardReader::StopRead() {
    Request(false);
}

bool CardReader::IsCardDetected() const {
    const std::scoped_lock lock(m_mutex);
    return m_readingActive;
}

CardId CardReader::GetCardId() const {
    const std::scoped_lock lock(m_mutex);
    return m_lastCard;
}

void CardReader::Request(bool read) {
    const std::scoped_lock lock(m_mutex);
    m_readRequested = read;
    m_polls = 0;
    m_lastCard = {};
}

void CardReader::OnCommand(CardReaderCommand& board) {
    const std::scoped_lock lock(m_mutex);
    if (m_readRequested != m_readingActive) {
        m_readingActive = m_readRequested;
        m_polls = 0;
    }
    if (m_polls == 0) {
        board.StopRead();
        m_readerStarted = false;
    }
    if (m_readingActive)
        ++m_polls;
    if (m_polls > kPollsBeforeStart && !m_readerStarted) {
        board.StartRead();
        m_readerStarted = true;
    }
    if (m_polls > kPollsBeforeAsking) {
        if (const CardId card = board.GetCardId(); card.IsCard())
            m_lastCard = card;
        if (!board.IsCardDetected())
            m_polls = 0;
    }
}

std::shared_ptr<NumPad> NumPad::Create(hal::INumPad* device) {
    auto object = std::make_shared<NumPad>();
    if (device)
        Subscribe(device->GetInputCallback(), object, &NumPad::OnInput);
    return object;
}

void NumPad::Update() {
    const std::scoped_lock lock(m_mutex);
    for (std::size_t i = 0; i < m_keys.size(); ++i)
        m_keys[i].Update(m_latest.key[i]);
}

void NumPad::OnInput(const NumPadRecord& input) {
    const std::scoped_lock lock(m_mutex);
    m_latest = input;
}

}  // namespace qzio::api
