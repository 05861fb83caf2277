/*
 * Picks the message of the printer window and steps the window through opening, shown and closing.
 * The kind is derived anew from the print jobs and the printer on every UpdateText, so the text
 * follows the printer while the window stands open. The shown step waits for the owner; the
 * opening and closing steps are tied to the layer's end labels by triggers instead.
 */
#include "scene/result/total/print/card_print_window.h"

#include <algorithm>

#include "gamedata/registry.h"
#include "gamedata/rules/cabinet_queries.h"
#include "platform/region.h"
#include "platform/text/format.h"
#include "platform/text/sjis.h"
#include "print/real_generator_game_data.h"
#include "qz2d/packages/package_catalogue.h"
#include "qzio/printer/card_printer_device.h"
#include "scene/result/total/total_result_sounds.h"
#include "sound/banks/bank_ids.h"
#include "sound/ctrl_sound.h"
#include "ui/component/widget_assets.h"

namespace {

constexpr char kLayer[] = "base";
constexpr char kText[] = "text";
constexpr QZ2D::Priority kLayerPriority = 31;
constexpr QZ2D::Priority kTextPriority = 30;
// Continues kOpenStep (1) and kShownStep (2) of the class. NextStep counts up by one, so the three
// must stay consecutive.
enum Step { kClosing = 3 };

// The one %s takes the printer's status message; the Japanese text has to keep the same single
// placeholder, since both go through the same format call.
constexpr const char* kErrorText =
    "[c:fff][ol:1][olc:444][sz:22][c:cc0]An ERROR occurred while printing. Please call for a staff.[/c]\n \nError "
    "details:\n[posx:16][c:f80][sz:18]%s[/c][/sz]\n \n[posx:0]Print will be resumed automatically when the error is "
    "recovered.\nThis message can be skipped by pushing the SERVICE SW \nif the error can't be recovered.";
constexpr const char* kGeneratingText =
    "[ol:6][olc:444][ds:4][dsc:DD000000][sz:38][c:99FF00:00A8FF][center:]Now "
    "generating cards...[br:50]Please wait for a while.";
constexpr const char* kJapaneseErrorText =
    "[c:fff][ol:1][olc:444][sz:22][c:cc0]印刷エラーが発生しました。お店の方をお呼びください。[/c]\n \nエラーの詳細：\n"
    "[posx:16][c:f80][sz:18]%s[/c][/sz]\n \n[posx:0]エラーが復旧されると自動的に印刷が再開されます。\n"
    "復旧が不可能な場合はサービスボタンを押してください。\n印刷をスキップしてゲームを続行させることができます。"_sjis;
constexpr const char* kJapaneseGeneratingText =
    "[ol:6][olc:444][ds:4][dsc:DD000000][sz:38][c:99FF00:00A8FF][center:]カードを生成しています[br:50]しばらくお待ち下さい"_sjis;

scene::CardPrintWindowKind KindOf(const PrintJob& job) {
    // Goes by settledState, not by the state that the caller has already found to be Failed. A job
    // that settled as Queued or Printing therefore shows as generating while the printer is
    // available, and as an error while it is not.
    switch (job.settledState) {
        case print::PrintState::Queued:
        case print::PrintState::Printing:
            return IsCardPrinterAvailable() ? scene::CardPrintWindowKind::Generating
                                            : scene::CardPrintWindowKind::PrinterError;
        case print::PrintState::Failed: return scene::CardPrintWindowKind::PrinterError;
        default: return scene::CardPrintWindowKind::None;
    }
}

/// The printer's current error, else the one before it; when the poll has seen neither, the failed print's own.
int GetShownErrorCode(const CCardPrinterDevice& printer) {
    // The first nonzero code wins: a current code of 0 and a last one of 12 give 12. The print
    // result is used only if it counts as an error, so an ordinary result is not shown as a fault.
    if (printer.GetErrorCode() != 0)
        return printer.GetErrorCode();
    if (printer.GetLastErrorCode() != 0)
        return printer.GetLastErrorCode();
    return qzio::IsPrinterResultError(printer.GetLastPrintResult()) ? printer.GetLastPrintResult() : 0;
}

}  // namespace

scene::CardPrintWindowKind GetCardPrintWindowKind() {
    scene::CardPrintWindowKind kind = scene::CardPrintWindowKind::None;
    // Every suspended job is looked at, wherever its slot lies.
    for (const PrintJob& job : gamedata::GameData<CRealGeneratorGameData>().GetJobs()) {
        // std::max relies on the order of the enum values: Generating (2) outranks PrinterError
        // (1), which outranks None (0). One job of each of the first two gives Generating.
        if (job.card && job.state == print::PrintState::Failed)
            kind = std::max(kind, KindOf(job));
    }
    return kind;
}

void CGeneratorError_OLD::NextStep() {
    // The step is raised before the switch, so each case is what happens on entering that step.
    // Whatever comes after kClosing closes the component.
    switch (++m_step) {
        case kOpenStep:
            AddLayer(kLayer, GetIfsResourceName(WidgetPackage::kWindow), "win_common", kLayerPriority, "in");
            // The font sits in a clip of the layer, so it names the layer added just above.
            AddFont(kText, kTextPriority, {.layer = kLayer, .clip = "text_usr", .shrink = true});
            CtrlSound::Play(Sound::Bank::System, TotalResultSound::kDaily);
            FindLayer(kLayer)->Start();
            SetTrigger(kLayer, kRootClip, "in_end");
            break;
        case kShownStep: WaitForOwner(); break;
        case kClosing:
            CtrlSound::Play(Sound::Bank::System, TotalResultSound::kLeave);
            FindLayer(kLayer)->SetFrameLabel(kRootClip, "out", false, true);
            SetTrigger(kLayer, kRootClip, "out_end");
            break;
        default: Close(); break;
    }
}

void CGeneratorError_OLD::UpdateText() {
    CFontComponent* text = FindFont(kText);
    const scene::CardPrintWindowKind kind = GetCardPrintWindowKind();
    // With kind None neither branch runs and the last text stays, for example while the window
    // plays out. The null check covers frames on which the font does not exist.
    if (text && kind == scene::CardPrintWindowKind::PrinterError) {
        const auto& printer = IO::GetCardPrinter();
        const int code = GetShownErrorCode(printer);
        text->SetText(
            FormatString(platform::IsJapanRegion() ? kJapaneseErrorText : kErrorText, GetPrinterStatusMessage(code)));
    } else if (text && kind == scene::CardPrintWindowKind::Generating) {
        text->SetText(platform::IsJapanRegion() ? kJapaneseGeneratingText : kGeneratingText);
    }
    Update();
}
