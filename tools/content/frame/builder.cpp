/*
 * Brings an output folder up to date with its sources. The manifest of the last build is loaded,
 * the source kinds plan their jobs, and those whose settings, inputs or output files no longer
 * match run on several threads. Each finished job replaces its files and its record under one
 * mutex. Afterwards orphaned files are removed and the data-file list and manifest are written;
 * the journal goes last, so that an interrupted build can be recognized.
 */
#include "tools/content/frame/builder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <thread>

#include "tools/content/frame/files.h"
#include "tools/content/frame/manifest.h"

namespace content {
namespace {

namespace fs = std::filesystem;

constexpr char kManifestPath[] = "/manifest.txt";
/// Gets a line for each job just before its files are replaced, and goes when the manifest has
/// been written. After an interrupted build it tells which records not to believe.
constexpr char kJournalPath[] = "/unfinished.txt";

/// Makes a second build of the same folder wait for the first.
class FolderLock {
public:
    explicit FolderLock(const std::string& folder) {
        fs::create_directories(folder);
        m_descriptor = open(folder.c_str(), O_RDONLY | O_CLOEXEC);
        flock(m_descriptor, LOCK_EX);
    }
    // Closing the descriptor also gives up the lock.
    ~FolderLock() { close(m_descriptor); }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int m_descriptor = -1;
};

class Builder {
public:
    explicit Builder(const BuildOptions& options)
        : m_options(options), m_lock(options.outputFolder), m_sources(options.projectFolder), m_plan(m_sources) {}

    BuildResult Run(std::span<const SourceKind> kinds) {
        LoadManifest();
        // Kept as it was, because the files of the old records are what RemoveOrphans compares
        // with the new ones.
        const Manifest before = m_manifest;
        for (const SourceKind& kind : kinds) {
            // Must come before planning, since Plan::Add copies the folder into each job.
            m_plan.SetCodeFolder(kind.codeFolder);
            Attempt(kind.codeFolder, [&] { kind.plan(m_plan); });
        }
        RunJobs(OutdatedJobs());
        // After an error a job may be missing only because its source could not be read.
        if (m_errors.empty() && m_options.only.empty()) {
            // Forgetting a job here is what turns its files into orphans below.
            std::erase_if(m_manifest, [&](const auto& job) { return !m_plan.Has(job.first); });
            RejectSharedFiles();
        }
        RemoveOrphans(before);
        WriteIfChanged(kDataFileListPath, WriteDataFileList(m_manifest));
        WriteIfChanged(kManifestPath, WriteManifest(m_manifest));
        // Must follow the writing of the manifest. If the build stops between the two, the journal
        // only causes some jobs to run again.
        fs::remove(OnDisk(kJournalPath));
        return {{m_built.begin(), m_built.end()}, {m_errors.begin(), m_errors.end()}};
    }

private:
    std::string OnDisk(const std::string& path) const { return m_options.outputFolder + path; }

    void LoadManifest() {
        m_manifest = ReadManifest(ReadFile(OnDisk(kManifestPath)).value_or(""));
        // Starts with a line break so that each name, the first included, can be found as a whole
        // line: "/data/a" does not match a line "/data/ab".
        m_journal = ReadFile(OnDisk(kJournalPath)).value_or("\n");
        for (auto& [name, record] : m_manifest) {
            if (m_journal.find('\n' + name + '\n') != std::string::npos)
                Invalidate(record);
        }
    }

    // No SHA-1 text equals "-", so the job counts as outdated, while its record still lists the
    // files it owns and keeps them from being removed as orphans.
    static void Invalidate(JobRecord& record) { record.settingsSha1 = "-"; }

    // Turns an exception into an error line, so that one failure does not stop the others. A
    // SourceError already names its place; other exceptions get the name put in front. It locks
    // the mutex itself, so callers must not hold it.
    void Attempt(const std::string& name, const std::function<void()>& work) {
        std::string message;
        try {
            work();
            return;
        } catch (const SourceError& error) {
            message = error.what();
        } catch (const std::exception& error) {
            message = name + ": " + error.what();
        }
        const std::scoped_lock lock(m_mutex);
        m_errors.insert(message);
    }

    bool IsUpToDate(const PlannedJob& job) const {
        const auto found = m_manifest.find(job.name);
        if (found == m_manifest.end() || found->second.settingsSha1 != Sha1(job.settings))
            return false;
        const auto unchanged = [&](const auto& input) { return m_sources.Fingerprint(input.first) == input.second; };
        const auto present = [&](const auto& output) {
            // For a missing file the size comes back as the largest possible number, which does
            // not match the record. Only sizes are compared, not digests.
            std::error_code missing;
            return fs::file_size(OnDisk(output.first), missing) == output.second.size;
        };
        return std::ranges::all_of(found->second.inputs, unchanged) &&
               std::ranges::all_of(found->second.outputs, present);
    }

