/*
 * Collects failed look-ups in one ordered set behind a lock, so that a repeated report takes no
 * second entry and a caller gets a sorted copy of its own.
 */
#include "host/zel/missing.h"

#include <mutex>
#include <set>

namespace zel {
namespace {

std::mutex g_lock;
std::set<std::string> g_reports;

}  // namespace

void ReportMissing(std::string_view kind, std::string_view name) {
    const std::scoped_lock lock(g_lock);
    g_reports.insert(std::string(kind).append(" ").append(name));
}

std::vector<std::string> MissingReports() {
    const std::scoped_lock lock(g_lock);
    return {g_reports.begin(), g_reports.end()};
}

void ClearMissingReports() {
    const std::scoped_lock lock(g_lock);
    g_reports.clear();
}

}  // namespace zel
