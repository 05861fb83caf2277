#include "generator/waveinfo/wave_info.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "gamedata/mix/version_names.h"
#include "host/zel/log.h"
#include "host/zel/property.h"
#include "platform/property.h"

namespace ZudorizidiRuzurazo {
namespace {

using AutoDj::PhraseRecord;
using AutoDj::TempoList;
using AutoDj::TempoRecord;
using AutoDj::TrackGenerator::SourceMusic;

constexpr std::string_view kWaveInfoFolder = "/data/sound/automa/waves/";
constexpr std::string_view kPhrasesNode = "phrases/";
constexpr std::string_view kTemposNode = "tempos/";
constexpr std::string_view kDummyPhraseSet = "phrases/dummy";
constexpr std::string_view kTempoPrefix = "original_";
/// What makes a search's path more than a name: levels, an index among namesakes and an attribute.
constexpr std::string_view kPathMarks = "/#@";
constexpr std::int32_t kDifficultyCount = 5;
/// A "notediff" of a phrase set keeps its low six bits; bit 5 serves no difficulty.
constexpr std::int32_t kDifficultyBits = 0x3F;

constexpr float kDefaultBeatsPerMeasure = 4.0f;
constexpr float kFirstMeasure = 1.0f;
constexpr float kDefaultPhraseStart = 1.0f;
/// A phrase longer than this many beats is a broken record, not music.
constexpr float kMaxPhraseBeats = 16384.0f;
/// A chord progression covers the whole beats of a phrase.
constexpr float kWholeBeatSlack = 0.000001f;
/// What a table may read: each phrase counts one, and one more for each of its beats, for every music and difficulty
/// that reads it. The data tree's tables read some 170,000; musics that share a set and phrases of many beats
/// would otherwise make a short file take gigabytes and minutes.
constexpr std::int64_t kMostPhraseReads = std::int64_t{1} << 20;
/// What a table may look through on the way: each tempo list and phrase set counts its node and its children, for
/// every music and difficulty that reads it, and the search of a path that is more than a name counts the whole
/// section. The data tree's tables look through some 19,400; musics that share nodes of many children would otherwise
/// make a file take hours.
constexpr std::int64_t kMostNodesLookedAt = std::int64_t{1} << 20;

/// What is left to read or look through of a limit.
struct ReadBudget {
    std::int64_t left;
    bool spent = false;

    explicit ReadBudget(std::int64_t most) : left(most) {}

