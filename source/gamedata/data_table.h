#pragma once

#include <atomic>
#include <mutex>

namespace detail {
inline std::atomic<int> g_dataTableGeneration{1};
}

namespace gamedata {

/// A constant table that is read from the data at its first use, on whichever thread that is.
template <class Table>
class DataTable {
public:
    explicit constexpr DataTable(Table (*load)()) : m_load(load) {}

    const Table& operator*() {
        const int generation = detail::g_dataTableGeneration;
        if (m_generation != generation) {
            const std::scoped_lock lock(m_mutex);
            if (m_generation != generation) {
                m_table = m_load();
                m_generation = generation;
            }
        }
        return m_table;
    }
    const Table* operator->() { return &**this; }

private:
    Table (*m_load)();
    Table m_table;
    std::atomic<int> m_generation{0};
    std::mutex m_mutex;
};

/// A value worked out from the data on one thread, such as a tree of names: made again at its first use after the
/// tables are forgotten; without a maker it starts over empty.
template <class Value>
class DataCache {
public:
    explicit DataCache(Value (*make)() = nullptr) : m_make(make) {}

    Value& operator*() {
        if (const int generation = detail::g_dataTableGeneration; m_generation != generation) {
            m_value = m_make ? m_make() : Value{};
            m_generation = generation;
        }
        return m_value;
    }
    Value* operator->() { return &**this; }

private:
    Value (*m_make)();
    Value m_value{};
    int m_generation = 0;
};

/// Has every table read again at its next use, for when another data tree is mounted. No row may be in use.
inline void ForgetDataTables() {
    ++detail::g_dataTableGeneration;
}

/// Moves each time the tables are forgotten: what is worked out from the data is worked out again when it has moved.
inline int DataTablesGeneration() {
    return detail::g_dataTableGeneration;
}

}  // namespace gamedata
