/*
 * Brings a navigator's voice files into sound banks, after the table has turned crew and costume
 * into a set that exists. Load and LoadCategory fill banks before they return; ReadAhead has a
 * worker prepare the files for Load, and LoadAsync does so for ApplyLoaded, each pair with its own
 * job and resource. m_setInBank records which set a bank was last given and m_current the set last
 * loaded whole, so the two can differ after LoadCategory.
 */
#include "assets/sound/crew_voice_loader.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/property.h"
#include "platform/text/format.h"
#include "sound/banks/sound_file.h"

namespace CtrlSdNameSpace2::CtrlSound {
namespace {

using QZSoundLib2017::VoicePtr;

constexpr std::string_view kTablePath = "/data/others/crew_voice.xml";
constexpr const char* kDefaultFolder = "vo001_pelko";

// Holds the old first voice across the exchange, so that its volume can still be read. A bank that
// was empty before leaves the new voices at their own volume.
template <typename Exchange>
void KeepingVolume(int bank, Exchange exchange) {
    const VoicePtr first = GetSound(bank, 0);
    exchange();
    if (!first)
        return;
    for (const VoicePtr& voice : GetSoundBank(bank))
        voice->SetVolume(first->GetVolume());
}

}  // namespace

// The default set goes in first, so Resolve's fallback is there even without any rows. As emplace
// keeps an existing entry, neither a row for 113, 0 nor a repeated key replaces the earlier
// folder.
CrewVoiceTable::CrewVoiceTable() : m_folders{{kDefaultCrewVoice, kDefaultFolder}} {
    const auto tree = CZelProperty::Load(kTablePath);
    for (platform::PropertyNode node : tree.All("crew_voice/voice"))
        m_folders.emplace(CrewVoiceKey{node.Get("crew@"), node.Get("costume@")}, node.GetText("folder@"));
}

std::string CrewVoiceTable::GetPath(CrewVoiceKey key, const std::string& category) const {
    const std::string& folder = m_folders.at(Resolve(key));
    // The folder vo001_pelko gives the prefix vo001; a name without an underscore is used whole.
    const std::string prefix = folder.substr(0, folder.find('_'));
    return FormatString("/data/sound/voice/%s/%s_%s.s3p", folder.c_str(), prefix.c_str(), category.c_str());
}

/// The job's own until it is done.
struct CrewVoiceLoader::VoiceResource {
    struct File {
        int bank;
        std::string path;
        std::vector<VoicePtr> voices;
    };

    void RunLoadJob() {
        for (File& file : files)
            file.voices = Sound::LoadSoundFile(file.path).voices;
    }

    File* Find(int bank) {
        const auto file = std::ranges::find(files, bank, &File::bank);
        return file != files.end() ? &*file : nullptr;
    }

    CrewVoiceKey key;
    std::vector<File> files;
};

CrewVoiceLoader::CrewVoiceLoader(Categories categories) : m_categories(std::move(categories)) {}

const CrewVoiceTable& CrewVoiceLoader::Table() {
    return m_table ? *m_table : m_table.emplace();
}

std::shared_ptr<CrewVoiceLoader::VoiceResource> CrewVoiceLoader::StartReading(CrewVoiceKey key,
                                                                              platform::BackgroundJob& job) {
    auto resource = std::make_shared<VoiceResource>();
    resource->key = key;
    for (const auto& [bank, name] : m_categories)
        resource->files.push_back({bank, Table().GetPath(key, name)});
    // The job shares the resource, so a newer read can take its place while the worker still fills
    // it.
    job = GetBackgroundWorkerPool().Post([resource] { resource->RunLoadJob(); });
    return resource;
}

void CrewVoiceLoader::LoadIntoBank(CrewVoiceKey key, int bank, VoiceResource* read) {
    const std::string path = Table().GetPath(key, m_categories.at(bank));
    VoiceResource::File* file = read ? read->Find(bank) : nullptr;
    KeepingVolume(bank, [&] {
        if (file)
            FillBank(bank, path, Sound::kLoadPlain, std::move(file->voices));
        else
            LoadBank(bank, path);
    });
    m_setInBank[bank] = key;
}

void CrewVoiceLoader::ReadAhead(int crewId, int costume) {
    m_readAhead = StartReading(Table().Resolve({crewId, costume}), m_readAheadJob);
}

void CrewVoiceLoader::Load(int crewId, int costume) {
    const CrewVoiceKey key = Table().Resolve({crewId, costume});
    std::shared_ptr<VoiceResource> read;
    if (m_readAheadJob) {
        // Waits even when the set turns out to be another one, in which case the files read ahead
        // are dropped.
        std::exchange(m_readAheadJob, nullptr)->Wait();
        read = std::exchange(m_readAhead, nullptr);
        if (read->key != key)
            read.reset();
    }
    for (const auto& [bank, name] : m_categories) {
        // With A current and B put into one bank by LoadCategory, loading A again refills that
        // bank alone.
        if (key != m_current || key != m_setInBank[bank])
            LoadIntoBank(key, bank, read.get());
    }
    m_current = key;
}

std::optional<CrewVoiceKey> CrewVoiceLoader::LoadCategory(int crewId, int costume, int bank) {
    const CrewVoiceKey key = Table().Resolve({crewId, costume});
    // Checked first because LoadIntoBank looks the bank up with at(), which throws for one without
    // a category.
    if (!m_categories.contains(bank))
        return key == m_current ? std::optional(key) : std::nullopt;
    if (key != m_setInBank[bank])
        LoadIntoBank(key, bank);
    return key;
}

bool CrewVoiceLoader::LoadAsync(int crewId, int costume) {
    m_pending = StartReading(Table().Resolve({crewId, costume}), m_job);
    return true;
}

bool CrewVoiceLoader::ApplyLoaded() {
    if (!m_job)
        return false;
    std::exchange(m_job, nullptr)->Wait();
    const std::shared_ptr<VoiceResource> loaded = std::exchange(m_pending, nullptr);
    m_current = loaded->key;
    for (VoiceResource::File& file : loaded->files) {
        // A bank passed over keeps its m_setInBank entry, so if that names another set, a later
        // Load of this one still fills it.
        if (!IsBankCreated(file.bank))
            continue;
        KeepingVolume(file.bank, [&] {
            StopBank(file.bank);
            GetSoundBank(file.bank) = std::move(file.voices);
        });
        m_setInBank[file.bank] = m_current;
    }
    return true;
}

void CrewVoiceLoader::SetVolumeOfBanks(int volume) {
    for (const auto& [bank, name] : m_categories)
        SetBankVolume(bank, volume);
}

}  // namespace CtrlSdNameSpace2::CtrlSound
