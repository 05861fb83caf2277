#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <random>

#include "host/service/line.h"
#include "host/service/service.h"
#include "tests/support/sandbox.h"

namespace {

constexpr int kItems = 50;

/// Each save earns one packet and one of each of many items.
[[noreturn]] void SaveForEver(const std::string& path) {
    service::Service service(path);
    const service::Message save =
        service::Message().With("k@", std::string(32, 'a')).With("refid", "R").With("earned_gamecoin_packet", 1);
    for (int id = 0; id < kItems; ++id) {
        ZelNode* item = zel::Append(save.Get(), "item/info");
        zel::Write(item, "type", 6);
        zel::Write(item, "id", id);
        zel::Write(item, "diff_param", 1);
    }
    for (;;)
        service.Answer({"game.qm6_save", "", ""}, save.Get(), service::Message().Get());
}

TEST(ServiceFile, HoldsWholeSavesWhenCabinetsThatShareItAreKilled) {
    const test::TemporaryFolder folder;
    const std::string path = folder.Path() / "service.db";
    {
        service::Database db(path);
        db.Run("INSERT INTO cards (id, card_id, ref_id, data_id, balance) VALUES (1, 'C', 'R', 'D', 0)");
        db.Run("INSERT INTO profiles VALUES (1, 'CODE', 'NAME')");
    }
    std::mt19937 random(1);
    std::int64_t saves = 0;
    for (int round = 0; round < 40 || (saves == 0 && round < 1000); ++round) {
        pid_t cabinets[2];
        for (pid_t& cabinet : cabinets) {
            ASSERT_GE(cabinet = fork(), 0);
            if (cabinet == 0)
                SaveForEver(path);
        }
        for (const pid_t cabinet : cabinets) {
            usleep(random() % 20000);
            kill(cabinet, SIGKILL);
            waitpid(cabinet, nullptr, 0);
        }
        service::Database db(path);
        saves = db.Number("SELECT value FROM profile_values WHERE name = 'gamecoin_packet'").value_or(0);
        ASSERT_EQ(db.Number("SELECT sum(param) FROM items"), saves * kItems);
        ASSERT_EQ(db.Number("SELECT count(*) FROM pragma_integrity_check WHERE integrity_check = 'ok'"), 1);
    }
    EXPECT_GT(saves, 0);
}

}  // namespace
