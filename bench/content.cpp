// The builder as the build runs it, on the real sources.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/sandbox.h"

namespace {

namespace fs = std::filesystem;

// Runs the builder that lies beside this program, found through its own executable's link, as a
// separate process. The quotes keep paths with spaces whole. A failure outside the timed loop also
// keeps that loop from running.
void Build(benchmark::State& state, const fs::path& project, const fs::path& output) {
    const fs::path builder = fs::read_symlink("/proc/self/exe").parent_path() / "quillmarrow-content";
    const std::string command = "'" + builder.string() + "' --project '" + project.string() + "' build --output '" +
                                output.string() + "' > /dev/null";
    if (std::system(command.c_str()) != 0)
        state.SkipWithError("the build failed");
}

void CleanBuild(benchmark::State& state) {
    for ([[maybe_unused]] auto round : state) {
        // A new folder each round, so that the builder finds no output of an earlier round to
        // reuse.
        const test::TemporaryFolder output;
        Build(state, test::CheckoutFolder(), output.Path());
    }
}

/// A package of three whole screens is edited in a copy of the checkout.
void ChangedLayout(benchmark::State& state) {
    const test::TemporaryFolder project;
    const fs::path& top = project.Path();
    fs::copy(test::CheckoutFolder() / "content", top / "content", fs::copy_options::recursive);
    fs::copy(test::BuiltDataFolder(), top / "data", fs::copy_options::recursive);
    // The code is linked, while content and data are real copies because the benchmark writes to
    // both.
    for (const char* code : {"host", "source", "tools"})
        fs::create_directory_symlink(test::CheckoutFolder() / code, top / code);
    const fs::path layout = top / "content/graphics/screens/screens.xml";
    fs::create_directories(layout.parent_path());
    fs::copy(top / "content/samples/screens.xml", layout);
    // This untimed build takes in the new layout, so that the rounds time just the edit that
    // follows.
    Build(state, top, top / "data");

    for ([[maybe_unused]] auto round : state) {
        // The temporary stream closes at the end of the statement, so the added line is in the
        // file before the builder starts.
        std::ofstream(layout, std::ios::app) << '\n';
        Build(state, top, top / "data");
    }
}

// Real time, since the work happens in a child process, whose processor time is not this one's.
BENCHMARK(CleanBuild)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(ChangedLayout)->Iterations(5)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
