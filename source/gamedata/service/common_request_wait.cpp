/*
 * Keeps the common request moving while its caller waits, either blocking or frame by frame.
 */
#include "gamedata/service/common_request_wait.h"

#include "gamedata/registry.h"
#include "gamedata/service/common_game_data.h"
#include "gamedata/service_link.h"

namespace gamedata {

CommonRequestWait::CommonRequestWait() : m_deadline(zel::Now() + kLimit), m_lastStep(zel::Now()) {}

bool CommonRequestWait::IsOver() const {
    const CCommonGameData* common = FindGameData<CCommonGameData>();
    return !GetServiceLink() || !common || !common->IsRequestUnderWay() || zel::Now() >= m_deadline;
}

void CommonRequestWait::WaitOut() {
    while (!IsOver()) {
        zel::SleepFor(kPoll);
        Step();
    }
}

bool CommonRequestWait::StepInFrame() {
    if (!IsOver() && zel::Now() - m_lastStep >= kPoll)
        Step();
    return IsOver();
}

// Needs a false IsOver beforehand, which shows that the link and the record exist. The service
// steps first so that UpdateRequest sees its newest status.
void CommonRequestWait::Step() {
    m_lastStep = zel::Now();
    GetServiceLink()->UpdateServiceRequests();
    GameData<CCommonGameData>().UpdateRequest();
}

}  // namespace gamedata
