#include "host/launcher/boot.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <CLI/App.hpp>
#include <CLI/Config.hpp>
#include <CLI/Formatter.hpp>

#include "host/zel/fs.h"
#include "tests/support/sandbox.h"

using namespace launcher;
using testing::HasSubstr;

namespace {

std::string g_softId;

/// Minds its destination record as the game does.
constexpr EntryPoints kGame = {
    [](const char* softId, const ZelNode*) {
        g_softId = softId;
        return zel_fs_stat("/dev/raw/a.dest").has_value();
    },
    [] { return zel::WriteFile("/dev/raw/a.dest", "") ? 7 : 1; },
};

class BootTest : public testing::Test {
protected:
    BootTest() {
        m_options.state = m_folder.Path() / "state";
        m_options.data = m_folder.Path();
        for (const char* tree : {"data", "vudo", "prop"})
            std::filesystem::create_directory(m_options.data / tree);
    }

    std::string BootFailure() const {
        try {
            const Boot boot(m_options);
        } catch (const BootError& error) {
            return error.what();
        }
        return {};
    }

    test::TemporaryFolder m_folder;
    Options m_options;
};

std::optional<int> Parse(Options& options, std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "quillmarrow");
    CLI::App app;
    return ParseCommandLine(app, options, static_cast<int>(arguments.size()), arguments.data());
}

}  // namespace

TEST_F(BootTest, ANewStateFolderIsReadyToPlay) {
    m_options.cabinet = display::Cabinet::Wlk;
    const Boot boot(m_options);
    const RunResult result = boot.Run(kGame);
    EXPECT_EQ(std::tuple(result.exitCode, result.initialised, result.destinationRebuilt), std::tuple(7, true, false));
    EXPECT_EQ(g_softId, "QXRAGA2026010100");
    EXPECT_EQ(zel_env_read_string("/env/profile/soft_id_code"), "QXR:A:G:A:2026010100");
    EXPECT_THAT(*zel::ReadFile("/dev/nvram/rb_io.xml"), HasSubstr(">ffffffff000000000000000000000000<"));
    EXPECT_THAT(*zel::ReadFile("/dev/nvram/rb_clock.xml"), HasSubstr(">01000000"));
    EXPECT_FALSE(zel::WriteFile("/data/new", ""));
}

TEST_F(BootTest, KeepsAnOperatorsSettingsAndSuppliesUnsetOnes) {
    const std::string calibrated = R"(<cabinet><io __type="bin">00f000f0000000001000100000000000</io></cabinet>)";
    {
        const Boot boot(m_options);
        zel::WriteFile("/dev/nvram/rb_io.xml", calibrated);
        zel::WriteFile("/dev/nvram/rb_clock.xml", R"(<cabinet><clock __type="bin">00000000907e0000</clock></cabinet>)");
    }
    const Boot boot(m_options);
    EXPECT_EQ(zel::ReadFile("/dev/nvram/rb_io.xml"), calibrated);
    EXPECT_THAT(*zel::ReadFile("/dev/nvram/rb_clock.xml"), HasSubstr(">01000000"));
}

// A calibration or a clock setting that cannot be read as the game reads it is the cabinet's own, damaged: the start
// leaves it for the game to tell and to ask for again, and supplies the factory's only where the file is missing or
// unset.
TEST_F(BootTest, LeavesADamagedSettingForTheGameToTell) {
    const std::string damagedIo[] = {
        // Cut short.
        "<cabinet><io __type=\"bin\">00f000f0",
        // Readable, but its block misnamed, of another type or of another size.
        R"(<cabinet><iq __type="bin">00f000f0000000001000100000000000</iq></cabinet>)",
        R"(<cabinat><io __type="bin">00f000f0000000001000100000000000</io></cabinat>)",
        R"(<cabinet><io __type="str">00f000f0000000001000100000000000</io></cabinet>)",
        R"(<cabinet><io __type="bin">00f000f00000000010001000</io></cabinet>)",
    };
    for (const std::string& damaged : damagedIo) {
        {
            const Boot boot(m_options);
            zel::WriteFile("/dev/nvram/rb_io.xml", damaged);
            zel::WriteFile("/dev/nvram/rb_clock.xml", "<cabinet/>");
        }
        const Boot boot(m_options);
        EXPECT_EQ(zel::ReadFile("/dev/nvram/rb_io.xml"), damaged);
        EXPECT_EQ(zel::ReadFile("/dev/nvram/rb_clock.xml"), "<cabinet/>");
    }
}

