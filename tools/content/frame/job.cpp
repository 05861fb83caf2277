/*
 * Collects what a job depends on and what it makes. Job passes reads on to the sources and notes
 * each as an input, and holds the outputs in memory. Plan wraps each job's function so that its
 * code folder and the shared code are noted before it runs.
 */
#include "tools/content/frame/job.h"

#include <algorithm>

namespace content {
namespace {

/// The builder's own code that shapes what every job makes: how sources are read and numbers written, and the
/// archives that packages are.
constexpr const char* kSharedCode[] = {
    "tools/content/frame/xml.h",    "tools/content/frame/xml.cpp", "tools/content/frame/text.h",
    "tools/content/frame/text.cpp", "tools/content/frame/zip.h",   "tools/content/frame/zip.cpp",
};

}  // namespace

bool Job::Exists(const std::string& path) {
    // Noted even when the file is absent, so that its later appearance runs the job again.
    m_inputs.insert({Input::Kind::File, path});
    return m_sources.Exists(path);
}

const std::string& Job::Read(const std::string& path) {
    m_inputs.insert({Input::Kind::File, path});
    return m_sources.Read(path);
}

std::vector<std::string> Job::Files(const std::string& folder, std::string_view suffix) {
    // The suffix is not part of the input: a new file of another type in the folder also runs the
    // job again.
    m_inputs.insert({Input::Kind::Listing, folder});
    return m_sources.Files(folder, suffix);
}

void Job::UsesCode(const std::string& path) {
    m_inputs.insert({Input::Kind::Code, path});
}

void Job::Write(const std::string& path, std::string bytes) {
    constexpr std::string_view kTrees[] = {"/data/", "/vudo/", "/prop/"};
    const bool inTree = std::ranges::any_of(kTrees, [&](auto tree) { return path.starts_with(tree); });
    if (!inTree || path.find("/../") != std::string::npos || path.find('\n') != std::string::npos)
        throw std::runtime_error(path + " lies outside /data, /vudo and /prop");
    if (!m_outputs.emplace(path, std::move(bytes)).second)
        throw std::runtime_error(path + " is written twice");
}

void Plan::Add(PlannedJob job) {
    if (Has(job.name))
        throw std::runtime_error("two sources make " + job.name);
    // The folder is copied now, so a later SetCodeFolder does not affect this job.
    job.run = [run = std::move(job.run), folder = m_codeFolder](Job& running) {
        running.UsesCode(folder);
        for (const char* code : kSharedCode)
            running.UsesCode(code);
        run(running);
    };
    // Copied first, because the move takes the job's name along.
    const std::string name = job.name;
    m_jobs.emplace(name, std::move(job));
}

}  // namespace content
