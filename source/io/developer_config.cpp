/*
 * Keeps the developer settings in one record, which is filled from a keyword file at a test
 * location and then changed by keypad commands. Loading resets the record before parsing, and each
 * line goes through a table that pairs a keyword with its reader. The aging mode set here also
 * switches the hub's aging simulation, whose countdowns AgingInput adjusts.
 */
#include "io/developer_config.h"

#include <cstdio>
#include <string>
#include <utility>

#include "gamedata/rules/cabinet_queries.h"
#include "host/ulm/credit.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "io/input.h"
#include "platform/diagnostics/debug_dump.h"
#include "platform/diagnostics/debug_dump_upload.h"
#include "platform/math/random.h"
#include "platform/text/strings.h"
#include "qzio/hub/device_hub.h"

namespace {

io::DeveloperConfig g_config;

void ReadDebugFlags(const char* text) {
    // Hexadecimal, so "[DEBUG]10" gives 16. Text that is no number leaves the flags as they were.
    std::sscanf(text, "%x", &g_config.debugFlags);
    g_config.keepDumpCopy = g_config.debugFlags != 0;
    platform::DebugDumpSetKeepCopy(g_config.keepDumpCopy);
}

void ReadAgingMode(const char* text) {
    // Set through SetAgingMode, so the file is bound by the same location rule as the keypad.
    if (int mode = 0; std::sscanf(text, "%d", &mode) == 1)
        SetAgingMode(mode);
}

/// "[KEY_VCI100]", "[Auto]" and "[CREATE STRING TEX]" have no effect, like any other text.
constexpr struct {
    std::string_view word;
    void (*read)(const char* rest);
} kKeywords[] = {
    {"[DEBUG]", ReadDebugFlags},
    {"[DATE]", [](const char* text) { std::sscanf(text, "%d", &g_config.date); }},
    {"[DEBUGAUTOSTART]", ReadAgingMode},
    {"[EXCEPTIONPATH]", [](const char* text) { DebugDumpSetPath(text); }},
    {"[USERID]", [](const char* text) { std::sscanf(text, "%d", &g_config.userId); }},
};

void ParseLine(const std::string& line) {
    if (line.starts_with('#'))
        return;
    // A keyword counts anywhere in the line, and the search goes on after a match, so one line can
    // set several values, in the table's order. The closing bracket keeps "[DEBUG]" from matching
    // "[DEBUGAUTOSTART]".
    for (const auto& [word, read] : kKeywords) {
        if (const std::size_t at = line.find(word); at != std::string::npos)
            read(line.c_str() + at + word.size());
    }
}

}  // namespace

namespace io {

DeveloperConfig& GetDeveloperConfig() {
    return g_config;
}

}  // namespace io

void LoadDeveloperConfig() {
    g_config = {.isDeveloper = GetTestLocationKind() != gamedata::TestLocationKind::None};
    if (const auto text = g_config.isDeveloper ? zel::ReadFile(io::kDeveloperConfigFile) : std::nullopt)
        io::ParseDeveloperConfig(*text);
    else
        g_config.debugFlags = io::DeveloperConfig::kNotRead;
}

namespace io {

void ParseDeveloperConfig(std::string_view text) {
    constexpr std::size_t kMaxLineLength = 1023;
    for (std::string line : SplitString(text, "\n")) {
        std::erase(line, '\r');
        // Longer lines are read in pieces, each as a line of its own: 1500 characters give one of
        // 1023 and one of 477. An empty line gives none.
        for (std::size_t at = 0; at < line.size(); at += kMaxLineLength)
            ParseLine(line.substr(at, kMaxLineLength));
    }
}

}  // namespace io

void SetAgingMode(std::uint32_t mode) {
    // At any other location the mode becomes 0, which also turns the simulation off.
    g_config.agingMode = GetTestLocationKind() == gamedata::TestLocationKind::Second ? mode : 0;
    IO::GetDeviceHub().GetAging().SetEnabled(g_config.agingMode != 0);
}

void UpdateDebugKeys() {
    if (!g_config.isDeveloper || !(g_config.debugFlags & io::DeveloperConfig::kKeypadCommands))
        return;
    if (const int key = IOUtility::GetTriggeredTenKey(/*digitsOnly=*/false); key != IOUtility::kNoTenKey)
        io::HandleDebugKey(key);
}

namespace io {

void HandleDebugKey(int key) {
    constexpr int kUnlockPresses = 3;
    enum Command { kSetMark = 2, kSwitchDisplay = 3, kChooseAgingMode = 6 };

    // The flag is cleared as it is tested, so just one key is taken as the mode. That key then
    // still goes through the unlock count below.
    if (std::exchange(g_config.awaitsAgingMode, false))
        SetAgingMode(key);
    if (g_config.unlockPresses < kUnlockPresses) {
        // Three void keys in a row unlock one command, and any other key before that starts the
        // count again. After void, void, void the fourth key is the command, and it locks the
        // keypad again even if it matches none.
        g_config.unlockPresses = key == static_cast<int>(qzio::kTenKeyVoid) ? g_config.unlockPresses + 1 : 0;
        return;
    }
    g_config.unlockPresses = 0;
    if (key == kSetMark)
        g_config.debugFlags |= DeveloperConfig::kMarkFlag;
    else if (key == kSwitchDisplay)
        g_config.debugFlags ^= DeveloperConfig::kDisplayFlag;
    else if (key == kChooseAgingMode)
        g_config.awaitsAgingMode = true;
}

}  // namespace io

void AgingInput::ScheduleCoin(int frames) {
    constexpr int kPlentyOfCredits = 20;
    IO::AgingSimulation& aging = IO::GetDeviceHub().GetAging();
    // A countdown still running is not replaced, and with 20 credits or more no new one starts.
    if (aging.IsEnabled() && aging.GetServiceCountdown() <= 0 && ulm_credit_get_status().credits < kPlentyOfCredits)
        aging.SetServiceCountdown(RandomRange(0, frames));
}

void AgingInput::SetButtonDelay(int frames, bool randomize) {
    IO::AgingSimulation& aging = IO::GetDeviceHub().GetAging();
    // A delay can only bring the start forward: with 30 frames left, a request for 60 is ignored.
    if (!aging.IsEnabled() || frames > aging.GetStartCountdown())
        return;
    const std::uint32_t mode = g_config.agingMode;
    const int before = aging.GetStartCountdown();
    // Automatic play without random timing takes the exact delay even if the caller asks for a
    // random one. Otherwise the delay is drawn from 1 up to the given frames, and a value below 1
    // leaves the countdown alone.
    if (!randomize || ((mode & io::DeveloperConfig::kAutomaticPlay) && !(mode & io::DeveloperConfig::kRandomTiming)))
        aging.SetStartCountdown(frames);
    else if (frames >= 1)
        aging.SetStartCountdown(GetRandomEngine().Between(1, frames));
    if (aging.GetStartCountdown() != before)
        zel_log_misc("AgingInput", "the next START comes in %d frames, not %d", aging.GetStartCountdown(), before);
}
