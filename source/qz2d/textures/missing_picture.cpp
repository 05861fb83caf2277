/*
 * Reports every failed picture and writes a warning only the first time a path comes up.
 */
#include "qz2d/textures/missing_picture.h"

#include <mutex>
#include <set>
#include <string>

#include "host/zel/log.h"
#include "host/zel/missing.h"

namespace qz2d {

void ReportMissingPicture(std::string_view path) {
    static std::mutex lock;
    static std::set<std::string, std::less<>> logged;
    zel::ReportMissing("picture", path);
    {
        // Held for the set alone, so that logging does not hold up other threads.
        const std::scoped_lock held(lock);
        if (!logged.emplace(path).second)
            return;
    }
    zel_log_warning("picture", "%.*s is missing or cannot be decoded; it is left out", static_cast<int>(path.size()),
                    path.data());
}

}  // namespace qz2d