    bool Take(std::int64_t count) {
        spent = spent || count > left;
        left -= spent ? 0 : count;
        return !spent;
    }
};

/// The file's value of "limited" to the class that the rules read.
constexpr std::array<std::int32_t, 5> kLimitedClasses = {1, 0, 1, 3, 2};

std::int32_t MapLimited(std::int32_t value) {
    return value >= 0 && value < static_cast<std::int32_t>(kLimitedClasses.size())
               ? kLimitedClasses[static_cast<std::size_t>(value)]
               : 0;
}

/// Up to the first NUL, as through the buffer of the platform's reader.
std::string ReadText(platform::PropertyNode node, std::string_view path, std::string_view fallback) {
    std::string text;
    if (!node.Read(path, text))
        return std::string(fallback);
    return text.substr(0, text.find('\0'));
}

std::string LinkOf(platform::PropertyNode node, std::string_view path) {
    std::string link = ReadText(node, path, "-");
    return link == "-" ? std::string() : link;
}

TempoList DefaultTempo(float bpm) {
    return {bpm, {TempoRecord{kFirstMeasure, bpm, 4, 4}}};
}

bool IsUsableTempo(const TempoRecord& record) {
    return std::isfinite(record.measure) && std::isfinite(record.bpm) && record.bpm > 0.0f && record.numerator > 0 &&
           record.denominator > 0;
}

/// Null when the record is too broken to place, or when the budget cannot hold it.
std::optional<PhraseRecord> ReadPhrase(platform::PropertyNode node, const TempoList& tempos, ReadBudget& budget) {
    if (!budget.Take(1))
        return std::nullopt;
    PhraseRecord phrase;
    phrase.name = ReadText(node, "/meta/name", "");
    phrase.wave = AutoDj::ParseWaveNumber(ReadText(node, "/meta/wave", "0"));
    const float startMeasure = node.Get<float>("/meta/start", kDefaultPhraseStart);
    const float lengthMeasures = node.Get<float>("/meta/length", 0.0f);
    phrase.preMargin = node.Get<float>("/meta/preMargin", 0.0f);
    phrase.postMargin = node.Get<float>("/meta/postMargin", 0.0f);
    phrase.linkPrevious = LinkOf(node, "/link/previous");
    phrase.linkNext = LinkOf(node, "/link/next");
    phrase.attributes = static_cast<std::uint16_t>(node.Get<std::uint32_t>("/attributes/value", 0));
    phrase.attributes2 = static_cast<std::uint8_t>(node.Get<std::uint32_t>("/attributes2/value", 0) & 0x1F);
    phrase.transpose = node.Get<std::int32_t>("/chord/transpose", 0);
    phrase.partType = ReadText(node, "/part/type", "-");
    phrase.partIndex = node.Get<std::int32_t>("/part/index", 0);

    phrase.start = AutoDj::MeasureToBeats(tempos.records, startMeasure);
    phrase.length = AutoDj::MeasureToBeats(tempos.records, startMeasure + lengthMeasures) - phrase.start;
    if (!std::isfinite(phrase.start) || !std::isfinite(phrase.length) || phrase.length < 0.0f ||
        phrase.length > kMaxPhraseBeats || !std::isfinite(phrase.preMargin) || !std::isfinite(phrase.postMargin))
        return std::nullopt;

    std::string bass = ReadText(node, "/chord/bass", "-");
    if (bass.empty())
        bass = "-";
    std::string overlay = ReadText(node, "/chord/overlay", "");
    if (overlay.empty() || overlay == "?")
        overlay = bass;
    const auto beats = static_cast<std::int32_t>(phrase.length + kWholeBeatSlack);
    if (!budget.Take(beats))
        return std::nullopt;
    phrase.beatChords = AutoDj::BuildBeatChords(bass, overlay, beats);
    return phrase;
}

const TempoList& TempoFor(const std::map<std::int32_t, TempoList>& byDifficulty, std::int32_t difficulty) {
    const auto found = byDifficulty.find(difficulty);
    return found != byDifficulty.end() ? found->second : byDifficulty.begin()->second;
}

SourceMusic ReadSourceMusic(platform::PropertyNode node, const TempoList& tempos, ReadBudget& budget) {
    SourceMusic music;
    music.name = std::string(node.GetName());
    for (const platform::PropertyNode phraseNode : node.All("phrase")) {
        music.bpm = tempos.bpm;
        music.tempos = tempos.records;
        if (budget.spent)
            break;
        if (std::optional<PhraseRecord> phrase = ReadPhrase(phraseNode, tempos, budget))
            music.phrases.insert_or_assign(phrase->name, std::move(*phrase));
    }
    return music;
}

/// The node and its children: what reading a tempo list or a phrase set looks through.
std::int64_t CountLookedAt(platform::PropertyNode node) {
    return 1 + std::ssize(zel::Children(node.Raw()));
}

/// The children of a node by name, each name's in the file's order.
class ChildIndex {
public:
    explicit ChildIndex(platform::PropertyNode node) : m_node(node) {
        const std::vector<ZelNode*> children = zel::Children(node.Raw());
        m_count = std::ssize(children);
        for (ZelNode* child : children)
            m_children[zel_property_node_name(child)].emplace_back(child);
    }

    explicit operator bool() const { return static_cast<bool>(m_node); }

    /// What `All` of the node gives: a name is looked up at once, any other path searched for through the whole
    /// node, which the budget is charged for. Nothing once the budget is spent.
    std::vector<platform::PropertyNode> All(const std::string& path, ReadBudget& looked) const {
        if (path.empty() || path.find_first_of(kPathMarks) != std::string::npos)
            return looked.Take(m_count) ? m_node.All(path) : std::vector<platform::PropertyNode>();
        const auto found = m_children.find(path);
        return found != m_children.end() ? found->second : std::vector<platform::PropertyNode>();
    }

private:
    platform::PropertyNode m_node;
    std::int64_t m_count = 0;
    std::unordered_map<std::string_view, std::vector<platform::PropertyNode>> m_children;
};

/// The parts of a file that every music looks into, found once: searched again for each music, a file of many
/// musics and many tempos or phrase sets took hours.
struct Sections {
    platform::PropertyNode dummy;
    ChildIndex tempos;
    ChildIndex phraseSets;

    explicit Sections(platform::PropertyNode root)
        : dummy(root.Find(kDummyPhraseSet)), tempos(root.Find(kTemposNode)), phraseSets(root.Find(kPhrasesNode)) {}
};

/// What a music may still read, and look through on the way.
struct MusicBudgets {
    ReadBudget phrases{kMostPhraseReads};
    ReadBudget looked{kMostNodesLookedAt};

