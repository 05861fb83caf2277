#pragma once

#include <cstdint>

#include "framework/base_scene.h"
#include "qz2d/text/text_types.h"

// The operator's pages: plain text on the main screen, driven by the buttons and the operator's switches.

/// The keys of the three words that the page base computes at the start of every update.
namespace TestMenuKey {
inline constexpr std::uint32_t KEY_BT_A = 0x01;
inline constexpr std::uint32_t KEY_BT_B = 0x02;
inline constexpr std::uint32_t KEY_BT_C = 0x04;
inline constexpr std::uint32_t KEY_BT_D = 0x08;
inline constexpr std::uint32_t KEY_START = 0x10;
inline constexpr std::uint32_t KEY_SERVICE = 0x20;
inline constexpr std::uint32_t KEY_TEST = 0x40;
}  // namespace TestMenuKey

/// Pressed this frame: at most one key, the first of A, B, D, C, START, SERVICE, TEST.
extern std::uint32_t TestMenuKeyTrigger;
/// Held: the first of A, B, D, C, START, and SERVICE and TEST each.
extern std::uint32_t TestMenuKeyHold;
/// As the held word, at the repeat rate of a held key.
extern std::uint32_t TestMenuKeyRepeat;

namespace test_menu {

/// Help lines, each list ended by a null.
extern const char* const kValueHelp[];
extern const char* const kActionHelp[];
/// "START BUTTON = EXIT", "SERVICE BUTTON = EXIT": the help of the pages that only show something.
extern const char* const kExitHelp[];
/// The help of a page that asks YES or NO before it changes something for good.
extern const char* const kYesNoHelp[];

namespace TestMenuColor {
inline constexpr QZ2D::ColorF kNormal{1, 1, 1, 1};
inline constexpr QZ2D::ColorF kCursor{1, 0, 0, 1};
inline constexpr QZ2D::ColorF kDefault{0, 1, 0, 1};
inline constexpr QZ2D::ColorF kDisabled{0.5f, 0.5f, 0.5f, 1};
}  // namespace TestMenuColor

namespace TestMenuLayout {
inline constexpr int kCentreX = 540;
inline constexpr int kListX = 100;
inline constexpr int kListY = 100;
inline constexpr int kLineHeight = 24;
inline constexpr int kMessageY = 1660;
/// How long a saving or a refusal is shown.
inline constexpr std::uint32_t kMessageFrames = 120;
}  // namespace TestMenuLayout

/// Shown in place of "NOW SAVING" when a record could not be written.
inline constexpr const char* kNotSavedMessage = "SAVE FAILED. THE SETTINGS WERE NOT SAVED.";

/// Whether START or SERVICE was pressed this frame, the keys that act or leave.
inline bool IsExecuteTriggered() {
    return (TestMenuKeyTrigger & (TestMenuKey::KEY_START | TestMenuKey::KEY_SERVICE)) != 0;
}

/// The Japanese font for a text that holds two-byte characters, else the plain one.
int TestMenuFontOf(const char* text);

/// Prints, centred on the message line, a text such as "NOW SAVING".
void DrawTestMenuMessage(const char* text, const QZ2D::ColorF& color);

}  // namespace test_menu

/// The text with dots that grow every 20 frames, centred on the progress line.
void DrawProgressText(std::uint32_t frameCount, const char* text);
/// The same on another line, for a page whose progress line holds other text.
void DrawProgressText(std::uint32_t frameCount, const char* text, int y);
/// A row of `total` boxes of which `filled` hold a star, falling into two halves when split.
void DrawDigitBoxes(int y, int filled, int total, bool split);

/// The base of every operator page: title, captions, help lines and the YES/NO prompt. Pages call the base's
/// update and draw first.
class CBaseTestMenuScene : public CBaseScene {
protected:
    using CSequence::OnAttach;

    bool OnAttach(const framework::SceneValue& param) override;
    void OnDetach() override;
    void OnUpdate(bool childReturned, const framework::SceneValue& result) override;
    void OnDraw() override;

    void SetTitle(const char* title) { m_title = title; }
    void SetCaption(const char* caption) { m_caption = caption; }
    void SetThirdLine(const char* line) { m_thirdLine = line; }
    void SetHelpLines(const char* const* lines) { m_helpLines = lines; }

    /// Opens the YES/NO question with NO chosen; the base closes it on START or SERVICE.
    void OpenPrompt(const char* question);
    bool IsPromptOpen() const { return m_promptOpen; }
    /// Once the prompt has closed.
    bool IsYesChosen() const { return !m_noChosen; }

    std::uint32_t GetPageFrames() const { return m_frames; }

private:
    static void UpdateKeyFlags();

    const char* m_title = nullptr;
    const char* m_caption = nullptr;
    const char* m_thirdLine = nullptr;
    const char* const* m_helpLines = nullptr;
    const char* m_promptText = nullptr;
    bool m_promptOpen = false;
    bool m_noChosen = false;
    std::uint32_t m_frames = 0;
};
