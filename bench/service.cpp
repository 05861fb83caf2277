/*
 * Times the service's answers against a database filled once with 10,000 players, and the lookup
 * of the client key. Both service benchmarks take the same FullService from GetService and send
 * their requests through Ask, which marks the benchmark as failed when the service refuses. What
 * SaveTrack stores stays in that database for the runs after it.
 */
#include "host/service/service.h"

#include <benchmark/benchmark.h>

#include "gamedata/data_table.h"
#include "host/service/line.h"
#include "network/service/request_nodes.h"
#include "tests/support/sandbox.h"

namespace {

/// 10,000 players with 20 chart records each; the first has all 15,360.
class FullService {
public:
    FullService() {
        service::Database& db = m_service.GetDatabase();
        // A single transaction spares a commit for each of the more than 200,000 inserts.
        service::Transaction transaction(db, service::Transaction::Kind::Write);
        for (int player = 1; player <= 10000; ++player) {
            db.Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (?1, ?1, ?1, '', 0)", {player});
            db.Run("INSERT INTO profiles VALUES (?1, ?1, 'NAME')", {player});
            // 15360 is 3072 * 5, so player 1 gets each pair of music and chart once. The others
            // get four neighbouring music ids with five charts each: player 3071 gets 3071, 0, 1
            // and 2.
            for (int chart = 0; chart < (player == 1 ? 15360 : 20); ++chart) {
                db.Run("INSERT INTO charts VALUES (?, ?, ?, 9000000, 2000, 2, 5, 500, 1, 0, 0, 0, 0)",
                       {player, (chart / 5 + player) % 3072, chart % 5});
            }
        }
        transaction.Commit();
    }

    void Ask(benchmark::State& state, const std::string& method, service::Message request, int player = 1) {
        const service::Message sent =
            std::move(request).With("k@", std::string(32, 'a')).With("refid", std::to_string(player));
        if (m_service.Answer({method, "", std::to_string(++m_calls)}, sent.Get(), service::Message().Get()) !=
            service::kSucceeded)
            state.SkipWithError("refused");
    }

private:
    // Declared before the service, whose database path comes from it, and so destroyed after it.
    test::Sandbox m_sandbox;
    service::Service m_service{m_sandbox.HostPath("/service.db")};
    int m_calls = 0;
};

FullService& GetService() {
    static FullService service;
    return service;
}

void LoadFullProfile(benchmark::State& state) {
    FullService& service = GetService();
    for (auto _ : state) {
        for (const char* method : {"game.qm6_load", "game.qm6_load_m", "game.qm6_load_r"})
            service.Ask(state, method, {});
    }
}
BENCHMARK(LoadFullProfile)->Unit(benchmark::kMillisecond);

void SaveTrack(benchmark::State& state) {
    FullService& service = GetService();
    // play is raised before its first use, so a run begins with music 2 and player 3. play % 10000
    // + 1 stays within the ids 1 to 10000 that the constructor inserted.
    for (int play = 1; auto _ : state) {
        ++play;
        service.Ask(state, "game.qm6_save_m",
                    service::Message()
                        .With("track/play_id", play)
                        .With("track/music_id", play % 3072)
                        .With("track/score", 9500000),
                    play % 10000 + 1);
    }
}
BENCHMARK(SaveTrack)->Unit(benchmark::kMillisecond);

/// The client key that every request of the game carries, as the request's node is built.
void ClientKey(benchmark::State& state) {
    const test::Sandbox sandbox;
    sandbox.Put("/mnt/orb3-config.xml", "<orb3><client_key>0123456789abcdef0123456789abcdef</client_key></orb3>");
    gamedata::ForgetDataTables();
    for (auto _ : state)
        benchmark::DoNotOptimize(network::GetClientKey());
}
BENCHMARK(ClientKey)->Unit(benchmark::kMicrosecond);

}  // namespace
