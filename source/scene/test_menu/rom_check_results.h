#pragma once

#include <map>

namespace test_menu {

/// The outcome of each check of the ROM check, and of them all.
class RomCheckResults {
public:
    enum class Check { FileModule, DataVolume };
    enum class Result { Pending, Ok, Bad, Aborted };

    /// Both checks are pending until they end.
    RomCheckResults();
    /// A check that cannot run here takes no part.
    void Drop(Check check) { m_results.erase(check); }

    /// Records the end of a pending check; a check that has ended keeps its result. Gives the result to store,
    /// Pending for none: a BAD at once, an OK once every check is OK, an abort never.
    Result Set(Check check, Result result);

    /// BAD when any is, else aborted when any is, else pending when any is, else OK.
    Result GetOverallResult() const;

private:
    std::map<Check, Result> m_results;
};

}  // namespace test_menu
