#include "qzio/card/card_unit.h"

#include "platform/text/format.h"
#include "qzio/api/card_reader.h"
#include "qzio/card/card_codec.h"
#include "qzio/hub/device_hub.h"

namespace {

/// Asked for anew each time: the hub replaces it when a board is attached.
qzio::api::CardReader& GetReader() {
    return IO::GetDeviceHub().GetCardReader();
}

}  // namespace

void CCardUnitDevice::StartRead(bool restart) {
    ClearCard();
    if (!m_enabled)
        return;
    StartReader();
    m_restart = restart;
}

void CCardUnitDevice::StopRead() {
    ClearCard();
    GetReader().StopRead();
}

void CCardUnitDevice::ClearCard() {
    m_kind = qzio::CardKind::None;
    m_id.clear();
    m_number.clear();
}

void CCardUnitDevice::Update() {
    if (!GetReader().IsCardDetected())
        return;
    const qzio::CardId card = GetReader().GetCardId();
    if (!card.IsCard())
        return;
    Take(card);
    GetReader().StopRead();
    if (m_restart)
        StartReader();
}

void CCardUnitDevice::Take(const qzio::CardId& card) {
    const auto& id = card.id;
    m_kind = card.kind;
    m_id = FormatString("%02X%02X%02X%02X%02X%02X%02X%02X", id[0], id[1], id[2], id[3], id[4], id[5], id[6], id[7]);

    CardCodecRecord record{card.kind == qzio::CardKind::Felica ? qzio::CardCodecType::Felica
                                                               : qzio::CardCodecType::Iso15693};
    if (CardCodec_HexToId(record.id, m_id) == qzio::CardCodecResult::Ok &&
        CardCodec_ConvertCard(&record) == qzio::CardCodecResult::Ok)
        m_number = record.number;
    else
        ClearCard();
}

void CCardUnitDevice::StartReader() {
    GetReader().StartRead();
    m_readStart = zel::Now();
}
