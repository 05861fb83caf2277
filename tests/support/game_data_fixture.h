#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gamedata/credit_state.h"
#include "gamedata/data_table.h"
#include "gamedata/music/play_context.h"
#include "gamedata/registry.h"
#include "gamedata/service_link.h"
#include "gamedata/settings/cabinet_devices.h"
#include "gamedata/switches/event_params.h"
#include "host/ulm/system.h"
#include "host/zel/env.h"
#include "host/zel/time.h"
#include "platform/property.h"
#include "tests/support/sandbox.h"

namespace test {

/// A cabinet with empty storage and a stepped clock. A test puts its files there, then calls Boot.
class GameDataTest : public ::testing::Test {
protected:
    explicit GameDataTest(Sandbox::Data data = Sandbox::Data::Empty) : sandbox(data) { gamedata::ForgetDataTables(); }

    ~GameDataTest() override {
        // The credit library's last write lands in this cabinet's storage, and the next test starts from its own.
        ulm_exit();
        gamedata::DestroyGameDataRegistry();
        gamedata::ClearEventParams();
        gamedata::GetCreditState() = {};
        gamedata::SetPlayContext(nullptr);
        gamedata::SetServiceLink(nullptr);
        gamedata::SetCabinetDevices(nullptr);
    }

    /// Also restarts a cabinet that is running.
    static void Boot() {
        gamedata::DestroyGameDataRegistry();
        gamedata::ForgetDataTables();
        CreateGameDataRegistry();
    }

    static void SetRegion(char letter) {
        zel::SetEnvString("/env/profile/soft_id_code", std::string("QXR:") + letter + ":F:A:2026010100");
    }

    /// Leaves the stepped clock, so that the other threads run while the test's own waits.
    void UseRealClock() { m_clock.reset(); }

    /// Sets the platform's clock, forwards or back.
    void SetTime(std::int64_t seconds) {
        m_clock.reset();
        m_clock.emplace(seconds);
    }

    /// Boots with a music database of these "music" nodes.
    void BootWithMusics(const std::string& musics) const {
        sandbox.Put("/vudo/others/music_db.xml", "<mdb>" + musics + "</mdb>");
        Boot();
    }

    /// A node that holds the XML, as a service answer does. It lives as long as the test.
    platform::PropertyNode Reply(const std::string& xml) {
        return m_replies.emplace_back(CZelProperty::Parse("<game>" + xml + "</game>")).RequireNode("game");
    }

    Sandbox sandbox;
    LogCapture log;

private:
    std::optional<zel::SteppedClock> m_clock{std::in_place};
    std::vector<CZelProperty> m_replies;
};

/// Elements in short: Xml({{"a", 1}, {"b", "text"}}) is <a>1</a><b>text</b>.
struct XmlField {
    XmlField(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
    XmlField(std::string name, std::int64_t value) : XmlField(std::move(name), std::to_string(value)) {}
    std::string name, value;
};

inline std::string Xml(std::initializer_list<XmlField> fields) {
    std::string xml;
    for (const XmlField& field : fields)
        xml += '<' + field.name + '>' + field.value + "</" + field.name + '>';
    return xml;
}

inline std::string Xml(const std::string& name, std::initializer_list<XmlField> fields) {
    return Xml({{name, Xml(fields)}});
}

/// A chart of the music database, with the level as the player sees it and the file's limited code.
inline std::string ChartXml(const std::string& slot, int level, int limited = 3, int price = -1) {
    return Xml(slot, {{"difnum", level}, {"limited", limited}, {"price", price}});
}

inline std::string MusicXml(int id, const std::string& info, const std::string& charts = ChartXml("novice", 1)) {
    return "<music id=\"" + std::to_string(id) + "\">" + Xml({{"info", info}, {"difficulty", charts}}) + "</music>";
}

}  // namespace test