// The service knows a cabinet by its serial numbers: one that starts again on another address is still itself, while
// a cabinet of its own first started on another address differs.
TEST_F(BootTest, ACabinetKeepsItsSerialNumbersWhenItStartsOnAnotherAddress) {
    const struct {
        const char* path;
        std::size_t digits;
    } serials[] = {{"/env/profile/system_id", 20},
                   {"/env/profile/hardware_id", 20},
                   {"/env/profile/license_id", 20},
                   {"/env/profile/account_id", 20},
                   {"/env/profile/software_id", 8}};
    const auto systemId = [&](std::uint8_t last) {
        m_options.address = ZelAddress{127, 0, 0, last};
        const Boot boot(m_options);
        std::string all;
        for (const auto& serial : serials) {
            const std::string digits = zel_env_read_string(serial.path).value_or("");
            EXPECT_EQ(digits.size(), serial.digits) << serial.path;
            EXPECT_EQ(digits.find_first_not_of("0123456789ABCDEF"), std::string::npos) << digits;
            all += digits;
        }
        return all;
    };
    const std::string first = systemId(2);
    EXPECT_EQ(systemId(3), first);
    m_options.state = m_folder.Path() / "another";
    const std::string second = systemId(3);
    EXPECT_NE(second, first);
    EXPECT_EQ(systemId(2), second);
    // A kept address that a write cut short left empty is kept anew, from this start's own address.
    std::vector<std::string> cut;
    for (const std::uint8_t last : {4, 5}) {
        m_options.state = m_folder.Path() / ("cut" + std::to_string(last));
        std::filesystem::create_directories(m_options.state);
        std::ofstream(m_options.state / "serial_origin").flush();
        cut.push_back(systemId(last));
    }
    EXPECT_NE(cut[0], cut[1]);
    EXPECT_EQ(systemId(4), cut[1]);
    // One larger than memory is read no further than an address may reach, and is kept.
    std::filesystem::resize_file(m_options.state / "serial_origin", test::kLargerThanMemory);
    const std::string huge = systemId(6);
    EXPECT_NE(huge, cut[1]);
    EXPECT_EQ(systemId(7), huge);
}

TEST_F(BootTest, LetsTheGameRebuildAnotherRegionsFolder) {
    m_options.region = 'j';
    EXPECT_EQ(BootFailure(), "");
    m_options.region = 'a';
    const RunResult result = Boot(m_options).Run(kGame);
    EXPECT_FALSE(result.initialised);
    EXPECT_TRUE(result.destinationRebuilt);
}

TEST_F(BootTest, SaysWhyItCannotStart) {
    {
        const Boot first(m_options);
        EXPECT_THAT(BootFailure(), HasSubstr("another cabinet is using"));
    }
    std::filesystem::remove(m_options.data / "vudo");
    EXPECT_THAT(BootFailure(), HasSubstr("vudo is missing"));
    m_options.state /= "lock";
    EXPECT_THAT(BootFailure(), HasSubstr("cannot write to the state folder"));
    // A folder where the lock file lies is named.
    m_options.state = m_options.state.parent_path();
    std::filesystem::remove(m_options.state / "lock");
    std::filesystem::create_directories(m_options.state / "lock" / "inside");
    EXPECT_THAT(BootFailure(), HasSubstr((m_options.state / "lock").string() + ": Is a directory"));
}

TEST(CommandLine, TakesGoodValuesAndRefusesBadOnes) {
    Options options;
    EXPECT_FALSE(Parse(options, {"--region", "k", "--address", "127.0.0.3", "--set", "a/b=c=d", "--set", "e="}));
    EXPECT_EQ(options.region, 'k');
    EXPECT_EQ(options.address, (ZelAddress{127, 0, 0, 3}));
    EXPECT_EQ(options.settings, (zel::ConfigOverrides{{"a/b", "c=d"}, {"e", ""}}));
    for (const char* bad : {"--cabinet=x", "--region=ja", "--address=127.0.0", "--set=a", "--overlay=/none", "--what"})
        EXPECT_EQ(Parse(options, {bad}), kExitBadUsage) << bad;
}