    std::vector<const PlannedJob*> OutdatedJobs() const {
        std::vector<const PlannedJob*> jobs;
        for (const auto& [name, job] : m_plan.Jobs()) {
            // An empty filter is found in every name and so lets all jobs through.
            if (name.find(m_options.only) != std::string::npos && !IsUpToDate(job))
                jobs.push_back(&job);
        }
        std::ranges::stable_sort(jobs, std::greater(), &PlannedJob::cost);
        return jobs;
    }

    void RunJobs(const std::vector<const PlannedJob*>& jobs) {
        const int total = static_cast<int>(jobs.size());
        std::atomic<int> next = 0;
        int done = 0;
        const auto work = [&] {
            // The atomic counter gives each index to exactly one thread, and a thread that
            // finishes early simply takes the next job.
            for (int i = next++; i < total; i = next++) {
                Attempt(jobs[i]->name, [&] { RunJob(*jobs[i]); });
                const std::scoped_lock lock(m_mutex);
                if (m_options.progress)
                    m_options.progress(++done, total, jobs[i]->name);
            }
        };
        // Declared after the variables that the threads use. Its destructor joins them, so when
        // RunJobs returns no job is running and the manifest can be used without the mutex.
        std::vector<std::jthread> threads;
        for (int i = 0; i < std::min(m_options.threads, total); ++i)
            threads.emplace_back(work);
    }

    // The work and the hashing happen before the mutex is taken, so jobs overlap. If the job
    // throws there, its old files and record are untouched.
    void RunJob(const PlannedJob& planned) {
        Job job(m_sources);
        planned.run(job);

        JobRecord record;
        record.settingsSha1 = Sha1(planned.settings);
        for (const Input& input : job.Inputs())
            record.inputs[input] = m_sources.Fingerprint(input);
        for (const auto& [path, bytes] : job.Outputs())
            record.outputs[path] = {bytes.size(), Sha1(bytes)};

        const std::scoped_lock lock(m_mutex);
        if (const auto old = m_manifest.find(planned.name); old != m_manifest.end()) {
            // Should a replacement below throw, the old record stays but is marked, so the next
            // build runs the job again. The journal does the same for a process that dies, and so
            // must reach the disk before the first file. A job without a record is outdated
            // anyway.
            Invalidate(old->second);
            m_journal += planned.name + '\n';
            ReplaceFile(OnDisk(kJournalPath), m_journal);
        }
        for (const auto& [path, bytes] : job.Outputs())
            ReplaceFile(OnDisk(path), bytes);
        m_manifest[planned.name] = std::move(record);
        m_built.insert(planned.name);
    }

    void RejectSharedFiles() {
        std::map<std::string, std::string> makers;
        for (auto& [name, record] : m_manifest) {
            for (const auto& [path, file] : record.outputs) {
                // When the path is already taken, emplace changes nothing and returns the earlier
                // maker. Both records are then marked, so that the next full build runs both jobs
                // and reports the clash again.
                const auto [maker, first] = makers.emplace(path, name);
                if (first)
                    continue;
                m_errors.insert(path + " is made by both " + maker->second + " and " + name);
                Invalidate(record);
                Invalidate(m_manifest[maker->second]);
            }
        }
    }

    void RemoveOrphans(const Manifest& before) const {
        std::set<std::string> orphans;
        for (const auto& [name, record] : before) {
            for (const auto& [path, file] : record.outputs)
                orphans.insert(path);
        }
        // Failed jobs still have their old records here, so their files stay. A job that now
        // writes fewer files loses the ones it dropped.
        for (const auto& [name, record] : m_manifest) {
            for (const auto& [path, file] : record.outputs)
                orphans.erase(path);
        }
        for (const std::string& orphan : orphans) {
            // The file goes, then each folder that it leaves empty.
            std::error_code notEmpty;
            std::string path = orphan;
            // From "/data/a/b.txt" it goes on to "/data/a" and "/data", and stops at the first
            // folder that is not empty or when the path runs out.
            while (!path.empty() && fs::remove(OnDisk(path), notEmpty))
                path = FolderOf(path);
        }
    }

    void WriteIfChanged(const std::string& path, const std::string& bytes) const {
        if (ReadFile(OnDisk(path)) != bytes)
            ReplaceFile(OnDisk(path), bytes);
    }

    const BuildOptions& m_options;
    // Members are built in this order: the lock comes before the sources, so a build that had to
    // wait reads them only once it is its turn.
    FolderLock m_lock;
    Sources m_sources;
    Plan m_plan;

    std::mutex m_mutex;  ///< Guards what follows while jobs run.
    Manifest m_manifest;
    std::string m_journal;
    std::set<std::string> m_built;
    std::set<std::string> m_errors;
};

}  // namespace

BuildResult Build(const BuildOptions& options, std::span<const SourceKind> kinds) {
    return Builder(options).Run(kinds);
}

}  // namespace content
