/*
 * Declares the command line's options and parses them into an Options. Plain values are written by
 * CLI11 itself, while values that need converting go through small handlers, which run during the
 * parse. A handler refuses a value by throwing a validation error, which ends as one line on
 * stderr and the exit code for bad usage.
 */
#include "host/launcher/options.h"

#include <CLI/CLI.hpp>
#include <cstdio>

namespace launcher {
namespace {

void AddOptions(CLI::App& app, Options& options) {
    // The handlers run after this function has returned, so they may refer to the caller's
    // `options`, which must outlive the parse, but not to a local of this function.
    const auto setCabinet = [&](const std::string& name) {
        options.cabinet = name == "wlk" ? display::Cabinet::Wlk : display::Cabinet::Qxr;
    };
    // The IsMember check runs before the handler, so the text is one of the single letters and
    // front() has a character to give.
    const auto setRegion = [&](const std::string& letter) { options.region = letter.front(); };
    const auto setAddress = [&](const std::string& text) {
        if (!(options.address = zel::ParseAddress(text)))
            throw CLI::ValidationError("--address", text + " is not an IPv4 address");
    };
    const auto addSettings = [&](const std::vector<std::string>& settings) {
        for (const std::string& setting : settings) {
            // Only the first equals sign splits: "A=B=C" gives the key "A" and the value "B=C",
            // and "A=" gives an empty value. "=B" and "A" are refused.
            const std::size_t equals = setting.find('=');
            if (equals == 0 || equals == std::string::npos)
                throw CLI::ValidationError("--set", setting + " is not KEY=VALUE");
            options.settings.emplace_back(setting.substr(0, equals), setting.substr(equals + 1));
        }
    };

    app.add_option_function<std::string>("--cabinet", setCabinet, "The older cabinet, or the newer with a touch screen")
        ->check(CLI::IsMember({"qxr", "wlk"}))
        ->option_text("qxr|wlk");
    app.add_option_function<std::string>("--region", setRegion, "j is Japanese, k Korean, a (the default) English")
        ->check(CLI::IsMember({"j", "k", "a", "y", "u"}))
        ->option_text("j|k|a|y|u");
    app.add_option("--state", options.state, "Where settings, cards and logs are kept")->option_text("DIR");
    app.add_option("--service", options.service, "The service's database; cabinets that share it share players")
        ->option_text("FILE");
    app.add_option_function<std::string>("--address", setAddress, "The cabinet's address, to run several at once")
        ->option_text("127.0.0.N");
    app.add_option("--overlay", options.overlay, "Files that replace or add to the data tree")
        ->check(CLI::ExistingDirectory)
        ->option_text("DIR");
    app.add_flag("--unset-cabinet", options.unsetCabinet,
                 "A cabinet as it leaves its maker: the knobs not calibrated, the clock not set");
    // One --set takes one value, so it does not swallow the arguments after it; take_all gathers
    // the repeated ones, and "--set A=1 --set B=2" reaches the handler as two entries.
    app.add_option_function<std::vector<std::string>>("--set", addSettings, "An entry for the configuration map")
        ->allow_extra_args(false)
        ->take_all()
        ->option_text("KEY=VALUE");
}

}  // namespace

std::filesystem::path Options::ProgramFolder() {
    // The link names the executable itself, so the result does not depend on the working
    // directory. It throws when the link cannot be read.
    return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}

std::optional<int> ParseCommandLine(CLI::App& app, Options& options, int argc, const char* const* argv) {
    AddOptions(app, options);
    try {
        // CLI::Success, which a request for help throws, derives from CLI::ParseError and so has
        // to be caught first.
        app.parse(argc, argv);
    } catch (const CLI::Success& help) {
        return app.exit(help);
    } catch (const CLI::ParseError& error) {
        std::fprintf(stderr, "%s: %s\n", app.get_name().c_str(), error.what());
        return kExitBadUsage;
    }
    return std::nullopt;
}

}  // namespace launcher
