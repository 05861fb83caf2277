/*
 * Turns two plain-text word lists into the two files of a name filter. PlanWordLists adds one job
 * for each source that exists. Each job has ReadRows cut its source into rows of converted words,
 * joins the words into records, and lets WithHeader put a tag and a checksum in front.
 */
#include "tools/content/names/word_lists.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "host/zel/hash.h"
#include "tools/content/frame/text.h"

namespace content {
namespace {

constexpr const char* kTabooSource = "names/taboo.txt";
constexpr const char* kWhitelistSource = "names/whitelist.txt";

/// In the order of the file's lists.
constexpr std::array<std::string_view, 6> kRules = {"is", "holds", "is-rude", "holds-rude", "begins", "ends"};

struct Row {
    Location where;
    std::vector<std::string> words;
};

/// The lines that hold words, without their comments.
std::vector<Row> ReadRows(Job& job, const std::string& source) {
    std::vector<Row> rows;
    int number = 0;
    for (const std::string& line : Split(job.Read(source), '\n')) {
        // The number also goes up for blank and comment lines, so an error names the line as an
        // editor counts it.
        Row row = {{source, ++number}, Words(line.substr(0, line.find('#')))};
        for (std::string& word : row.words) {
            // The taboo file separates its words by commas, so a comma inside one would split it
            // in two.
            if (word.find(',') != word.npos)
                throw SourceError(row.where, "a word cannot hold a comma");
            word = ToCodePage932(word, row.where);
        }
        if (!row.words.empty())
            rows.push_back(std::move(row));
    }
    return rows;
}

// The CRC covers the body alone, not the tag or the newline after it, and goes out as four raw
// bytes, highest first: 0x12345678 becomes 12 34 56 78.
std::string WithHeader(std::string header, const std::string& body) {
    const std::uint32_t crc = zel_crc32(0, zel::AsBytes(body));
    for (const int shift : {24, 16, 8, 0})
        header += static_cast<char>(crc >> shift);
    return header + '\n' + body;
}

void BuildTaboo(Job& job) {
    std::array<std::vector<std::string>, kRules.size()> lists;
    for (const Row& row : ReadRows(job, kTabooSource)) {
        const auto rule = std::ranges::find(kRules, row.words.front());
        if (rule == kRules.end())
            throw SourceError(row.where, "a line begins with is, holds, is-rude, holds-rude, begins or ends");
        // The position in kRules picks the list, so rows with the same rule add up wherever they
        // stand.
        auto& list = lists[rule - kRules.begin()];
        list.insert(list.end(), row.words.begin() + 1, row.words.end());
    }

    std::string counts;
    std::string lines;
    for (std::size_t rule = 0; rule < lists.size(); ++rule) {
        // An empty list would leave no comma of its own for the newline below to replace.
        if (lists[rule].empty())
            throw SourceError({kTabooSource}, "the rule \"" + std::string(kRules[rule]) + "\" needs a word");
        counts += std::to_string(lists[rule].size()) + ',';
        for (const std::string& word : lists[rule])
            lines += "0," + word + ',';
        // The last comma becomes the line's end: "0,a,0,b," turns into "0,a,0,b" and a newline.
        lines.back() = '\n';
    }
    counts.back() = '\n';
    job.Write("/data/others/taboo", WithHeader("TAB", counts + lines));
}

void BuildWhitelist(Job& job) {
    std::string lines;
    for (const Row& row : ReadRows(job, kWhitelistSource)) {
        for (const std::string& name : row.words)
            lines += "0," + name + '\n';
    }
    job.Write("/data/others/whitelist", WithHeader("WHI", lines));
}

}  // namespace

void PlanWordLists(Plan& plan) {
    if (plan.GetSources().Exists(kTabooSource))
        plan.Add({.name = kTabooSource, .run = BuildTaboo});
    if (plan.GetSources().Exists(kWhitelistSource))
        plan.Add({.name = kWhitelistSource, .run = BuildWhitelist});
}

}  // namespace content
