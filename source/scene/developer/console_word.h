#pragma once

#include <functional>
#include <optional>
#include <string>

namespace developer {

/// One word typed on the developer's console, taken a frame at a time so that the frame loop never waits for it.
class CConsoleWord {
public:
    /// Appends what has arrived; false once the input has ended.
    using Source = std::function<bool(std::string&)>;

    CConsoleWord();
    explicit CConsoleWord(Source source);

    /// Prompts for a word. A word asked for earlier and not yet typed is forgotten.
    void Ask();
    bool IsAsking() const { return m_asking; }
    /// Once a frame while asking: the word (text up to white space) once it is complete. When the input ends first,
    /// asking stops with no word, so that the old text stays.
    std::optional<std::string> Poll();

private:
    Source m_source;
    std::string m_pending;
    bool m_asking = false;
};

}  // namespace developer
