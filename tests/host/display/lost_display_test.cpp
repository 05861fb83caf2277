#include "host/display/desktop/lost_display.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "host/display/output.h"
#include "host/display/window.h"

namespace display {
namespace {

constexpr auto kLossWait = std::chrono::seconds(20);
constexpr auto kStartWait = std::chrono::seconds(10);
constexpr int kNoWindowStatus = 2;
/// Where `exit` runs, and with it the static destructors, the process tells it by this status.
constexpr int kExitRanStatus = 3;
/// What the process ends with itself, some time after a request to quit.
constexpr int kQuitStatus = 4;
constexpr auto kQuitWait = std::chrono::seconds(2);
/// What the process writes to its parent as it ends by the way that saves what waits.
constexpr char kSavedMark = 's';

int g_toParent = -1;

/// A display server of its own, named by the number that it writes once it listens; none where there is no server.
struct DisplayServer {
    pid_t pid = -1;
    std::string name;

    DisplayServer() {
        int pipe[2];
        if (::pipe(pipe) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            close(pipe[0]);
            const std::string fd = std::to_string(pipe[1]);
            [[maybe_unused]] FILE* const quiet = freopen("/dev/null", "w", stderr);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24", nullptr);
            _exit(127);
        }
        close(pipe[1]);
        char number[16] = {};
        if (read(pipe[0], number, sizeof(number) - 1) > 0)
            name = ":" + std::to_string(std::atoi(number));
        close(pipe[0]);
    }
    ~DisplayServer() { Stop(); }

    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

/// A compositor of its own on a display server of its own (its headless kind offers no seat, without which SDL cannot
/// start its video), listening at a socket of its own; none where either will not start.
struct Compositor {
    DisplayServer display;
    pid_t pid = -1;
    std::string runtime;
    std::string socket = "wayland-lost-" + std::to_string(getpid());

    Compositor() {
        char folder[] = "/tmp/lost-compositor-XXXXXX";
        if (display.name.empty() || !mkdtemp(folder))
            return;
        runtime = folder;
        pid = fork();
        if (pid == 0) {
            [[maybe_unused]] FILE* const quiet = freopen("/dev/null", "w", stderr);
            setenv("DISPLAY", display.name.c_str(), 1);
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
            const std::string socketOption = "--socket=" + socket;
            execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", socketOption.c_str(), "--width=320",
                   "--height=240", nullptr);
            _exit(127);
        }
        const auto deadline = std::chrono::steady_clock::now() + kStartWait;
        while (!IsListening() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ~Compositor() {
        Stop();
        if (!runtime.empty())
            std::filesystem::remove_all(runtime);
    }

    bool IsListening() const { return pid > 0 && std::filesystem::exists(runtime + "/" + socket); }

    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
            pid = -1;
        }
    }
};

/// A window is opened on the server that `useServer` names, `stopServer` ends it, and the process that had the
/// window ends with the status of a lost display, without running `exit`, whose static destructors free what the other
/// threads still use.
void ExpectTheLossToEndTheProcess(const std::function<void()>& useServer, const std::function<void()>& stopServer) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(ready[0]);
        std::atexit([] { _exit(kExitRanStatus); });
        g_toParent = ready[1];
        std::at_quick_exit([] { [[maybe_unused]] const auto written = write(g_toParent, &kSavedMark, 1); });
        useServer();
        std::string error;
        const auto output = CreateDesktopOutput(error);
        const bool opened =
            output && output->OpenWindow({.screen = Screen::Main, .title = "lost", .width = 64, .height = 64});
        const char answer = opened ? 'y' : 'n';
        [[maybe_unused]] const auto written = write(ready[1], &answer, 1);
        if (!opened)
            _exit(kNoWindowStatus);
        // The event thread meets the loss as it pumps.
        for (;;)
            std::this_thread::sleep_for(kLossWait);
    }
    close(ready[1]);
    char answer = 0;
    ASSERT_EQ(read(ready[0], &answer, 1), 1);
    if (answer != 'y') {
        close(ready[0]);
        waitpid(child, nullptr, 0);
        FAIL() << "no window opened on the display";
    }
    stopServer();

    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kLossWait;
    while (waitpid(child, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!WIFEXITED(status) && !WIFSIGNALED(status)) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        FAIL() << "the process went on without its display";
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kLostDisplayStatus);
    char mark = 0;
    EXPECT_EQ(read(ready[0], &mark, 1), 1);
    EXPECT_EQ(mark, kSavedMark);
    close(ready[0]);
}

/// A window is opened on the server that `useServer` names and the process is asked to quit: with the server still
/// there, that is no loss, and the process goes on until it ends itself.
void ExpectAQuitToBeNoLoss(const std::function<void()>& useServer) {
    const pid_t child = fork();
    if (child == 0) {
        useServer();
        std::string error;
        const auto output = CreateDesktopOutput(error);
        if (!output || !output->OpenWindow({.screen = Screen::Main, .title = "quit", .width = 64, .height = 64}))
            _exit(kNoWindowStatus);
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        std::this_thread::sleep_for(kQuitWait);
        _exit(kQuitStatus);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), kQuitStatus);
}

TEST(LostDisplay, EndsTheProcessWithItsStatusWhenTheServerGoesAway) {
    DisplayServer server;
    ASSERT_FALSE(server.name.empty()) << "Xvfb did not start";
    const auto useServer = [&] { setenv("DISPLAY", server.name.c_str(), 1); };
    ExpectAQuitToBeNoLoss(useServer);
    ExpectTheLossToEndTheProcess(useServer, [&] { server.Stop(); });
}

// SDL tells the loss of a compositor only as a request to quit, which would have ended the game as if asked to, with
// nothing in the log; a request to quit while the compositor stays is still one.
TEST(LostDisplay, EndsTheProcessWithItsStatusWhenTheCompositorGoesAway) {
    Compositor compositor;
    ASSERT_TRUE(compositor.IsListening()) << "weston did not start";
    const auto useCompositor = [&] {
        unsetenv("DISPLAY");
        setenv("XDG_RUNTIME_DIR", compositor.runtime.c_str(), 1);
        setenv("WAYLAND_DISPLAY", compositor.socket.c_str(), 1);
    };
    ExpectAQuitToBeNoLoss(useCompositor);
    ExpectTheLossToEndTheProcess(useCompositor, [&] { compositor.Stop(); });
}

TEST(LostDisplay, LogsOnlyTheFirstLoss) {
    EXPECT_TRUE(NoteLostDisplay());
    EXPECT_FALSE(NoteLostDisplay());
}

}  // namespace
}  // namespace display
