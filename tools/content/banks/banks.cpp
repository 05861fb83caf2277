/*
 * Turns the elements of each XML source into sound packs, with one job per source. A bank's text
 * becomes an ordered list of names, each is rendered through Recipes and converted to PCM, and an
 * .s3p or .wpk is written with a .def beside it that numbers the names in pack order. A category
 * goes the same way once per voice folder, with that voice's pitch shift. One Recipes serves a
 * whole job, so a sound named by several banks is rendered once per shift.
 */
#include "tools/content/banks/banks.h"

#include <algorithm>

#include "tools/content/banks/recipes.h"
#include "tools/content/frame/text.h"
#include "tools/content/packs/packs.h"

namespace content {
namespace {

constexpr char kSoundFolder[] = "/data/sound/";
constexpr char kVoiceTable[] = "tables/crew_voice.xml";
constexpr char kDefaultVoiceFolder[] = "vo001_pelko";
constexpr double kMostSounds = 1024;

/// The names in a bank's text, in order. "@12" fills the places before index 12 with the spare sound.
std::vector<std::string> SoundNames(const Element& bank) {
    std::vector<std::string> names;
    for (const std::string& word : Words(bank.text)) {
        if (!word.starts_with('@')) {
            names.push_back(word);
            continue;
        }
        const double index = ParseNumber(word.substr(1), bank.where);
        // The index may equal the count so far, which adds nothing, but may not be lower, since
        // names already placed keep their positions. After three names, "@5" adds two spares and
        // the next name gets index 5.
        if (index < static_cast<double>(names.size()) || index > kMostSounds)
            bank.Fail(word + " comes after " + std::to_string(names.size()) + " sounds");
        while (static_cast<double>(names.size()) < index)
            names.push_back(bank.Get("spare"));
    }
    if (names.empty())
        bank.Fail("a bank needs a sound");
    return names;
}

/// The names that the operator's sound test shows.
std::string WriteNameList(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        std::string name = names[i];
        std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::toupper(c); });
        text += "#define " + name + " " + std::to_string(i) + "\n";
    }
    return text;
}

void WriteBank(Job& job, Recipes& recipes, const Element& bank, const std::string& file, int semitones) {
    bank.Allow({"file spare channels"});
    const std::vector<std::string> names = SoundNames(bank);
    std::vector<Pcm> sounds;
    for (const std::string& name : names)
        sounds.push_back(ToPcm(recipes.Render(name, semitones, bank.where), bank.Number("channels", 2) == 1 ? 1 : 2));

    // A file that begins with "/" is a path in the data, such as a song's own samples beside its track.
    const std::string path = file.starts_with('/') ? file : kSoundFolder + file;
    // An .s3v holds one sound and gets no name list. With more sounds it falls through to the
    // check below and is refused.
    if (file.ends_with(".s3v") && sounds.size() == 1) {
        job.Write(path, WriteS3v(EncodeExactAsf(sounds[0])));
        return;
    }
    if (!file.ends_with(".s3p") && !file.ends_with(".wpk"))
        bank.Fail("a bank's file is an .s3p or a .wpk, or an .s3v of one sound");
    job.Write(path, file.ends_with(".s3p") ? WriteS3p(sounds) : WriteWpk(sounds));
    // The suffix check above guarantees that there is a dot to cut at.
    job.Write(path.substr(0, path.rfind('.')) + ".def", WriteNameList(names));
}

/// By voice folder, how far its navigator's pitch lies from the default navigator's.
std::map<std::string, int> ReadVoices(Job& job) {
    std::map<std::string, int> voices = {{kDefaultVoiceFolder, 0}};
    if (job.Exists(kVoiceTable)) {
        // The first entry for a folder wins, so the default voice stays at 0 even if the table
        // lists it. Without a table it is the only voice.
        for (const Element& voice : ParseXml(job.Read(kVoiceTable), kVoiceTable).children)
            voices.emplace(voice.Get("folder"), static_cast<int>(voice.Number("semitones", 0)));
    }
    return voices;
}

void BuildBanks(Job& job, const std::string& source) {
    job.UsesCode(kPacksCode);
    Recipes recipes(job);
    for (const Element& bank : ParseXml(job.Read(source), source).children) {
        if (bank.tag == "bank") {
            WriteBank(job, recipes, bank, bank.Get("file"), 0);
        } else if (bank.tag == "category") {
            for (const auto& [folder, semitones] : ReadVoices(job)) {
                // Folder "vo001_pelko" and file "a.s3p" give "voice/vo001_pelko/vo001_a.s3p". The
                // stem never begins with "/", so a category's packs land under the sound folder.
                const std::string stem = "voice/" + folder + "/" + Split(folder, '_').front() + "_";
                WriteBank(job, recipes, bank, stem + bank.Get("file"), semitones);
            }
        } else {
            bank.Fail("expected <bank> or <category>");
        }
    }
}

}  // namespace

void PlanBanks(Plan& plan) {
    for (const std::string& source : plan.GetSources().Files("sound/banks", ".xml"))
        plan.Add({.name = source, .run = [source](Job& job) { BuildBanks(job, source); }, .cost = 2});
}

}  // namespace content
