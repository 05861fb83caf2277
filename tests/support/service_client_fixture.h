#pragma once

#include "gamedata/player/player_info.h"
#include "gamedata/player/player_param_game_data.h"
#include "network/service/player_requests.h"
#include "network/service/server_data_updater.h"
#include "tests/support/game_data_fixture.h"
#include "tests/support/service_rig.h"

namespace test {

/// The records and the request core of a cabinet with musics 87 and 2000, against the embedded service.
class ServiceClientTest : public GameDataTest {
protected:
    ServiceClientTest() {
        InitServiceRequests();
        BootWithMusics(MusicXml(87, "") + MusicXml(2000, ""));
    }
    /// With the musics and tables of that data tree instead.
    explicit ServiceClientTest(Sandbox::Data data) : GameDataTest(data) {
        InitServiceRequests();
        Boot();
    }
    ~ServiceClientTest() override { network::TermServiceRequests(); }

    void Restart() {
        network::TermServiceRequests();
        ulm_exit();
        gamedata::GetCreditState() = {};
        InitServiceRequests();
        Boot();
    }

    void Frame() {
        UpdateServiceRequests();
        updater.Update();
        zel_thread_sleep(16);
    }

    /// Runs until the request has ended, and gives the frames that took.
    template <class Request>
    int FramesFor() {
        int frames = 0;
        for (; network::GetServiceRequest<Request>().IsPending(); ++frames)
            Frame();
        return frames;
    }

    template <class Request>
    bool Succeeds(bool queued) {
        FramesFor<Request>();
        return queued && network::GetServiceRequest<Request>().HasSucceeded();
    }

    /// Logs a card in and loads it, with a new profile of that name when it has none.
    void Enter(const std::string& card = ServiceRig::kCard, const std::string& name = "QUILL") {
        const auto load = [&] {
            return Succeeds<COrbServGameLoad>(OrbinetSetRequestGameLoad("N" + card.substr(1), card));
        };
        ResetAllGameData();
        ResetPlayerRequests();
        ASSERT_EQ(ServiceRig::LogIn(card), UlmCardStatus::Ok);
        ASSERT_TRUE(load());
        if (gamedata::GetPlayerInfo().result == gamedata::ProfileResult::New) {
            ASSERT_TRUE(Succeeds<COrbServGameNew>(OrbinetSetRequestGameNew(name)));
            ASSERT_TRUE(load());
        }
        ASSERT_TRUE(Succeeds<COrbServGameLoadMusic>(OrbinetSetRequestGameMusicDataLoad()));
        ASSERT_TRUE(Succeeds<COrbServGameLoadRival>(OrbinetSetRequestGameRivalDataLoad()));
        gamedata::GameData<CPlayerParamGameData>().TakeOverLoadedParams();
        gamedata::GetPlayerInfo().hasCard = true;
    }

    int Sends(const std::string& method) const { return log.Count("game.qm6_" + method + ":"); }

    ServiceRig rig{sandbox};
    CServerDataUpdater updater;
};

}  // namespace test
