#include "gamedata/registry.h"
#include "host/cabinet/card_printer.h"
#include "print/real_generator_game_data.h"
#include "tools/drive/session.h"
#include "tools/drive/steps.h"

namespace drive {
namespace {

/// Queues a card once the boot has found the printer; its printing waits until it is allowed.
CRealGeneratorGameData& QueueCard(Session& session, int cardId, print::PrintKind kind) {
    session.RunUntil(
        [] { return gamedata::FindGameData<CRealGeneratorGameData>() && IO::GetCardPrinter().IsActive(); });
    auto& queue = gamedata::GameData<CRealGeneratorGameData>();
    if (!queue.AddPrintJob({.cardId = cardId, .kind = kind}))
        throw StepFailure("the print queue refuses that card");
    return queue;
}

/// A test print, as the operator would ask for it: the printer's page makes the composer's target and draw states as it
/// opens, so that the frame which composes the card has nothing to make.
void PrintCard(Session& session, const Arguments& arguments) {
    auto& queue = QueueCard(session, ToInt(arguments[0]), print::PrintKind::Test);
    queue.PrepareComposerForTestPrints();
    queue.AllowPrinting(print::PrintKind::Test);
    session.RunUntil([&queue] { return !queue.HasJobInProgress(print::PrintKind::Test); });
}

/// A collection card as the generator's, left waiting for a scene that lets the generator's cards print.
void QueueGeneratorCard(Session& session, const Arguments& arguments) {
    QueueCard(session, ToInt(arguments[0]), print::PrintKind::Generator);
}

void SetPrinterError(Session&, const Arguments& arguments) {
    cabinet::printer::SetError(static_cast<cabinet::printer::Result>(ToInt(arguments[0])));
}

/// Loads a roll with that many cards left, which has printed that many in the printer's life.
void SetPrinterRoll(Session&, const Arguments& arguments) {
    cabinet::printer::SetMedia({.remaining = ToInt(arguments[0]), .printed = ToInt(arguments[1])});
}

void ExpectPrinted(Session&, const Arguments& arguments) {
    const auto media = cabinet::printer::GetMedia();
    if (!media)
        throw StepFailure("its roll is of unknown state");
    if (media->printed != ToInt(arguments[0]))
        throw StepFailure("it has printed " + std::to_string(media->printed));
}

constexpr Step kSteps[] = {
    {"print card ID", PrintCard},
    {"queue generator card ID", QueueGeneratorCard},
    {"printer error CODE", SetPrinterError},
    {"printer roll LEFT PRINTED", SetPrinterRoll},
    {"expect printed NUMBER", ExpectPrinted},
};

}  // namespace

std::span<const Step> PrinterSteps() {
    return kSteps;
}

}  // namespace drive
