/*
 * Starts the game as a program: it reads the command line, opens the display, boots the platform,
 * loads the game's library and runs it. Failures in Play are thrown, and main turns them into one
 * line on stderr and an exit code. The guards in Play undo their work when it returns, so the
 * display is closed and the state folder unlocked before main looks at the result. A run that
 * emptied another region's state folder is followed by at most one restart of the same executable.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/cabinet/player_controls.h"
#include "host/display/display.h"
#include "host/launcher/boot.h"
#include "host/launcher/rasteriser_threads.h"
#include "host/zel/build_check.h"
#include "host/zel/large_free_hook.h"
#include "host/zel/system.h"

namespace fs = std::filesystem;
using namespace launcher;

namespace {

/// Set in the environment of the second start, so that there is no third.
constexpr const char* kRestartedMark = "QUILLMARROW_RESTARTED";

fs::path DefaultStateFolder(char region) {
    // An empty variable counts as unset. The region is the last folder, so that regions do not
    // share state: HOME=/home/player and region 'k' give /home/player/.local/state/quillmarrow/k.
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (stateHome && *stateHome)
        return fs::path(stateHome) / "quillmarrow" / std::string(1, region);
    if (home && *home)
        return fs::path(home) / ".local/state/quillmarrow" / std::string(1, region);
    throw BootError("there is no home folder for the game's state; name one with --state");
}

/// The library stays loaded until the process ends.
EntryPoints LoadGame() {
    void* library = dlopen((Options::ProgramFolder() / "libquillmarrow.so").c_str(), RTLD_LAZY);
    const auto find = [&](const char* name) {
        // After a failed dlopen, dlsym is not called, so that dlerror still tells why the library
        // did not load.
        void* symbol = library ? dlsym(library, name) : nullptr;
        if (!symbol)
            throw BootError(std::string("cannot load the game: ") + dlerror());
        return symbol;
    };
    return {reinterpret_cast<decltype(&dll_entry_init)>(find("dll_entry_init")),
            reinterpret_cast<decltype(&dll_entry_main)>(find("dll_entry_main"))};
}

/// The first signal ends the game as closing its window does; a second one ends the process.
void QuitOnSignals() {
    struct sigaction action {};
    action.sa_handler = [](int) { zel::RequestQuit(); };
    // SA_RESETHAND works for each signal by itself: after one SIGINT the next SIGINT has its
    // default action, while a first SIGTERM still reaches the handler.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaction(signal, &action, nullptr);
}

RunResult Play(Options options) {
    if (options.state.empty())
        options.state = DefaultStateFolder(options.region);
    ChooseRasteriserThreads();
    const OpenDisplay desktop(display::Backend::Desktop);
    if (!options.cabinet)
        options.cabinet = display::IsSoftwareRenderer() ? display::Cabinet::Qxr : display::Cabinet::Wlk;
    const Boot boot(options);
    const EntryPoints game = LoadGame();
    const cabinet::PlayerControls controls;
    std::printf("%s\nA game takes two coins. Settings and logs are in %s\n", cabinet::GetKeyHelp().c_str(),
                options.state.c_str());
    // Into a pipe or a file stdout is fully buffered, and the text would otherwise wait there
    // while the game runs.
    std::fflush(stdout);

    const RunResult result = boot.Run(game);
    if (!result.initialised && !result.destinationRebuilt)
        throw BootError("the game could not start; see " + (options.state / kLogFileName).string());
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    zel::LimitHeapArenas();
    CLI::App app("Quillmarrow, an arcade rhythm game.", "quillmarrow");
    Options options;
    if (const auto exitCode = ParseCommandLine(app, options, argc, argv))
        return *exitCode;

    QuitOnSignals();
    try {
        const RunResult result = Play(options);
        // A request to quit wins over the restart, so a player who closes the game while the
        // folder is rebuilt does not see it come back.
        if (!result.destinationRebuilt || zel::IsQuitRequested())
            return result.exitCode;
        // The mark has to be set before execv, which hands on the environment. execv returns only
        // when it fails, and then, as on a second start, the message below asks the player to do
        // it.
        if (!std::getenv(kRestartedMark) && setenv(kRestartedMark, "1", 1) == 0)
            execv("/proc/self/exe", argv);
        throw BootError("the state folder was prepared for this region; start the game again");
    } catch (const std::runtime_error& error) {
        std::fprintf(stderr, "quillmarrow: %s\n", error.what());
        return kExitFailure;
    }
}
