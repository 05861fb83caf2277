#include "gamedata/catalog/aka_name_game_data.h"

#include <utility>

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

struct CAkaNameGameData::PartsFile {
    bool read = false;
    std::map<int, bool> defaults;
    AkaNameWordTable words;
};

namespace {

CAkaNameGameData::PartsFile ReadPartsFile() {
    CAkaNameGameData::PartsFile file;
    zel_log_misc(kLogCategory, "reading %s...", kPartsPath);
    if (!FileExists(kPartsPath)) {
        zel_log_warning("property", "cannot open '%s'", kPartsPath);
        return file;
    }
    const auto tree = CZelProperty::Load(kPartsPath);
    if (!tree)
        return file;
    for (platform::PropertyNode node : tree.All("/akaname_parts/part")) {
        int id = 0;
        if (!node.Read("id@", id))
            continue;
        file.defaults[id] = node.Get<std::uint8_t>("default") != 0;
        const std::string& word = file.words[id] = gamedata::ReadRegionText(node, "word");
        zel_log_misc(kLogCategory, "load %d=%s", id, word.c_str());
    }
    zel_log_misc(kLogCategory, "loaded.");
    file.read = true;
    return file;
}

}  // namespace

bool CAkaNameGameData::UpdateFromXmlFile() {
    PartsFile file;
    if (m_ahead) {
        m_aheadJob->Wait();
        file = std::move(*m_ahead);
        m_ahead.reset();
        m_aheadJob.reset();
    } else {
        file = ReadPartsFile();
    }
    for (const auto& [id, isDefault] : file.defaults)
        m_defaults[id] = isDefault;
    for (auto& [id, word] : file.words)
        m_words[id] = std::move(word);
    return file.read;
}

void CAkaNameGameData::ReadFileAhead() {
    if (m_ahead)
        return;
    auto ahead = std::make_shared<PartsFile>();
    m_ahead = ahead;
    m_aheadJob = GetBackgroundWorkerPool().Post([ahead] { *ahead = ReadPartsFile(); });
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
