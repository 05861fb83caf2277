/*
 * One mutex lets a single thread into the driver, and a depth kept per thread makes nested turns
 * only count. Waiting threads are counted, and those marked to give way let the unmarked ones go
 * first. The outermost turn to end unlocks the mutex.
 */
#include "host/gfx/gl/driver_turn.h"

#include <atomic>
#include <mutex>

namespace gfx::gl {
namespace {

std::mutex g_driver;
/// Threads that wait for a turn, and of them those that do not give way.
std::atomic<int> g_waiting = 0;
std::atomic<int> g_waitingFirst = 0;

thread_local int t_depth = 0;
thread_local bool t_givesWay = false;

void TakeFirst() {
    if (g_driver.try_lock())
        return;
    g_waiting.fetch_add(1);
    g_waitingFirst.fetch_add(1);
    g_driver.lock();
    g_waitingFirst.fetch_sub(1);
    g_waitingFirst.notify_all();
    g_waiting.fetch_sub(1);
}

void TakeAfterOthers() {
    g_waiting.fetch_add(1);
    while (true) {
        for (int first = g_waitingFirst.load(); first > 0; first = g_waitingFirst.load())
            g_waitingFirst.wait(first);
        g_driver.lock();
        // A thread that goes first may have begun to wait between the check above and the lock, so
        // the count is read again with the lock held.
        if (g_waitingFirst.load() == 0)
            break;
        g_driver.unlock();
    }
    g_waiting.fetch_sub(1);
}

}  // namespace

DriverTurn::DriverTurn() {
    if (t_depth++ > 0)
        return;
    if (t_givesWay)
        TakeAfterOthers();
    else
        TakeFirst();
}

DriverTurn::DriverTurn(std::try_to_lock_t) {
    if (t_depth > 0 || ((!t_givesWay || g_waitingFirst.load() == 0) && g_driver.try_lock()))
        ++t_depth;
    else
        m_holds = false;
}

DriverTurn::~DriverTurn() {
    if (m_holds && --t_depth == 0)
        g_driver.unlock();
}

void DriverTurn::GiveWayOnThisThread() {
    t_givesWay = true;
}

int DriverTurn::Waiting() {
    return g_waiting.load();
}

bool DriverTurn::IsHeld() {
    return t_depth > 0;
}

}  // namespace gfx::gl
