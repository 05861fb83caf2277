#include "gamedata/registry.h"
#include "host/cabinet/card_printer.h"
#include "print/real_generator_game_data.h"
#include "tools/drive/session.h"
#include "tools/drive/steps.h"

namespace drive {
namespace {

/// A test print, as the operator would ask for it once the boot has found the printer.
void PrintCard(Session& session, const Arguments& arguments) {
    session.RunUntil(
        [] { return gamedata::FindGameData<CRealGeneratorGameData>() && IO::GetCardPrinter().IsActive(); });
    auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    if (!queue.AddPrintJob({.cardId = ToInt(arguments[0]), .kind = print::PrintKind::Test}))
        throw StepFailure("the print queue refuses that card");
    queue.AllowPrinting(print::PrintKind::Test);
    session.RunUntil([&queue] { return !queue.HasJobInProgress(print::PrintKind::Test); });
}

void SetPrinterError(Session&, const Arguments& arguments) {
    cabinet::printer::SetError(static_cast<cabinet::printer::Result>(ToInt(arguments[0])));
}

void ExpectPrinted(Session&, const Arguments& arguments) {
    if (const int printed = cabinet::printer::GetMedia().printed; printed != ToInt(arguments[0]))
        throw StepFailure("it has printed " + std::to_string(printed));
}

constexpr Step kSteps[] = {
    {"print card ID", PrintCard},
    {"printer error CODE", SetPrinterError},
    {"expect printed NUMBER", ExpectPrinted},
};

}  // namespace

std::span<const Step> PrinterSteps() {
    return kSteps;
}

}  // namespace drive
