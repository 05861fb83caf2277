#pragma once

#include <stdexcept>
#include <string>

namespace content {

/// A place in a source. The file is relative to content/; line 0 stands for the whole file.
struct Location {
    std::string file;
    int line = 0;

    /// "content/file:line", the form that editors jump to.
    std::string Text() const { return "content/" + file + (line > 0 ? ":" + std::to_string(line) : ""); }
};

/// A fault in a source. It fails the job that throws it; the job's last good files stay.
class SourceError : public std::runtime_error {
public:
    SourceError(const Location& where, const std::string& message)
        : std::runtime_error(where.Text() + ": " + message) {}
};

}  // namespace content
