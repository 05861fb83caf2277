#include "game/view/hud/roulette_text.h"

#include <utility>

#include "host/zel/time.h"
#include "qz2d/text/font_ex.h"

namespace Game {
namespace {

constexpr std::uint32_t kBlank = 44;
constexpr std::uint32_t kAlphabetSize = 45;
constexpr float kStartsPerMs = 0.0125f;  // one character every 80 ms
constexpr float kStepsPerMs = 0.05f;     // one letter every 20 ms
constexpr std::int64_t kRepeatPauseMs = 5000;

}  // namespace

void KazariFontWithRouletteAnim::PrepareGlyphs(std::string_view prefix) {
    FontEx::GetStaticFontSet().PrepareGlyphs(std::string(prefix).append(kAlphabet));
}

KazariFontWithRouletteAnim::KazariFontWithRouletteAnim(const QZ2D::CLayerBase* layer, std::string_view clipName,
                                                       QZ2D::Priority priority, std::function<std::int64_t()> clock)
    : m_clock(std::move(clock)) {
    m_text.SetupOnClip(layer, clipName, priority);
    m_text.SetAlign(0);
}

std::int64_t KazariFontWithRouletteAnim::Now() const {
    return m_clock ? m_clock() : zel::Now() / std::chrono::milliseconds(1);
}

void KazariFontWithRouletteAnim::SetText(std::string_view text) {
    m_chars.clear();
    for (const char c : text) {
        const std::size_t index = kAlphabet.find(c);
        const auto target = index == std::string_view::npos ? kBlank : static_cast<std::uint32_t>(index);
        m_chars.push_back({.target = target, .shown = kBlank});
    }
}

void KazariFontWithRouletteAnim::StartRoulette(bool repeat) {
    m_running = true;
    m_repeat = repeat;
    m_startMs = Now();
    // Every character spins through the whole alphabet. Laid out here at once, its glyphs are written into the font
    // set's texture by the frame that starts the roulette, where each frame of the spin would write one or two more,
    // and each of those writes waits for the frame before, which drew from the texture, to be rasterised.
    if (!m_chars.empty() && !std::exchange(m_alphabetLaidOut, true))
        m_text.LoadGlyphs(m_prefix + std::string(kAlphabet));
}

void KazariFontWithRouletteAnim::Update() {
    const std::int64_t now = Now();
    if (m_restartPending && m_restartMs < now) {
        m_running = true;
        m_startMs = now;
        m_restartPending = false;
    }
    if (m_running) {
        const auto started = static_cast<std::int64_t>(static_cast<float>(now - m_startMs) * kStartsPerMs);
        const auto count = static_cast<std::int64_t>(m_chars.size());
        for (std::int64_t i = 0; started >= 0 && i <= started && started < count; ++i) {
            RouletteChar& c = m_chars[static_cast<std::size_t>(i)];
            if (!c.spinning) {
                c.spinning = true;
                c.startMs = now;
            }
        }
        if (count <= started) {
            m_running = false;
            if (m_repeat) {
                m_restartMs = now + kRepeatPauseMs;
                m_restartPending = true;
            }
        }
    }
    std::string shown = m_prefix;
    for (RouletteChar& c : m_chars) {
        if (c.spinning) {
            const auto steps = static_cast<std::int64_t>(static_cast<float>(now - c.startMs) * kStepsPerMs);
            c.shown = static_cast<std::uint32_t>((c.target + steps) % kAlphabetSize);
            if (steps >= kAlphabetSize) {
                c.spinning = false;
                c.shown = c.target;
            }
        }
        shown += kAlphabet[c.spinning ? c.shown : c.target];
    }
    m_text.SetText(shown);
    m_text.Update();
}

std::shared_ptr<KazariFontWithRouletteAnim> MakeKazariFontWithRouletteAnim(const QZ2D::CLayerBase* layer,
                                                                           std::string_view clipName,
                                                                           QZ2D::Priority priority) {
    return std::make_shared<KazariFontWithRouletteAnim>(layer, clipName, priority);
}

}  // namespace Game
