/*
 * Connects a sandboxed cabinet to the embedded service and drives its card manager. The
 * constructor copies the service's settings from the checkout into the sandbox, writes the client
 * configuration and sets the database path and cabinet name in the environment. The card helpers
 * start a request and then poll its wait function until it stops being busy. The sandbox should
 * outlive the rig, since it holds the files and environment that the rig relies on.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "gamedata/data_table.h"
#include "host/cabinet/faults.h"
#include "host/service/database.h"
#include "host/ulm/card_manager.h"
#include "host/zel/env.h"
#include "host/zel/thread.h"
#include "tests/support/sandbox.h"

namespace test {

/// Gives a sandboxed cabinet the embedded service, with the project's settings and an empty file.
class ServiceRig {
public:
    static constexpr const char* kCard = "E004010203040506";
    static constexpr const char* kOtherCard = "E0040102030405AA";
    static constexpr const char* kPin = "1234";
    static constexpr const char* kClientKey = "0123456789abcdef0123456789abcdef";

    explicit ServiceRig(const Sandbox& sandbox) : m_path(sandbox.HostPath("/service.db")) {
        ulm_exit();
        for (const std::string file : {"service/service.xml", "service/events.xml"}) {
            std::stringstream content;
            content << std::ifstream(CheckoutFolder() / "content" / file).rdbuf();
            sandbox.Put("/data/" + file, content.str());
        }
        sandbox.Put("/mnt/orb3-config.xml", std::string("<orb3><client_key>") + kClientKey + "</client_key></orb3>");
        // The client key is read again from the new configuration.
        gamedata::ForgetDataTables();
        zel::SetEnvString("/env/service/database", m_path);
        BecomeCabinet("first");
    }
    ~ServiceRig() {
        ulm_exit();
        cabinet::ClearFaults();
    }

    const std::string& GetPath() const { return m_path; }
    // Can be called again in the middle of a test to go on as another cabinet.
    static void BecomeCabinet(const std::string& name) { zel::SetEnvString("/env/profile/system_id", name); }

    /// The first value that a query finds in the service's file.
    std::string Ask(service::Sql sql) const {
        service::Database database(m_path);
        service::Rows row = database.Query(sql);
        // No row and an empty first column both give an empty string.
        return row.Next() ? row.Text(0) : "";
    }

    /// Polls once a frame until the answer is not `busy`.
    template <class Poll, class Result>
    static Result Await(Poll poll, Result busy) {
        // Polls once before the first sleep, so an answer that is ready at once costs no time.
        Result result = poll();
        for (; result == busy; result = poll())
            zel_thread_sleep(16);
        return result;
    }

    // Each poll gets the same status variable, and its value after the last poll is returned; it
    // stays Unset if no poll writes it.
    static UlmCardStatus AwaitCard(UlmWait (*wait)(UlmCardStatus&)) {
        UlmCardStatus status = UlmCardStatus::Unset;
        Await([&] { return wait(status); }, UlmWait::Busy);
        return status;
    }

    static UlmCardStatus Inquire(const std::string& card) {
        ulm_cardmng_inquire(card, UlmCardKind::Vicinity, false);
        // The lambda captures nothing, so it converts to the plain function pointer that AwaitCard
        // takes; the inquiry's details are dropped.
        return AwaitCard([](UlmCardStatus& status) {
            UlmCardInquiry inquiry;
            return ulm_cardmng_inquire_wait(status, inquiry);
        });
    }

    /// Registers the card first when it is new.
    static UlmCardStatus LogIn(const std::string& card = kCard, const std::string& pin = kPin) {
        // Other inquiry results go straight to the login, whose status is the one returned.
        if (Inquire(card) == UlmCardStatus::NewCard) {
            ulm_cardmng_cardactivate(card, UlmCardKind::Vicinity, pin);
            EXPECT_EQ(AwaitCard(ulm_cardmng_cardactivate_wait), UlmCardStatus::Ok);
        }
        ulm_cardmng_playerlogin(pin);
        return AwaitCard(ulm_cardmng_playerlogin_wait);
    }

private:
    std::string m_path;
};

}  // namespace test
