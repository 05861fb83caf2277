#include "gamedata/catalog/aka_name_game_data.h"

#include "gamedata/node_reader.h"
#include "host/zel/log.h"
#include "platform/files.h"

namespace {

constexpr const char* kPartsPath = "data/others/akaname_parts.xml";
constexpr const char* kLogCategory = "CAkaNameGameData::UpdateFromXmlFile";

}  // namespace

void CAkaNameGameData::Reset() {
    m_words.clear();
    UpdateFromXmlFile();
}

bool CAkaNameGameData::UpdateFromXmlFile() {
    zel_log_misc(kLogCategory, "reading %s...", kPartsPath);
    if (!FileExists(kPartsPath)) {
        zel_log_warning("property", "cannot open '%s'", kPartsPath);
        return false;
    }
    const auto tree = CZelProperty::Load(kPartsPath);
    if (!tree)
        return false;
    for (platform::PropertyNode node : tree.All("/akaname_parts/part")) {
        int id = 0;
        if (!node.Read("id@", id))
            continue;
        m_defaults[id] = node.Get<std::uint8_t>("default") != 0;
        const std::string& word = m_words[id] = gamedata::ReadRegionText(node, "word");
        zel_log_misc(kLogCategory, "load %d=%s", id, word.c_str());
    }
    zel_log_misc(kLogCategory, "loaded.");
    return true;
}

const std::string& CAkaNameGameData::GetWord(int id) const {
    static const std::string kNoWord;
    const auto found = m_words.find(id);
    return found == m_words.end() ? kNoWord : found->second;
}

bool CAkaNameGameData::IsDefaultPart(int id) const {
    const auto found = m_defaults.find(id);
    return found != m_defaults.end() && found->second;
}
