#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace platform {
class PropertyNode;
}

namespace gamedata {

// What the requests and logs take from the battles, the track generator and the print queue. Main thread only.

/// A megamix battle as it was played. A member's column is the peer id.
struct MegamixSummary {
    struct Turn {
        struct Column {
            std::uint32_t score = 0;
            std::uint32_t gearLevel = 0;
        };
        std::uint32_t musicId = 0;
        std::uint32_t musicType = 0;
        std::array<Column, 4> columns;
    };

    std::uint32_t megamixId = 0xFFFFFFFF;
    int ownMember = 0;
    std::map<int, int> memberByPlayOrder;
    std::vector<Turn> turns;  ///< Empty after any other play.
};

class IBattleReportSource {
public:
    virtual ~IBattleReportSource() = default;

    virtual int GetMatchType() const = 0;
    /// Whether the player's last music selection led to this stage of an arena battle.
    virtual bool IsSelectedArenaStage(int stageIndex) const = 0;
    virtual MegamixSummary GetMegamixSummary() const = 0;
};

class IGeneratedMusicSource {
public:
    virtual ~IGeneratedMusicSource() = default;

    /// Of the current generated music; 0 without one.
    virtual std::int64_t GetSeed() const = 0;
    /// The music and the difficulty of each of its source charts.
    virtual std::vector<std::pair<int, int>> GetSourceMusics() const = 0;
    /// As shown, 1 to 20; 0 without one.
    virtual int GetLevel() const = 0;
};

class IPrintReportSource {
public:
    virtual ~IPrintReportSource() = default;

    /// The cards of the jobs that are still to be printed or have failed, in slot order.
    virtual std::vector<int> GetUnprintedCardIds() const = 0;
    virtual void WritePrintRequest(platform::PropertyNode request) const = 0;
    /// May throw PropertyNotFoundException.
    virtual void ReadPrintReply(platform::PropertyNode reply) = 0;
    virtual void ReadPrintHistory(platform::PropertyNode reply) = 0;
};

/// Each is null until its owner connects it, and the owner takes it out again before it goes.
struct ReportSources {
    IBattleReportSource* battle = nullptr;
    IGeneratedMusicSource* generatedMusic = nullptr;
    IPrintReportSource* prints = nullptr;
};
ReportSources& GetReportSources();

/// Empty without a print queue.
std::vector<int> GetUnprintedCardIds();

}  // namespace gamedata
