#pragma once

#include <functional>
#include <mutex>
#include <string_view>

#include "sound/base/interface_class.h"

namespace QZSoundLib2017 {

/// Hands the library's messages, line by line, to one callback; without one they are dropped.
/// Any thread may log, and logging does not allocate.
class CLogger final : IUncopyable {
public:
    /// Runs under the logger's lock: it must be quick, and must not log through the library.
    using Callback = std::function<void(std::string_view line)>;

    void SetCallback(Callback callback);
    [[gnu::format(printf, 2, 3)]] void Log(const char* format, ...);

private:
    std::mutex m_mutex;
    Callback m_callback;
};

CLogger& GetSoundLibLogger();

}  // namespace QZSoundLib2017
