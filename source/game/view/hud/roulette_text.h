#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "qz2d/layers/layer.h"
#include "qz2d/text/kazari_font.h"

namespace Game {

/// A short upper-case text whose characters, from the left, spin through an alphabet like a slot machine and come to
/// rest on their own letters. Characters that the alphabet lacks show as blanks.
class IKazariFontWithRouletteAnimation {
public:
    virtual ~IKazariFontWithRouletteAnimation() = default;
    virtual void Update() = 0;
    virtual void Draw() = 0;
    /// Markup written before the characters.
    virtual void SetPrefix(std::string_view prefix) = 0;
    virtual void SetText(std::string_view text) = 0;
    virtual void SetOffset(float x, float y) = 0;
    /// With `repeat` the roulette runs again 5 s after each run.
    virtual void StartRoulette(bool repeat) = 0;
};

class KazariFontWithRouletteAnim final : public IKazariFontWithRouletteAnimation {
public:
    static constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!?#$&*-. ";

    /// From any thread: rasterises every character of the alphabet behind that markup in the main screen's set, so
    /// that the frame that starts a roulette of that markup only gives them their places in the set's texture.
    static void PrepareGlyphs(std::string_view prefix);

    /// `clock` gives milliseconds; the steady clock's when empty.
    KazariFontWithRouletteAnim(const QZ2D::CLayerBase* layer, std::string_view clipName, QZ2D::Priority priority,
                               std::function<std::int64_t()> clock = {});

    void Update() override;
    void Draw() override { m_text.Draw(); }
    void SetPrefix(std::string_view prefix) override { m_prefix = prefix; }
    void SetText(std::string_view text) override;
    void SetOffset(float x, float y) override { m_text.SetOffset(x, y); }
    void StartRoulette(bool repeat) override;

    /// What the text shows after the last update.
    const std::string& GetShownText() const { return m_text.GetText(); }
    bool IsRunning() const { return m_running; }

private:
    struct RouletteChar {
        std::uint32_t target = 0;
        std::uint32_t shown = 0;
        std::int64_t startMs = 0;
        bool spinning = false;
    };

    std::int64_t Now() const;

    CULKazariFontMcOff m_text;
    std::string m_prefix;
    std::vector<RouletteChar> m_chars;
    std::int64_t m_startMs = 0;
    std::int64_t m_restartMs = 0;
    bool m_restartPending = false;
    bool m_running = false;
    bool m_repeat = false;
    bool m_alphabetLaidOut = false;
    std::function<std::int64_t()> m_clock;
};

std::shared_ptr<KazariFontWithRouletteAnim> MakeKazariFontWithRouletteAnim(const QZ2D::CLayerBase* layer,
                                                                           std::string_view clipName,
                                                                           QZ2D::Priority priority);

}  // namespace Game
