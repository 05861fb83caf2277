/*
 * Loads two XML lists into maps keyed by id and hands out copies of single items. Reset empties a
 * list and then loads its standard file; LoadFile goes through LoadList, which is given a root
 * name and a function that reads one node. Stamps get a second pass that lays Korean titles over
 * the loaded ones, so it has to follow the main file. Only stamp lookups also ask an event switch.
 */
#include "gamedata/catalog/custom_items.h"

#include "gamedata/node_reader.h"
#include "gamedata/switches/event_params.h"
#include "gamedata/text/localized_text.h"
#include "platform/files.h"

namespace {

constexpr std::size_t kMaxFieldBytes = 511;
/// The stamps' titles in Korean, by the same ids: code page 932 cannot hold them.
constexpr std::string_view kKoreanStampTitlesPath = "/data/others/chat_stamp.ko.xml";
constexpr std::string_view kStampRoot = "chat_stamp_data";

// The file's id is read as 16 bits, so a key from here always holds a value.
StampKey ReadKey(platform::PropertyNode node) {
    return node.Get<std::uint16_t>("id");
}

ChatStampInfo ReadChatStampNode(platform::PropertyNode node) {
    return {
        .key = ReadKey(node),
        .filename = gamedata::ReadStoredText(node, "filename", kMaxFieldBytes),
        .filename_se = gamedata::ReadStoredText(node, "filename_se", kMaxFieldBytes),
        .se_index = node.Get<std::uint16_t>("se_index"),
        .title = gamedata::ReadRegionText(node, "title", kMaxFieldBytes),
        .illustrator = gamedata::ReadStoredText(node, "illustrator", kMaxFieldBytes),
    };
}

CustomQorvanInfo ReadCustomQorvanNode(platform::PropertyNode node) {
    CustomQorvanInfo info;
    info.key = ReadKey(node);
    // Unlike the other data files, this one is UTF-8.
    info.texture_name = gamedata::ReadServiceText(node, "texture_name", kMaxFieldBytes);
    info.io_type_suffix = gamedata::ReadServiceText(node, "io_type_suffix", kMaxFieldBytes);
    for (platform::PropertyNode related : node.All("related_music/id")) {
        // The empty path reads the id node itself; one that cannot be read is skipped.
        if (int musicId = 0; related.Read("", musicId))
            info.relatedMusicIds.push_back(musicId);
    }
    return info;
}

template <class Info>
bool LoadList(std::map<StampKey, Info>& list, std::string_view path, std::string_view rootName,
              Info (*readNode)(platform::PropertyNode)) {
    const auto tree = CZelProperty::Load(path);
    platform::PropertyNode root = tree.Find(rootName);
    if (!root)
        return false;
    // Cleared only once the root has been found, so a bad file keeps the old list. After Reset
    // that list is already empty.
    list.clear();
    // If two nodes share an id, the later one replaces the earlier.
    for (platform::PropertyNode node : root.All("info"))
        list[ReadKey(node)] = readNode(node);
    return true;
}

template <class Info>
std::optional<Info> CopyOf(const std::map<StampKey, Info>& list, StampKey key) {
    const auto found = list.find(key);
    return found == list.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace

void ChatStampGameData::Reset() {
    Clear();
    LoadFile("/data/others/chat_stamp.xml");
}

bool ChatStampGameData::LoadFile(std::string_view path) {
    if (!LoadList(m_stamps, path, kStampRoot, ReadChatStampNode))
        return false;
    ReadKoreanTitles();
    return true;
}

void ChatStampGameData::ReadKoreanTitles() {
    if (CurrentTextLanguage() != TextLanguage::Korean || !FileExists(kKoreanStampTitlesPath))
        return;
    const auto tree = CZelProperty::Load(kKoreanStampTitlesPath);
    for (platform::PropertyNode node : tree.All(std::string(kStampRoot) + "/info")) {
        // Only stamps that the main file gave are changed; an unknown id or an empty Korean title
        // alters nothing.
        const auto stamp = m_stamps.find(ReadKey(node));
        if (std::string korean; stamp != m_stamps.end() && node.Read("title", korean) && !korean.empty())
            stamp->second.title = DecorateText(korean, TextLanguage::Korean);
    }
}

std::optional<ChatStampInfo> ChatStampGameData::GetStamp(StampKey key) const {
    // Asked at each lookup rather than at load, so the stored list stays complete for GetStamps. A
    // key without a value is asked about as id 0.
    if (gamedata::IsDisabledByEvent(EventSwitchId::STAMP_DISABLE, EventSwitchId::STAMP_IGNORE_DISABLE, key.value_or(0)))
        return std::nullopt;
    return CopyOf(m_stamps, key);
}

void CustomQorvanInfoGameData::Reset() {
    Clear();
    LoadFile("/data/others/custom_qorvan.xml");
}

bool CustomQorvanInfoGameData::LoadFile(std::string_view path) {
    return LoadList(m_frames, path, "custom_qorvan_data", ReadCustomQorvanNode);
}

std::optional<CustomQorvanInfo> CustomQorvanInfoGameData::GetInfo(StampKey key) const {
    return CopyOf(m_frames, key);
}
