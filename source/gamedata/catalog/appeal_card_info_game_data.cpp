/*
 * Loads the appeal cards from the XML file and lays two layers over them: first the corrections
 * that the service sent, then the adjustment rule. RebuildServiceIndex combines the layers
 * whenever a reply or a new rule arrives, and indexes only the cards that end up different from
 * the file's. FindCard asks that index under the mutex and otherwise falls back to the file's
 * card.
 */
#include "gamedata/catalog/appeal_card_info_game_data.h"

#include <utility>

#include "gamedata/node_reader.h"
#include "gamedata/text/translations.h"
#include "platform/files.h"
#include "platform/text/characters.h"

namespace {

constexpr std::string_view kAppealCardPath = "/data/others/appeal_card.xml";
constexpr std::uint32_t kAllCardGenres = 7;
constexpr std::string_view kMessageNodes[AppealCardInfo::kMessageCount] = {
    "message_a", "message_b", "message_c", "message_d", "message_e", "message_f", "message_g", "message_h",
};

// Repeats until a pass leaves the length unchanged. "[br:[br:0]0]" has 12 bytes; the first pass
// leaves "[br:0]", the second leaves nothing, and a third confirms it.
std::string RemoveLineBreakTags(std::string text) {
    // Closing up may form another tag.
    for (std::size_t before = 0; before != text.size();) {
        before = text.size();
        text = StrReplaceSjis(text, "[br:0]", "");
    }
    return text;
}

/// The numbers that the file and the service name alike.
void ReadNumbers(AppealCardInfo& card, platform::PropertyNode info) {
    info.Read("rarity", card.rarity);
    info.Read("generator_no", card.generatorNo);
    info.Read("sort_no", card.sortNo);
    info.Read("genre", card.genre);
    info.Read("limited", card.limited);
    // The present value is the fallback, so a service node without the field leaves the flag as it
    // was.
    card.isDefault = info.Get<std::uint8_t>("is_default", card.isDefault) != 0;
}

}  // namespace

void AppealCardInfo::ReadFromCardNode(platform::PropertyNode card) {
    id = static_cast<std::uint16_t>(card.Get<std::uint32_t>("id@"));
    platform::PropertyNode info = card.Find("info");
    texture = gamedata::ReadStoredText(info, "texture");
    title = RemoveLineBreakTags(gamedata::ReadStoredText(info, "title"));
    illustrator = RemoveLineBreakTags(gamedata::ReadStoredText(info, "illustrator"));
    for (int index = 0; index < kMessageCount; ++index)
        messages[index] = gamedata::ReadStoredText(info, kMessageNodes[index]);
    info.Read("distribution_date", distributionDate);
    ReadNumbers(*this, info);
}

void AppealCardInfo::ReadFromServiceNode(platform::PropertyNode info) {
    // The texture's name becomes part of a path.
    if (std::string name; gamedata::OverrideWithServiceText(info, "texture", name) && platform::IsSafeFileName(name))
        texture = std::move(name);
    gamedata::OverrideWithServiceText(info, "title", title);
    gamedata::OverrideWithServiceText(info, "illustrator", illustrator);
    for (int index = 0; index < kMessageCount; ++index)
        gamedata::OverrideWithServiceText(info, kMessageNodes[index], messages[index]);
    // The service calls this field "date" where the file says "distribution_date", which is why
    // ReadNumbers leaves it to its callers.
    info.Read("date", distributionDate);
    ReadNumbers(*this, info);
}

bool AppealCardInfo::HasGenre(std::uint32_t mask) const {
    // A mask of 8 or more is refused whole: 9 fails even for genre 1, although they share a bit. A
    // mask of 0 matches no card either.
    return mask <= kAllCardGenres && (genre & mask) != 0;
}

std::string_view AppealCardInfo::GetShownMessage(std::size_t index) const {
    return index < messages.size() ? gamedata::TranslateText(messages[index]) : std::string_view{};
}

void CAppealCardInfoGameData::Clear() {
    m_defaultList.clear();
    m_defaultIndex.clear();
}

bool CAppealCardInfoGameData::LoadDefaultList() {
    Clear();
    const auto tree = CZelProperty::Load(kAppealCardPath);
    platform::PropertyNode root = tree.Find("appeal_card_data");
    for (platform::PropertyNode node : root.All("card")) {
        AppealCardInfo card;
        card.ReadFromCardNode(node);
        // Only a new id claims the next position; a repeated id overwrites the earlier card where
        // it stands. Ids 5, 7, 5 give two cards, with the third node's data at position 0.
        const auto [place, isNew] = m_defaultIndex.try_emplace(card.id, m_defaultList.size());
        if (isNew)
            m_defaultList.emplace_back();
        m_defaultList[place->second] = std::move(card);
    }
    // A file that has the root node but no cards still counts as loaded.
    return static_cast<bool>(root);
}

bool CAppealCardInfoGameData::UpdateFromService(platform::PropertyNode reply) {
    // Each reply starts from nothing, so a card that it leaves out goes back to the file's values.
    m_sentCards.clear();
    for (platform::PropertyNode info : reply.All("appealcard/info")) {
        const int id = info.Get<std::uint16_t>("appeal_id");
        // The correction begins with a copy of the file's card, which supplies what the node
        // lacks. A second node for the same id is laid over the first one's result. Unknown ids
        // and id 0 are passed over.
        if (const AppealCardInfo* known = FindDefaultCard(id); known && id != 0)
            m_sentCards.try_emplace(id, *known).first->second.ReadFromServiceNode(info);
    }
    RebuildServiceIndex();
    return true;
}

void CAppealCardInfoGameData::SetAdjustment(std::function<void(AppealCardInfo&)> adjust) {
    m_adjust = std::move(adjust);
    // An empty function removes the rule, since the rebuild tests it before calling.
    RebuildServiceIndex();
}

void CAppealCardInfoGameData::RebuildServiceIndex() {
    // Held for the whole rebuild, so that FindCard never sees a half-filled index. The rule runs
    // under this lock too and must not call FindCard, because the mutex is not recursive.
    const std::scoped_lock lock(m_serviceMutex);
    m_serviceIndex.clear();
    for (const AppealCardInfo& original : m_defaultList) {
        const auto sent = m_sentCards.find(original.id);
        AppealCardInfo card = sent == m_sentCards.end() ? original : sent->second;
        if (m_adjust)
            m_adjust(card);
        if (card != original)
            m_serviceIndex[card.id] = KeepServiceCard(card);
    }
}

const AppealCardInfo* CAppealCardInfoGameData::FindCard(int id) const {
    const std::scoped_lock lock(m_serviceMutex);
    const auto found = m_serviceIndex.find(id);
    return found != m_serviceIndex.end() ? found->second : FindDefaultCard(id);
}

const AppealCardInfo* CAppealCardInfoGameData::FindDefaultCard(int id) const {
    const auto found = m_defaultIndex.find(id);
    return found == m_defaultIndex.end() ? nullptr : &m_defaultList[found->second];
}

// Returns the stored copy if an equal one exists, so repeated replies do not make the list grow.
// Nothing is erased from the multimap, and inserting into it moves no element, so pointers handed
// out earlier keep reading the same card.
const AppealCardInfo* CAppealCardInfoGameData::KeepServiceCard(const AppealCardInfo& card) {
    for (auto [known, end] = m_serviceList.equal_range(card.id); known != end; ++known) {
        if (known->second == card)
            return &known->second;
    }
    return &m_serviceList.emplace(card.id, card)->second;
}
