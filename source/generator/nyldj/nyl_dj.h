#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "generator/track/track_model.h"
#include "sound/base/interface_class.h"

// The chart generators: they splice the charts of a generated track's sources along its cues and
// write the result as chart text. A generator is used by one thread at a time.
namespace NylDj {

/// Source name to the chart text of each of its wave parts; an empty text stands for a missing part.
using ChartTexts = std::map<std::string, std::vector<std::string>>;
/// Source name to (music id, difficulty); the header prints the second.
using SourceOptions = std::map<std::string, std::pair<uint32_t, uint32_t>>;
using ChartCues = std::vector<AutoDj::TrackGenerator::ChartCue>;
using ChartSections = std::vector<AutoDj::TrackGenerator::ChartSection>;

class INylDj : public QZSoundLib2017::InterfaceClass {
public:
    virtual void Clear() = 0;
    /// With `debug` the text carries its creation date and a comment on every copied row.
    virtual void Generate(const ChartTexts& charts, const ChartCues& cues, const ChartSections& sections,
                          bool debug) = 0;
    virtual void SetSeedAndOptions(uint64_t seed, SourceOptions options) = 0;
    /// Always empty: a chart generator keeps no parameters.
    virtual std::string GetCreateParams() const = 0;
    /// The text of the last Generate; empty before the first.
    virtual std::string GetText() const = 0;
};

enum class NylDjVersion : uint32_t { Ver1 = 1, Ver1_1 = 2 };

/// Empty for a version other than 1 and 2.
std::shared_ptr<INylDj> CreateNylDj(uint32_t version);

}  // namespace NylDj
