#include <utility>

#include "chart/reader/row_scanner.h"
#include "chart/reader/sections.h"

namespace NYLTYPES {
namespace {

/// From this version a laser's place is written as 0.0 to 1.0, before it as 0 to 127.
constexpr int32_t kFloatLaserVersion = 12;
constexpr float kLaserUnit = 0.007874016f;

// How many fields a version 10 laser row may have, counting the position as three.
constexpr int kFieldsUpToReserved = 9;
constexpr int kFieldsUpToParameter = 11;
constexpr int kFieldsUpToTickStep = 12;

// Old editors wrote these for "no effect", and for the song's own effected track.
constexpr int32_t kNoEffect = -1;
constexpr int32_t kNoEffectAsByte = 255;
constexpr int32_t kOwnTrackAsByte = 254;
constexpr int32_t kOwnTrackEffect = 14;

/// 0 to 127 has no middle, so both values next to it stand for the middle.
float LaserValueOf(int32_t raw) {
    return raw == 63 || raw == 64 ? 0.5f : static_cast<float>(raw) * kLaserUnit;
}

bool ReadLaserPoint(std::string_view row, const Section& section, LaserPoint& point) {
    RowScanner scanner(row);
    scanner.Position(point.pos);
    if (section.dialect == Dialect::Version10 && section.chart.formatVersion >= kFloatLaserVersion) {
        scanner.Columns(point.value);
    } else {
        int32_t raw = 0;
        scanner.Columns(raw);
        point.value = LaserValueOf(raw);
    }
    scanner.Columns(point.pointKind, point.shape, point.effect);

    if (section.dialect < Dialect::Version6)
        point.rangeKey = 1;
    else
        scanner.Columns(point.rangeKey);
    if (section.dialect < Dialect::Version10)
        return static_cast<bool>(scanner);

    const int fields = scanner.Columns(point.reserved, point.flag, point.parameter, point.tickStep).Count();
    return fields == kFieldsUpToReserved || fields == kFieldsUpToParameter || fields == kFieldsUpToTickStep;
}

void ReadLasers(const Section& section) {
    for (const std::string_view row : section.rows) {
        LaserPoint point;
        if (ReadLaserPoint(row, section, point))
            section.chart.tracks[section.track].lasers.push_back(std::move(point));
    }
}

int32_t NormalEffectOf(const ButtonInfo& note) {
    if (note.effect == kNoEffect || note.effect == kNoEffectAsByte)
        return 0;
    return note.effect == kOwnTrackAsByte && note.length != 0 ? kOwnTrackEffect : note.effect;
}

void ReadButtons(const Section& section) {
    for (const std::string_view row : section.rows) {
        ButtonInfo note;
        RowScanner scanner(row);
        if (!scanner.Position(note.pos).Columns(note.length, note.effect))
            continue;
        if (section.dialect >= Dialect::Version6)
            note.effect = NormalEffectOf(note);
        if (section.dialect >= Dialect::Version10)
            scanner.Columns(note.tickStep);
        section.chart.tracks[section.track].buttons.push_back(std::move(note));
    }
}

}  // namespace

void ReadTrack(const Section& section) {
    if (GetTrackKind(section.track) == TrackKind::Laser)
        ReadLasers(section);
    else
        ReadButtons(section);
}

void ReadAutoTab(const Section& section) {
    ReadButtons(section);
}

}  // namespace NYLTYPES
