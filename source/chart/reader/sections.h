#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "chart/data/nyl_data.h"

// The sections that the readers' tables are made of. A row that does not fit is skipped silently.
namespace NYLTYPES {

class LaneCurves;

/// The readers, from the oldest form of the text to the newest.
enum class Dialect { Legacy, Base, Version6, Version10 };

/// One occurrence of a section, without its header and its "#END".
struct Section {
    NylData& chart;
    LaneCurves& curves;
    Dialect dialect;
    std::span<const std::string_view> rows;
    int track;  ///< of a track's section
};

/// The lines of a text up to its first zero byte, without empty lines and comments.
std::vector<std::string_view> SplitLines(std::string_view text);

/// Clears `chart` and fills it from the sections that a dialect knows.
void ReadSections(NylData& chart, std::span<const std::string_view> lines, Dialect dialect);

// header_sections.cpp
void ReadFormatVersion(const Section& section);
void ReadBeatResolution(const Section& section);
void ReadBeatInfo(const Section& section);
void ReadBpmInfo(const Section& section);
void ReadTiltModes(const Section& section);
void ReadLyrics(const Section& section);
void ReadEndPosition(const Section& section);

// effect_sections.cpp
void ReadTabEffects(const Section& section);
void ReadFxEffects(const Section& section);
void ReadTabParamAssigns(const Section& section);
void ReadReverbParams(const Section& section);

// track_sections.cpp
void ReadTrack(const Section& section);
void ReadAutoTab(const Section& section);

// control_sections.cpp
void ReadSpControls(const Section& section);
void ReadPostEffects(const Section& section);

// script_sections.cpp
void ReadScriptDefinitions(const Section& section);
void ReadScriptedTrack(const Section& section);

}  // namespace NYLTYPES
