/*
 * Command line for building the data or drawing a preview of layouts. The options are bound to
 * local variables that parsing fills in, and exactly one subcommand must be given. A build reports
 * its progress and errors and turns them into the exit code, while a preview is drawn, encoded and
 * written in one expression. Exceptions from parsing or from the work end up in main, which maps
 * them to an exit code.
 */
#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/content/frame/builder.h"
#include "tools/content/frame/files.h"
#include "tools/content/kinds.h"
#include "tools/content/preview/preview.h"

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitBadArguments = 2;

// Takes the options by value because it adds its own progress callback to them.
int RunBuild(content::BuildOptions options) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    // Prints at most one line a second, and none in the first, so a quick build stays quiet; jobs
    // reported in between are left out.
    options.progress = [lastLine = start](int done, int total, const std::string& job) mutable {
        if (Clock::now() - lastLine < std::chrono::seconds(1))
            return;
        lastLine = Clock::now();
        std::printf("[%d/%d] %s\n", done, total, job.c_str());
        std::fflush(stdout);
    };

    const content::BuildResult result = content::Build(options, content::SourceKinds());
    for (const std::string& error : result.errors)
        std::fprintf(stderr, "%s\n", error.c_str());
    // Parts can have been built even when others failed, so this line may follow errors.
    if (!result.built.empty()) {
        std::printf("Built %zu of the data's parts in %.1f s.\n", result.built.size(),
                    std::chrono::duration<double>(Clock::now() - start).count());
    }
    return result.errors.empty() ? 0 : kExitFailed;
}

}  // namespace

int main(int argc, char** argv) {
    content::BuildOptions build{.projectFolder = ".", .outputFolder = "build/data"};
    // hardware_concurrency may return 0 when the count is unknown. The value is set before the
    // options are declared, so the help shows it as the default.
    build.threads = std::max(1, static_cast<int>(std::thread::hardware_concurrency()));

    CLI::App app("Builds Quillmarrow's data from the sources in content/.");
    app.require_subcommand(1);
    app.add_option("--project", build.projectFolder, "The folder that holds content/")->capture_default_str();

    CLI::App* buildCommand = app.add_subcommand("build", "Bring the data up to date");
    buildCommand->add_option("--output", build.outputFolder, "Gets data/, vudo/ and prop/")->capture_default_str();
    buildCommand->add_option("--only", build.only, "Build only the parts whose name contains this text");
    buildCommand->add_option("-j,--threads", build.threads)->check(CLI::Range(1, 256))->capture_default_str();

    content::PreviewRequest preview;
    std::string picture = "preview.png";
    CLI::App* render = app.add_subcommand("render", "Draw layouts into a PNG file, straight from their sources");
    render->add_option("source", preview.source, "A package such as ver06/caution, or a layout file")->required();
    render->add_option("symbols", preview.symbols, "NAME or NAME@label+frames, back to front; none for a sheet of all");
    render->add_option("-o,--output", picture)->capture_default_str();
    // Each --clip takes a single value; otherwise the option could swallow the positional
    // arguments behind it.
    render->add_option("--clip", preview.clipMoments, "NAME=label+frames for a nested clip")->allow_extra_args(false);
    render->add_option("--scale", preview.scale)->check(CLI::Range(0.05, 4.0));
    render->add_flag("--sheet", preview.sideBySide, "Put the symbols side by side");
    render->add_flag("--slots", preview.outlineNamedClips, "Outline the named clips");

    try {
        app.parse(argc, argv);
        if (buildCommand->parsed())
            return RunBuild(build);
        // Drawing and encoding finish before the file is replaced, so an exception from them
        // leaves an earlier picture in place.
        content::ReplaceFile(picture, EncodePng(DrawPreview(content::Sources(build.projectFolder), preview)));
        return 0;
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kExitBadArguments;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return kExitFailed;
    }
}
