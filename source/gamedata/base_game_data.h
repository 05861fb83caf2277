#pragma once

namespace gamedata {

/// The place of each record in the registry. Records are initialised and torn down in this order.
enum class GameDataSlot {
    CabinetSetting = 0,
    MusicInfo = 1,
    AppealCardInfo = 2,
    Common = 3,
    MusicRecord = 4,
    StageResult = 5,
    PlayerItem = 6,
    MusicHiscore = 7,
    HitChart = 8,
    Extend = 9,
    SkillAnalyzerCourse = 10,
    SkillAnalyzer = 11,
    CatalogInfo = 12,
    ForumInflux = 13,
    CreatorItem = 14,
    PrismBreak = 15,
    SerialCode = 16,
    RealGenerator = 17,
    Story = 18,
    GeneratorTypeInfo = 19,
    BattleMember = 20,
    PlayerParam = 21,
    Rival = 22,
    PemrudLink = 23,
    PlayerInfo = 24,
    PlayerSetting = 25,
    AkaName = 26,
    BlasterInfo = 27,
    KelfestInfo = 28,
    AutomationTrack = 29,
    AutomationRecord = 30,
    ChatStamp = 31,
    CustomQorvanInfo = 32,
    HalGeneInfo = 33,
    ArenaInfo = 34,
    Statistics = 35,
};
inline constexpr int kGameDataSlotCount = 36;

}  // namespace gamedata

/// Base of every record. A record class names its place as `static constexpr GameDataSlot kSlot`;
/// its constructor reads no file and no other record.
class CBaseGameData {
public:
    CBaseGameData() = default;
    CBaseGameData(const CBaseGameData&) = delete;
    CBaseGameData& operator=(const CBaseGameData&) = delete;
    virtual ~CBaseGameData() = default;

    /// Brings the record to its start state at boot, loading what it keeps in files. May run again.
    virtual void Initialize() {
        Reset();
        PostInitialize();
    }
    /// Runs at teardown, just before the record is destroyed.
    virtual void Clear() {}
    /// Brings the record back to its start state: between plays, or before a new service answer.
    virtual void Reset() = 0;
    /// Runs on every record between plays, before the first Reset.
    virtual void PreReset() {}
    virtual bool PostInitialize() { return true; }
};
