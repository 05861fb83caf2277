/*
 * Keeps one result for each check in a map and works out from them the overall result and the
 * moment when one should be stored.
 */
#include "scene/test_menu/rom_check_results.h"

#include <algorithm>

namespace test_menu {

RomCheckResults::RomCheckResults() {
    m_results = {{Check::FileModule, Result::Pending}, {Check::DataVolume, Result::Pending}};
}

RomCheckResults::Result RomCheckResults::Set(Check check, Result result) {
    const auto found = m_results.find(check);
    // A dropped check is no longer in the map, so a late result for it is ignored too.
    if (found == m_results.end() || found->second != Result::Pending)
        return Result::Pending;
    found->second = result;
    if (result == Result::Bad)
        return Result::Bad;
    // With FileModule OK and DataVolume pending this gives Pending; once DataVolume is OK as well
    // it gives OK. An earlier BAD or abort keeps a later OK from being stored.
    return result == Result::Ok && GetOverallResult() == Result::Ok ? Result::Ok : Result::Pending;
}

RomCheckResults::Result RomCheckResults::GetOverallResult() const {
    const auto any = [this](Result wanted) {
        return std::ranges::any_of(m_results, [wanted](const auto& entry) { return entry.second == wanted; });
    };
    if (any(Result::Bad))
        return Result::Bad;
    if (any(Result::Aborted))
        return Result::Aborted;
    // With every check dropped nothing has been verified, so the result stays pending.
    if (m_results.empty() || any(Result::Pending))
        return Result::Pending;
    return Result::Ok;
}

}  // namespace test_menu
