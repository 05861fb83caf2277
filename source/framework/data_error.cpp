/*
 * Keeps the latest data error as a kind and a composed text. Setting the kind alone leaves the
 * text as it was until BuildDataErrorText runs. Threads share both, so the kind is atomic and the
 * text has a mutex.
 */
#include "framework/data_error.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "qzio/hub/hardware.h"

namespace {

struct KindText {
    framework::DataErrorKind kind;
    const char* text;
};

// Each text starts with a space because the drive name is put straight before it.
constexpr KindText kTextsAfterDrive[] = {
    {framework::DataErrorKind::Sound, " DATA ERROR (SOUND)"},
    {framework::DataErrorKind::Movie, " DATA ERROR (MOVIE)"},
    {framework::DataErrorKind::Graphic, " DATA ERROR (GRAPHIC)"},
    {framework::DataErrorKind::General, " DATA ERROR"},
};

std::atomic<framework::DataErrorKind> g_kind = framework::DataErrorKind::None;
std::mutex g_textMutex;
std::string g_text;

std::string TextOf(framework::DataErrorKind kind) {
    const auto row = std::ranges::find(kTextsAfterDrive, kind, &KindText::kind);
    // None, or a value without a row, gives this plain word with no drive name.
    if (row == std::end(kTextsAfterDrive))
        return "ERROR";
    return std::string(IO::IsSsdDrive() ? "SSD" : "HDD") + row->text;
}

}  // namespace

namespace framework {

void SetDataErrorKind(DataErrorKind kind) {
    g_kind = kind;
}

DataErrorKind GetDataErrorKind() {
    return g_kind;
}

}  // namespace framework

std::string BuildDataErrorText() {
    // Composed before the lock is taken, so the drive query does not run under it. The returned
    // copy is made while the lock is held.
    const std::string text = TextOf(g_kind);
    const std::scoped_lock lock(g_textMutex);
    return g_text = text;
}

namespace framework {

std::string GetDataErrorText() {
    const std::scoped_lock lock(g_textMutex);
    return g_text;
}

void RecordDataError(DataErrorKind kind) {
    SetDataErrorKind(kind);
    BuildDataErrorText();
}

}  // namespace framework
