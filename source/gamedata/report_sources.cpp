/*
 * Keeps the one set of report sources, created on first use, and stands in for a print queue that
 * is not connected.
 */
#include "gamedata/report_sources.h"

namespace gamedata {

ReportSources& GetReportSources() {
    static ReportSources sources;
    return sources;
}

std::vector<int> GetUnprintedCardIds() {
    const IPrintReportSource* prints = GetReportSources().prints;
    return prints ? prints->GetUnprintedCardIds() : std::vector<int>();
}

}  // namespace gamedata
