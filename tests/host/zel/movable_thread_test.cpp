/*
 * Checks that a thread which has noted itself can be moved to the processor of the thread that
 * asks, and gets its own set of processors back when it notes itself again. The test thread binds
 * itself to one processor, calls MoveHere, and reads the other thread's affinity from the system;
 * Noter supplies that other thread and keeps it waiting between notes.
 */
#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <vector>

#include "host/zel/thread.h"

namespace {

// A thread id of 0 means the calling thread, here and in Bind.
cpu_set_t ProcessorsOf(int thread) {
    cpu_set_t set;
    CPU_ZERO(&set);
    sched_getaffinity(thread, sizeof set, &set);
    return set;
}

std::vector<int> Listed(const cpu_set_t& set) {
    std::vector<int> processors;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (CPU_ISSET(processor, &set))
            processors.push_back(processor);
    }
    return processors;
}

bool Bind(int thread, const cpu_set_t& set) {
    return sched_setaffinity(thread, sizeof set, &set) == 0;
}

cpu_set_t Only(int processor) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(processor, &set);
    return set;
}

/// A thread that notes itself as it starts and again at each call of NoteAgain, and waits between.
class Noter {
public:
    // Returns only after the thread has noted itself, so Id is set and MoveHere has a thread to
    // move. The set behind bound is read before that, so it need not outlive the constructor.
    explicit Noter(zel::MovableThread& movable, const cpu_set_t* bound = nullptr)
        : m_movable(movable), m_thread("noter", [this, bound] { Run(bound); }) {
        m_started.Wait();
    }
    ~Noter() {
        // Set before the wake-up, so the woken loop sees it and ends.
        m_stop = true;
        m_turn.Set();
    }

    int Id() const { return m_id; }
    void NoteAgain() {
        // Cleared before the thread is woken; otherwise the previous round's signal would end the
        // wait at once.
        m_noted.Reset();
        m_turn.Set();
        m_noted.Wait();
    }

private:
    void Run(const cpu_set_t* bound) {
        if (bound)
            Bind(0, *bound);
        m_id = zel::CurrentThreadId();
        m_movable.Note();
        m_started.Set();
        while (m_turn.Wait() && !m_stop) {
            // Cleared before m_noted is set, because the next NoteAgain may follow immediately and
            // its signal would be lost.
            m_turn.Reset();
            m_movable.Note();
            m_noted.Set();
        }
    }

    zel::MovableThread& m_movable;
    std::atomic<int> m_id = 0;
    std::atomic<bool> m_stop = false;
    zel::Event m_started;
    zel::Event m_turn;
    zel::Event m_noted;
    // Declared last, so everything that Run uses is constructed before the thread starts.
    zel::Thread m_thread;
};

}  // namespace

TEST(MovableThread, RunsOnTheProcessorOfTheThreadThatMovedItUntilItNotesItselfAgain) {
    zel::MovableThread movable;
    EXPECT_FALSE(movable.MoveHere()) << "no thread has noted itself";
    const cpu_set_t allowed = ProcessorsOf(0);
    Noter noter(movable);
    ASSERT_EQ(Listed(ProcessorsOf(noter.Id())), Listed(allowed));

    // Moved twice before it notes itself, onto the first processor and the last, it still goes back to where it
    // could run at first.
    for (const int here : {Listed(allowed).front(), Listed(allowed).back()}) {
        ASSERT_TRUE(Bind(0, Only(here)));
        ASSERT_TRUE(movable.MoveHere());
        EXPECT_EQ(Listed(ProcessorsOf(noter.Id())), std::vector{here});
        ASSERT_TRUE(Bind(0, allowed));
    }
    noter.NoteAgain();
    EXPECT_EQ(Listed(ProcessorsOf(noter.Id())), Listed(allowed));
}

TEST(MovableThread, IsNotMovedWhereItMayNotRun) {
    const cpu_set_t allowed = ProcessorsOf(0);
    const std::vector<int> processors = Listed(allowed);
    // On a single processor every thread may run where the caller does.
    const int theirs = processors.front();
    const int mine = processors.back();
    zel::MovableThread movable;
    const cpu_set_t bound = Only(theirs);
    const Noter noter(movable, &bound);
    ASSERT_TRUE(Bind(0, Only(mine)));
    // With processors 0 to 3 allowed, the noter is bound to 0 and the caller to 3, so the move is
    // refused.
    EXPECT_EQ(movable.MoveHere(), theirs == mine);
    EXPECT_EQ(Listed(ProcessorsOf(noter.Id())), std::vector{theirs});
    ASSERT_TRUE(Bind(0, allowed));
}
