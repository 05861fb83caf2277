#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "gamedata/catalog/achievements.h"
#include "gamedata/registry.h"
#include "gamedata/rules/player_queries.h"
#include "host/zel/fs.h"
#include "host/zel/log.h"
#include "network/service/request_core.h"
#include "platform/property.h"

namespace {

/// The one number below kServiceMethodCount that names no request.
constexpr std::uint32_t kUnusedMethodNumber = 20;

/// The data tree as built, under a storage of the fuzzer's own, and every record of the cabinet, made once.
void Boot() {
    static const bool booted = [] {
        const std::filesystem::path root = "/tmp/replies-fuzzer-" + std::to_string(getpid());
        std::filesystem::create_directories(root / "dev/nvram");
        zel::MountHostFolders("/", {root.string(), "build/data"}, zel::Access::Writable);
        zel::SetConsoleLogLevel(zel::LogLevel::Fatal);
        CreateGameDataRegistry();
        return true;
    }();
    (void)booted;
}

}  // namespace

/// The entry point for libFuzzer: see scripts/fuzz-replies. Weak, since the folder's test binary holds the peer
/// message fuzzer's too. The first byte is the request's number, the rest is what the service's reply holds.
extern "C" __attribute__((weak)) int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Boot();
    if (size == 0)
        return 0;
    const std::uint32_t number = data[0] % network::kServiceMethodCount;
    if (number == kUnusedMethodNumber)
        return 0;
    const auto method = static_cast<network::ServiceMethod>(number);
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const CZelProperty tree = CZelProperty::Parse("<game>" + std::string(body) + "</game>");
    const platform::PropertyNode reply = tree.Find("game");
    if (!reply)
        return 0;
    COrbServBase& request = network::GetServiceRequest(method);
    request.SetRequest();
    bool read = false;
    try {
        read = request.ReadNodes(reply);
    } catch (const PropertyUtility::PropertyException&) {
    }
    request.GetResponse(read);
    // The total result looks for achievements in what the replies have loaded.
    if (read) {
        UpdatePlayerStatistics();
        for (const auto source : {gamedata::ConditionSource::ChartRecords, gamedata::ConditionSource::Tallies})
            gamedata::FindNewAchievements(source);
    }
    return 0;
}
