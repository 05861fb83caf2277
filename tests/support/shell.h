/*
 * Runs a shell command, collecting its output and exit code, and quotes paths for use in one.
 */
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace test {

struct ShellResult {
    int exitCode = -1;
    /// Standard output and standard error.
    std::string output;
};

inline ShellResult RunShell(const std::string& command) {
    ShellResult result;
    if (std::FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        // An int keeps EOF apart from the byte FF.
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            result.output += static_cast<char>(c);
        const int status = pclose(pipe);
        // A command ended by a signal gives -1, as does a pipe that could not be opened.
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return result;
}

inline std::string Quoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    // A quote closes the string, adds an escaped quote and reopens it: it's becomes 'it'\''s'.
    for (const char c : path.string())
        quoted += c == '\'' ? "'\\''" : std::string(1, c);
    return quoted + "'";
}

}  // namespace test
