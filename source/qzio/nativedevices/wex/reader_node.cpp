#include "qzio/nativedevices/wex/reader_node.h"

#include <algorithm>

namespace qzio::native::wex::ndb_krdu {
namespace {

constexpr int kNodeNumber = 1;

}  // namespace

WexNdbKrduNodeImpl::WexNdbKrduNodeImpl(WEX_NODE_MGR& manager) : m_node(wexNdbKrdu_Create(manager, kNodeNumber, 0)) {}

void WexNdbKrduNodeImpl::UpdateInputs() {
    const std::uint8_t lastSequence = m_status.sequence;
    m_node->GetDeviceStatus(m_status);
    if (m_status.sequence == lastSequence)
        return;
    m_cardReader.FireCommand(*this);

    NumPadImpl::Scan scan;
    std::ranges::copy(m_status.keys, scan.begin());
    m_numPad.Report(scan);
}

CardId WexNdbKrduNodeImpl::GetCardId() const {
    if (!IsCardDetected() || m_status.cardType == 0)
        return {};
    return {CardKind{m_status.cardType}, m_status.cardId};
}

}  // namespace qzio::native::wex::ndb_krdu
