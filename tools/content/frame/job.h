#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "tools/content/frame/source_error.h"
#include "tools/content/frame/sources.h"

namespace content {

/// One unit of work while it runs, on one of several threads. It notes what is read through it:
/// the job runs again only when one of those inputs has changed. What it writes reaches the disk
/// when it has finished without an exception.
class Job {
public:
    explicit Job(const Sources& sources) : m_sources(sources) {}

    /// As the functions of Sources; paths are relative to content/.
    bool Exists(const std::string& path);
    const std::string& Read(const std::string& path);
    std::vector<std::string> Files(const std::string& folder, std::string_view suffix = {});

    /// Names a file or folder of the project whose code shapes the result. The folder of the job's
    /// own kind of source is named already.
    void UsesCode(const std::string& path);

    /// For looking without depending on everything seen; the caller must Read what it then uses.
    const Sources& Untracked() const { return m_sources; }

    /// The path is the one the game asks for: "/data/…", "/vudo/…" or "/prop/…".
    void Write(const std::string& path, std::string bytes);

    const std::set<Input>& Inputs() const { return m_inputs; }
    const std::map<std::string, std::string>& Outputs() const { return m_outputs; }

private:
    const Sources& m_sources;
    std::set<Input> m_inputs;
    std::map<std::string, std::string> m_outputs;
};

struct PlannedJob {
    /// Unique, and the same from build to build; usually the path of the main output.
    std::string name;
    std::function<void(Job&)> run;
    /// Roughly the processor time in seconds. Long jobs start first.
    double cost = 0;
    /// Whatever `run` captured from a source at planning time; a change runs the job again.
    std::string settings = {};
};

/// The jobs of a build. Every build plans them all, so planning must be quick.
class Plan {
public:
    explicit Plan(const Sources& sources) : m_sources(sources) {}

    const Sources& GetSources() const { return m_sources; }
    void Add(PlannedJob job);
    bool Has(const std::string& name) const { return m_jobs.contains(name); }

    /// The folder of code that the jobs added from now on depend on.
    void SetCodeFolder(std::string folder) { m_codeFolder = std::move(folder); }
    const std::map<std::string, PlannedJob>& Jobs() const { return m_jobs; }

private:
    const Sources& m_sources;
    std::string m_codeFolder;
    std::map<std::string, PlannedJob> m_jobs;
};

/// A kind of source: the folder of the code that builds it, and the function that plans its jobs.
struct SourceKind {
    const char* codeFolder;
    void (*plan)(Plan&);
};

}  // namespace content
