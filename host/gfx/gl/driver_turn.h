#pragma once

#include <mutex>

#include "host/zel/allocation_tally.h"

namespace gfx::gl {

/// While it lives, the calling thread is the only one in the graphics driver, and the driver's allocations count as
/// the driver's (`zel::GraphicsDriverCalls`). Every call into the driver is made inside one: the software driver's
/// shared contexts corrupt its heap when two threads are in it at once (the loader defining a texture's levels while
/// the device's thread clears gives memory that one still writes back to the system). A thread that gives way, the
/// loader's, waits for its turn while another thread waits for one, so that the device's thread waits for one of its
/// calls at most. A thread's nested turns are one. Within a turn a thread waits for nothing that another may hold while
/// it waits for a turn: the device's thread takes a texture from the loader only outside one.
class DriverTurn {
public:
    DriverTurn();
    /// Takes the turn only where no other thread is in the driver or waits to be before this one; `Holds` says
    /// whether it did.
    explicit DriverTurn(std::try_to_lock_t);
    ~DriverTurn();
    DriverTurn(const DriverTurn&) = delete;
    DriverTurn& operator=(const DriverTurn&) = delete;

    /// From now on the calling thread's turns wait while another thread waits for one.
    static void GiveWayOnThisThread();
    /// How many threads wait for a turn now.
    static int Waiting();
    /// The calling thread is in a turn now.
    static bool IsHeld();

    /// Whether this turn was taken: always, but where it was only tried.
    bool Holds() const { return m_holds; }

private:
    zel::GraphicsDriverCalls m_tally;
    bool m_holds = true;
};

}  // namespace gfx::gl
