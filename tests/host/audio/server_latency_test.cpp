#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "host/audio/server_latency.h"
#include "host/zel/time.h"

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

/// Long enough for the client library to try a server and give up on it.
constexpr milliseconds kGivingUp{300};

TEST(HeldMean, StartsAtTheFirstAnswerFollowsTheLaterOnesAndForgetsAServerThatWentAway) {
    audio::HeldMean mean;
    EXPECT_FALSE(mean.Held());

    mean.Note(microseconds(4000));
    EXPECT_EQ(mean.Held(), zel::Duration(microseconds(4000)));
    // Each later answer weighs a quarter, so that one answer at the top of the server's steps moves the mean a little.
    mean.Note(microseconds(8000));
    EXPECT_EQ(mean.Held(), zel::Duration(microseconds(5000)));
    mean.Note(microseconds(1000));
    EXPECT_EQ(mean.Held(), zel::Duration(microseconds(4000)));
    // Answers that hold steady bring it there within a second or so of them.
    for (int answer = 0; answer < 20; ++answer)
        mean.Note(microseconds(2000));
    EXPECT_NEAR(static_cast<double>(mean.Held()->count()), 2e6, 2e4);

    mean.Forget();
    EXPECT_FALSE(mean.Held());
    // A server that answers again starts the mean afresh, rather than from what the one before held; one that holds
    // nothing of the stream, as after it played silence, answers all the same.
    mean.Note(zel::Duration::zero());
    EXPECT_EQ(mean.Held(), zel::Duration::zero());
    mean.Note(microseconds(4000));
    EXPECT_EQ(mean.Held(), zel::Duration(microseconds(1000)));
}

/// A sound server's address, for the client library, while the test runs.
class ServerAddress {
public:
    explicit ServerAddress(const std::string& address) : m_before(Get()) { setenv(kVariable, address.c_str(), 1); }
    ~ServerAddress() {
        if (m_before)
            setenv(kVariable, m_before->c_str(), 1);
        else
            unsetenv(kVariable);
    }
    ServerAddress(const ServerAddress&) = delete;
    ServerAddress& operator=(const ServerAddress&) = delete;

private:
    static constexpr const char* kVariable = "PULSE_SERVER";
    static std::optional<std::string> Get() {
        const char* value = std::getenv(kVariable);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    std::optional<std::string> m_before;
};

/// A socket that takes the client's connection and closes it unanswered, as a server that goes away would.
class SilentServer {
public:
    explicit SilentServer(const std::filesystem::path& path) : m_path(path) {
        m_socket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
        EXPECT_EQ(bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
        EXPECT_EQ(listen(m_socket, 1), 0);
        m_thread = std::thread([this] {
            const int client = accept(m_socket, nullptr, nullptr);
            if (client >= 0) {
                m_accepted = true;
                close(client);
            }
        });
    }
    ~SilentServer() {
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        m_thread.join();
        std::filesystem::remove(m_path);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;

    bool Accepted() const { return m_accepted; }

private:
    std::filesystem::path m_path;
    int m_socket = -1;
    std::atomic<bool> m_accepted = false;
    std::thread m_thread;
};

TEST(ServerLatency, TellsNothingOfAServerThatIsNotThereOrThatClosesBeforeItAnswers) {
    // The device's delay is then what the latency asked of the server leads one to expect, not a figure left over.
    const std::string name = "server-latency-" + std::to_string(getpid());
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(folder);
    {
        const ServerAddress nowhere("unix:" + (folder / "none").string());
        const audio::ServerLatency latency;
        EXPECT_FALSE(latency.Held());
        std::this_thread::sleep_for(kGivingUp);
        EXPECT_FALSE(latency.Held());
    }
    {
        const SilentServer server(folder / "silent");
        const ServerAddress silent("unix:" + (folder / "silent").string());
        const audio::ServerLatency latency;
        const zel::Duration end = zel::Now() + kGivingUp;
        while (!server.Accepted() && zel::Now() < end)
            std::this_thread::sleep_for(milliseconds(10));
        EXPECT_TRUE(server.Accepted());
        std::this_thread::sleep_for(kGivingUp);
        EXPECT_FALSE(latency.Held());
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
