#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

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

/// A socket at `path` that listens for one client.
int Listen(const std::filesystem::path& path) {
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    path.string().copy(address.sun_path, sizeof(address.sun_path) - 1);
    EXPECT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    EXPECT_EQ(listen(listening, 1), 0);
    return listening;
}

/// A socket that takes the client's connection and closes it unanswered, as a server that goes away would.
class SilentServer {
public:
    explicit SilentServer(const std::filesystem::path& path) : m_path(path), m_socket(Listen(path)) {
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
    int m_socket;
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

/// A server's message in the form of the sound server's protocol: tagged values, big-endian.
class Message {
public:
    Message& U32(std::uint32_t value) { return Tag('L').Raw(value); }
    Message& Microseconds(std::uint64_t value) {
        return Tag('U').Raw(static_cast<std::uint32_t>(value >> 32)).Raw(static_cast<std::uint32_t>(value));
    }
    Message& Text(std::string_view text) {
        Tag('t');
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return Byte(0);
    }
    Message& Flag(bool on) { return Tag(on ? '1' : '0'); }
    /// Two channels of floats at 48 kHz, at full volume.
    Message& Stereo() {
        Tag('a').Byte(kFloat32).Byte(2).Raw(48000);
        Tag('m').Byte(2).Byte(kFrontLeft).Byte(kFrontRight);
        return Tag('v').Byte(2).Raw(kFullVolume).Raw(kFullVolume);
    }
    /// Properties of text, each stored with its terminating zero.
    Message& Properties(const std::vector<std::pair<std::string, std::string>>& properties) {
        Tag('P');
        for (const auto& [key, value] : properties) {
            Text(key).U32(static_cast<std::uint32_t>(value.size() + 1));
            Tag('x').Raw(static_cast<std::uint32_t>(value.size() + 1));
            m_bytes.insert(m_bytes.end(), value.begin(), value.end());
            Byte(0);
        }
        return Tag('N');
    }
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    static constexpr std::uint8_t kFloat32 = 5;
    static constexpr std::uint8_t kFrontLeft = 1;
    static constexpr std::uint8_t kFrontRight = 2;
    static constexpr std::uint32_t kFullVolume = 0x10000;

    Message& Tag(char tag) { return Byte(static_cast<std::uint8_t>(tag)); }
    Message& Byte(std::uint8_t value) {
        m_bytes.push_back(value);
        return *this;
    }
    Message& Raw(std::uint32_t value) {
        for (int shift = 24; shift >= 0; shift -= 8)
            Byte(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }
    std::vector<std::uint8_t> m_bytes;
};

/// A sound server that speaks as much of its protocol as the latency's connection needs: it lets the client in, and
/// answers each question for the streams with three, another process's, one without a process and this process's.
class AnsweringServer {
public:
    /// What this process's stream has in the server's buffer and in its sink's latency.
    static constexpr std::uint64_t kBufferMicroseconds = 3000;
    static constexpr std::uint64_t kSinkMicroseconds = 2000;

    explicit AnsweringServer(const std::filesystem::path& path) : m_path(path), m_socket(Listen(path)) {
        m_thread = std::thread([this] {
            m_client = accept(m_socket, nullptr, nullptr);
            while (m_client >= 0 && Answer()) {
            }
        });
    }
    ~AnsweringServer() {
        GoAway();
        shutdown(m_socket, SHUT_RDWR);
        close(m_socket);
        m_thread.join();
        if (m_client >= 0)
            close(m_client);
        std::filesystem::remove(m_path);
    }
    AnsweringServer(const AnsweringServer&) = delete;
    AnsweringServer& operator=(const AnsweringServer&) = delete;

    /// How often the client has asked for the streams.
    int Questions() const { return m_questions; }
    /// Ends the client's connection, as a server that stops does.
    void GoAway() {
        if (m_client >= 0)
            shutdown(m_client, SHUT_RDWR);
    }

private:
    static constexpr std::uint32_t kReply = 2;
    static constexpr std::uint32_t kAuthorize = 8;
    static constexpr std::uint32_t kSetClientName = 9;
    /// The oldest version that gives a stream's properties, which the client accepts.
    static constexpr std::uint32_t kVersion = 13;
    static constexpr std::size_t kDescriptorWords = 5;
    static constexpr std::uint32_t kControlChannel = 0xFFFFFFFF;

    bool Read(std::uint8_t* data, std::size_t size) const {
        for (std::size_t done = 0; done < size;) {
            const ssize_t got = read(m_client, data + done, size - done);
            if (got <= 0)
                return false;
            done += static_cast<std::size_t>(got);
        }
        return true;
    }
    static std::uint32_t At(const std::vector<std::uint8_t>& bytes, std::size_t at) {
        return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
               bytes[at + 3];
    }
    void Send(const Message& message) const {
        const std::uint32_t descriptor[kDescriptorWords] = {static_cast<std::uint32_t>(message.Bytes().size()),
                                                            kControlChannel, 0, 0, 0};
        std::vector<std::uint8_t> bytes;
        for (const std::uint32_t word : descriptor) {
            for (int shift = 24; shift >= 0; shift -= 8)
                bytes.push_back(static_cast<std::uint8_t>(word >> shift));
        }
        bytes.insert(bytes.end(), message.Bytes().begin(), message.Bytes().end());
        EXPECT_EQ(write(m_client, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    /// Reads one command, each a command's number and a tag, and answers it.
    bool Answer() {
        std::vector<std::uint8_t> descriptor(kDescriptorWords * 4);
        if (!Read(descriptor.data(), descriptor.size()))
            return false;
        std::vector<std::uint8_t> command(At(descriptor, 0));
        if (!Read(command.data(), command.size()) || command.size() < 10)
            return false;
        const std::uint32_t number = At(command, 1), tag = At(command, 6);
        Message reply;
        reply.U32(kReply).U32(tag);
        if (number == kAuthorize) {
            reply.U32(kVersion);
        } else if (number == kSetClientName) {
            reply.U32(1);
        } else {
            ++m_questions;
            const std::string other = std::to_string(getpid() + 1), own = std::to_string(getpid());
            Stream(reply, 0, 40000, {{"application.process.id", other}});
            Stream(reply, 1, 60000, {{"application.name", "nobody"}});
            Stream(reply, 2, kBufferMicroseconds, {{"application.process.id", own}});
        }
        Send(reply);
        return true;
    }
    static void Stream(Message& reply, std::uint32_t index, std::uint64_t buffer,
                       const std::vector<std::pair<std::string, std::string>>& properties) {
        reply.U32(index).Text("stream").U32(0).U32(index).U32(0).Stereo();
        reply.Microseconds(buffer).Microseconds(kSinkMicroseconds).Text("trivial").Text("test").Flag(false);
        reply.Properties(properties);
    }

    std::filesystem::path m_path;
    int m_socket;
    std::atomic<int> m_client = -1;
    std::atomic<int> m_questions = 0;
    std::thread m_thread;
};

/// Until `done`, for up to five seconds.
template <typename Done>
bool Within(Done done) {
    const zel::Duration end = zel::Now() + std::chrono::seconds(5);
    while (!done() && zel::Now() < end)
        std::this_thread::sleep_for(milliseconds(10));
    return done();
}

TEST(ServerLatency, HoldsWhatTheServerHasOfThisProcesssStreamAskingFiveTimesASecondUntilTheServerGoes) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("server-latency-answers-" + std::to_string(getpid()));
    AnsweringServer server(path);
    const ServerAddress address("unix:" + path.string());
    const audio::ServerLatency latency;
    ASSERT_TRUE(Within([&] { return latency.Held().has_value(); }));
    // The stream's buffer and its sink's latency, not those of another process's stream.
    EXPECT_EQ(latency.Held(),
              zel::Duration(microseconds(AnsweringServer::kBufferMicroseconds + AnsweringServer::kSinkMicroseconds)));
    // Asked every 0.2 s, however soon the answers come: over 0.6 s that is four questions at most, the first at once.
    const int before = server.Questions();
    std::this_thread::sleep_for(milliseconds(600));
    EXPECT_LE(server.Questions() - before, 4);
    server.GoAway();
    EXPECT_TRUE(Within([&] { return !latency.Held().has_value(); }));
}

}  // namespace