    bool Spent() const { return phrases.spent || looked.spent; }
};

WaveInfo ReadMusic(const Sections& sections, platform::PropertyNode music, MusicBudgets& budgets, bool& complete) {
    WaveInfo info;
    const platform::PropertyNode meta = music.Find("meta");
    info.musicId = meta.Get<std::int32_t>("music_id", 0);
    info.bpm = meta.Get<float>("bpm", 0.0f);
    info.path = ReadText(meta, "path", "");
    info.key = ReadText(meta, "key", "");
    info.name = ReadText(music, "name", "");
    info.limited = MapLimited(meta.Get<std::int32_t>("limited", 0));

    // Each set is looked through once for every difficulty that reads it.
    const auto readSet = [&](platform::PropertyNode set, const TempoList& tempos) {
        return budgets.looked.Take(CountLookedAt(set)) ? ReadSourceMusic(set, tempos, budgets.phrases) : SourceMusic{};
    };
    const auto useDummy = [&] {
        complete = false;
        if (sections.dummy)
            info.sources[0] = readSet(sections.dummy, DefaultTempo(info.bpm));
    };

    const std::vector<platform::PropertyNode> sets =
        info.name.empty() ? std::vector<platform::PropertyNode>() : sections.phraseSets.All(info.name, budgets.looked);
    if (!sections.tempos) {
        if (!sets.empty())
            info.sources[0] = readSet(sets.front(), DefaultTempo(info.bpm));
        else
            useDummy();
        return info;
    }

    std::map<std::int32_t, TempoList> byDifficulty;
    for (const platform::PropertyNode original :
         sections.tempos.All(std::string(kTempoPrefix) + info.path, budgets.looked)) {
        if (!budgets.looked.Take(CountLookedAt(original)))
            break;
        byDifficulty[original.Get<std::int32_t>("notediff", 0)] = ReadTempoRecords(original, info.bpm);
    }
    if (byDifficulty.empty())
        byDifficulty[0] = DefaultTempo(info.bpm);

    for (const platform::PropertyNode set : sets) {
        const std::int32_t served = set.Get<std::int32_t>("notediff", 0) & kDifficultyBits;
        for (std::int32_t difficulty = 0; difficulty < kDifficultyCount; ++difficulty)
            if (served & (1 << difficulty))
                info.sources[difficulty] = readSet(set, TempoFor(byDifficulty, difficulty));
    }
    if (info.sources.empty())
        useDummy();
    return info;
}

}  // namespace

std::string GetWaveInfoPath(std::uint32_t version) {
    return std::string(kWaveInfoFolder) + "wave_info_" + GetWaveInfoVersionName(version) + ".xml";
}

TempoList ReadTempoRecords(platform::PropertyNode node, float bpm) {
    TempoList list{bpm, {}};
    for (const platform::PropertyNode tempo : node.All("tempo")) {
        const TempoRecord record{tempo.Get<float>("measure_timing", 0.0f), tempo.Get<float>("bpm", 0.0f),
                                 tempo.Get<std::int32_t>("num", 0), tempo.Get<std::int32_t>("denominator", 0)};
        // A tempo, numerator or denominator of 0 would later be divided by.
        if (IsUsableTempo(record))
            list.records.push_back(record);
    }
    return list;
}

SourceMusic ReadSourceMusic(platform::PropertyNode node, const TempoList& tempos) {
    ReadBudget budget(kMostPhraseReads);
    return ReadSourceMusic(node, tempos, budget);
}

bool LoadWaveInfoTableFromText(WaveInfoTable& table, std::string_view xml) {
    const CZelProperty tree = CZelProperty::Parse(xml);
    const platform::PropertyNode root = tree.Find("wave_info");
    if (!root)
        return false;
    bool complete = true;
    MusicBudgets budgets;
    const Sections sections(root);
    for (const platform::PropertyNode music : root.All("mdb/music")) {
        if (budgets.Spent())
            break;
        WaveInfo info = ReadMusic(sections, music, budgets, complete);
        const std::int32_t id = info.musicId;
        // Music numbers start at 1; an id that is not one reads as 0.
        if (id <= 0) {
            zel_log_warning("generator", "The wave info's music \"%s\" has no usable number; it is left out.",
                            info.name.c_str());
            continue;
        }
        // Its tempo is divided by wherever its beats are placed in time.
        if (!std::isfinite(info.bpm) || info.bpm <= 0.0f) {
            zel_log_warning("generator", "The wave info's music %d has no usable tempo; it is left out.", id);
            continue;
        }
        table.insert_or_assign(id, std::move(info));
    }
    if (budgets.phrases.spent)
        zel_log_warning("generator",
                        "The wave info asks for more than %lld phrases and beats of chords; the phrases and musics "
                        "past them are left out.",
                        static_cast<long long>(kMostPhraseReads));
    if (budgets.looked.spent)
        zel_log_warning("generator",
                        "The wave info asks to look through more than %lld tempo lists, phrase sets and their "
                        "children; the musics past them are left out.",
                        static_cast<long long>(kMostNodesLookedAt));
    complete = complete && !budgets.Spent();
    return complete;
}

bool LoadWaveInfoTable(WaveInfoTable& table, std::uint32_t version) {
    const std::optional<std::string> xml = zel::ReadDocument(GetWaveInfoPath(version));
    return xml && LoadWaveInfoTableFromText(table, *xml);
}

WaveInfo FindWaveInfo(const WaveInfoTable& table, std::int32_t musicId) {
    const auto found = table.find(musicId);
    return found != table.end() ? found->second : WaveInfo{};
}

}  // namespace ZudorizidiRuzurazo
