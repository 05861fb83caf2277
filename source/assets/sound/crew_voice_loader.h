#pragma once

#include <compare>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/worker_pool.h"
#include "sound/ctrl_sound.h"

namespace CtrlSdNameSpace2::CtrlSound {

/// A set of voices, named by the navigator that it belongs to.
struct CrewVoiceKey {
    int crewId = 0;
    int costume = 0;

    auto operator<=>(const CrewVoiceKey&) const = default;
};

inline constexpr CrewVoiceKey kDefaultCrewVoice{113, 0};

/// Which navigators have voices of their own, and where.
class CrewVoiceTable {
public:
    /// Reads "/data/others/crew_voice.xml".
    CrewVoiceTable();

    /// The default navigator's for a crew and costume without a set.
    CrewVoiceKey Resolve(CrewVoiceKey key) const { return m_folders.contains(key) ? key : kDefaultCrewVoice; }
    std::string GetPath(CrewVoiceKey key, const std::string& category) const;

private:
    std::map<CrewVoiceKey, std::string> m_folders;
};

/// Loads a navigator's voices, one file and one bank for each category. A bank keeps its volume when its voices
/// are exchanged. For the main thread.
class CrewVoiceLoader {
public:
    /// The category's name for each bank.
    using Categories = std::map<int, std::string>;

    explicit CrewVoiceLoader(Categories categories);
    virtual ~CrewVoiceLoader() = default;

    /// Starts reading every category in the background, for a Load of the same set that follows.
    void ReadAhead(int crewId, int costume);
    /// Every category, at once, from what was read ahead for it when there is that.
    void Load(int crewId, int costume);
    /// One category, at once; the current set stays what it is. Gives the set that serves this navigator, or nothing
    /// when that is not the current one and the bank is no category's.
    std::optional<CrewVoiceKey> LoadCategory(int crewId, int costume, int bank);
    /// Starts reading every category in the background, in place of any load that has not been applied.
    bool LoadAsync(int crewId, int costume);
    /// Waits for the background load and puts it into the banks; false when there is none.
    bool ApplyLoaded();

    /// The set that was last loaded whole.
    CrewVoiceKey GetCurrent() const { return m_current; }

    void MuteBanks() { SetVolumeOfBanks(0); }
    void UnmuteBanks() { SetVolumeOfBanks(kFullVolume); }

private:
    struct VoiceResource;

    const CrewVoiceTable& Table();
    std::shared_ptr<VoiceResource> StartReading(CrewVoiceKey key, platform::BackgroundJob& job);
    /// From `read` when it holds the bank's file.
    void LoadIntoBank(CrewVoiceKey key, int bank, VoiceResource* read = nullptr);
    void SetVolumeOfBanks(int volume);

    const Categories m_categories;
    std::optional<CrewVoiceTable> m_table;  ///< Read at first use, when the data is sure to be mounted.
    CrewVoiceKey m_current;
    std::map<int, CrewVoiceKey> m_setInBank;
    platform::BackgroundJob m_job;
    std::shared_ptr<VoiceResource> m_pending;
    platform::BackgroundJob m_readAheadJob;
    std::shared_ptr<VoiceResource> m_readAhead;
};

}  // namespace CtrlSdNameSpace2::CtrlSound
