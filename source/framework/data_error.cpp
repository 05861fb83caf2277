#include "framework/data_error.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "qzio/hub/hardware.h"

namespace {

struct KindText {
    DataErrorKind kind;
    const char* text;
};

constexpr KindText kTextsAfterDrive[] = {
    {DataErrorKind::Sound, " DATA ERROR (SOUND)"},
    {DataErrorKind::Movie, " DATA ERROR (MOVIE)"},
    {DataErrorKind::Graphic, " DATA ERROR (GRAPHIC)"},
    {DataErrorKind::General, " DATA ERROR"},
};

std::atomic<DataErrorKind> g_kind = DataErrorKind::None;
std::mutex g_textMutex;
std::string g_text;

std::string TextOf(DataErrorKind kind) {
    const auto row = std::ranges::find(kTextsAfterDrive, kind, &KindText::kind);
    if (row == std::end(kTextsAfterDrive))
        return "ERROR";
    return std::string(IO::IsSsdDrive() ? "SSD" : "HDD") + row->text;
}

}  // namespace

void SetDataErrorKind(DataErrorKind kind) {
    g_kind = kind;
}

DataErrorKind GetDataErrorKind() {
    return g_kind;
}

std::string BuildDataErrorText() {
    const std::string text = TextOf(g_kind);
    const std::scoped_lock lock(g_textMutex);
    return g_text = text;
}

std::string GetDataErrorText() {
    const std::scoped_lock lock(g_textMutex);
    return g_text;
}

void RecordDataError(DataErrorKind kind) {
    SetDataErrorKind(kind);
    BuildDataErrorText();
}
