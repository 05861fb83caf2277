#pragma once

#include <memory>
#include <string>

class CNylFile;

/// Loads a track into the music bank: with a chart, as all the versions that its effects need. It runs on the
/// worker pool and only reads the chart, which the play may go on using meanwhile.
struct MusicLoadJob {
    std::string musicPath;
    std::shared_ptr<const CNylFile> chart;  ///< Null when the chart failed to load.

    /// True when the bank was loaded.
    bool operator()() const;
};
