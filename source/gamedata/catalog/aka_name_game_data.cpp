/*
 * Builds the table of title words by part id from an XML file, laying the Korean words over it
 * when the text language is Korean. Reading is kept apart from publishing: ReadPartsFile fills a
 * separate PartsFile on whichever thread calls it, and UpdateFromXmlFile moves the result into the
 * members. ReadFileAhead may start the reading on the background pool; the next update then waits
 * for that job instead of parsing the file itself.
 */
#include "gamedata/catalog/aka_name_game_data.h"

#include <utility>

#include "gamedata/node_reader.h"
#include "gamedata/text/localized_text.h"
#include "host/zel/log.h"
#include "platform/files.h"

namespace {

constexpr const char* kPartsPath = "data/others/akaname_parts.xml";
/// The words in Korean, by the same ids: code page 932 cannot hold them.
constexpr const char* kKoreanPartsPath = "data/others/akaname_parts.ko.xml";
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

/// Puts the Korean word, ready to draw with its own font, in place of each word that the Korean table has.
void ReadKoreanWords(AkaNameWordTable& words) {
    if (CurrentTextLanguage() != TextLanguage::Korean || !FileExists(kKoreanPartsPath))
        return;
    const auto tree = CZelProperty::Load(kKoreanPartsPath);
    for (platform::PropertyNode node : tree.All("/akaname_parts/part")) {
        int id = 0;
        std::string korean;
        // An id that the main file lacks is skipped, so the Korean table can replace words but not
        // add parts.
        if (node.Read("id@", id) && node.Read("word", korean) && !korean.empty() && words.contains(id))
            words[id] = DecorateText(korean, TextLanguage::Korean);
    }
}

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
    ReadKoreanWords(file.words);
    zel_log_misc(kLogCategory, "loaded.");
    // Set only here, so a missing or unparsed file returns false with empty tables.
    file.read = true;
    return file;
}

}  // namespace

bool CAkaNameGameData::UpdateFromXmlFile() {
    PartsFile file;
    if (m_ahead) {
        // The wait must come before the move: until the job ends, it is still writing to this same
        // PartsFile.
        m_aheadJob->Wait();
        file = std::move(*m_ahead);
        m_ahead.reset();
        m_aheadJob.reset();
    } else {
        file = ReadPartsFile();
    }
    // Merged by id, so a failed reading changes nothing here.
    for (const auto& [id, isDefault] : file.defaults)
        m_defaults[id] = isDefault;
    for (auto& [id, word] : file.words)
        m_words[id] = std::move(word);
    return file.read;
}

void CAkaNameGameData::ReadFileAhead() {
    // A reading that nobody has taken yet is kept, and a second call starts no second job.
    if (m_ahead)
        return;
    auto ahead = std::make_shared<PartsFile>();
    m_ahead = ahead;
    // The job captures its own shared pointer, so the result outlives this object if need be.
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
