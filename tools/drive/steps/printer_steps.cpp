#include "host/cabinet/card_printer.h"
#include "tools/drive/session.h"
#include "tools/drive/steps.h"

namespace drive {
namespace {

void SetPrinterError(Session&, const Arguments& arguments) {
    cabinet::printer::SetError(static_cast<cabinet::printer::Result>(ToInt(arguments[0])));
}

void ExpectPrinted(Session&, const Arguments& arguments) {
    if (const int printed = cabinet::printer::GetMedia().printed; printed != ToInt(arguments[0]))
        throw StepFailure("it has printed " + std::to_string(printed));
}

constexpr Step kSteps[] = {
    {"printer error CODE", SetPrinterError},
    {"expect printed NUMBER", ExpectPrinted},
};

}  // namespace

std::span<const Step> PrinterSteps() {
    return kSteps;
}

}  // namespace drive
