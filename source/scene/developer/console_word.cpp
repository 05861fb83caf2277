/*
 * Prompts on the console, then gathers typed text over several Poll calls until a whole word can
 * be cut from it.
 */
#include "scene/developer/console_word.h"

#include <utility>

#include "host/zel/console.h"

namespace developer {

namespace {

constexpr const char* kPrompt = "cin >> ";
constexpr const char* kWhiteSpace = " \t\r\n\v\f";

}  // namespace

CConsoleWord::CConsoleWord() : CConsoleWord(zel_console_read) {}

CConsoleWord::CConsoleWord(Source source) : m_source(std::move(source)) {}

void CConsoleWord::Ask() {
    zel_console_write(kPrompt);
    m_asking = true;
}

std::optional<std::string> CConsoleWord::Poll() {
    if (!m_asking)
        return std::nullopt;
    const bool open = m_source(m_pending);
    const std::size_t start = m_pending.find_first_not_of(kWhiteSpace);
    const std::size_t end = start == std::string::npos ? start : m_pending.find_first_of(kWhiteSpace, start);
    // White space ends a word; a word cut off by the end of the input counts too.
    if (end != std::string::npos || (!open && start != std::string::npos)) {
        std::string word = m_pending.substr(start, end == std::string::npos ? end : end - start);
        // What follows the word waits for the next Ask; an end of npos empties the buffer.
        m_pending.erase(0, end);
        m_asking = false;
        return word;
    }
    if (!open) {
        m_pending.clear();
        m_asking = false;
    }
    return std::nullopt;
}

}  // namespace developer
