#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "tools/content/frame/job.h"

namespace content {

struct BuildOptions {
    std::string projectFolder;  ///< Holds content/ and the builder's code.
    std::string outputFolder;   ///< Gets data/, vudo/ and prop/.
    int threads = 1;
    /// Only jobs whose name contains this text run; the others keep their files.
    std::string only = {};
    /// Called after each job that ran, by one thread at a time.
    std::function<void(int done, int total, const std::string& job)> progress = {};
};

struct BuildResult {
    std::vector<std::string> built;   ///< Names of the jobs that ran and succeeded; sorted.
    std::vector<std::string> errors;  ///< Sorted, each once.
};

/// Runs the jobs whose inputs changed, removes the files that no job makes any more, and writes
/// the data-file list. A job that fails leaves its earlier files in place.
BuildResult Build(const BuildOptions& options, std::span<const SourceKind> kinds);

}  // namespace content
