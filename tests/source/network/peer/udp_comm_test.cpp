#include "network/peer/udp_comm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/zel/hash.h"
#include "host/zel/net_info.h"

namespace {

constexpr std::uint8_t kPacketId = 3;

std::uint16_t ChecksumOf(std::string packet) {
    packet[6] = packet[7] = '\0';
    return zel_crc16(0, zel::AsBytes(packet));
}

/// The packet with its checksum made anew, as a sender that lays out a packet otherwise would.
std::string Summed(std::string packet) {
    const std::uint16_t sum = ChecksumOf(packet);
    packet[6] = static_cast<char>(sum >> 8);
    packet[7] = static_cast<char>(sum);
    return packet;
}

/// A cabinet's packets as the other cabinets of the shop read them, and a stranger's socket on its subnet.
class ShopPackets : public testing::Test {
protected:
    ShopPackets() {
        zel::SetOwnAddress(zel::PrivateAddress(1));
        EXPECT_TRUE(comm.Init());
        comm.Register(kPacketId, [this](const ZelEndpoint&, std::string_view payload) { heard.emplace_back(payload); });
        zel_net_bind(sender, 0);
    }
    ~ShopPackets() override {
        comm.Finish();
        zel::SetOwnAddress(std::nullopt);
    }

    /// The payloads that the cabinet's handler took of this packet.
    std::vector<std::string> Hear(std::string_view packet) {
        heard.clear();
        zel_net_sendto(sender, {zel::PrivateAddress(1), UDPComm::kPort}, packet);
        comm.Poll();
        return heard;
    }

    UDPComm comm;
    ZelSocket sender = zel_net_socket();
    std::vector<std::string> heard;
};

// The header that the other cabinets read: the product's id, the packet's, the whole length and a checksum of the
// packet with the checksum's own bytes naught, each big-endian.
TEST(ShopPacket, IsLaidOutAsTheOtherCabinetsReadIt) {
    const std::string packet = UDPComm::BuildPacket(kPacketId, "abc");
    ASSERT_EQ(packet.size(), 11u);
    EXPECT_EQ(packet.substr(0, 6), std::string("QXR\x03\x00\x0b", 6));
    const std::uint16_t sum = ChecksumOf(packet);
    EXPECT_EQ(static_cast<std::uint8_t>(packet[6]), sum >> 8);
    EXPECT_EQ(static_cast<std::uint8_t>(packet[7]), sum & 0xff);
    EXPECT_EQ(packet.substr(8), "abc");
}

// A packet reaches its handler whole; one with any byte changed, cut short, of another packet id, product or of a
// length that it does not have reaches nothing, even summed anew.
TEST_F(ShopPackets, OnlyAWholePacketOfARegisteredIdIsHandled) {
    const std::string packet = UDPComm::BuildPacket(kPacketId, "payload");
    EXPECT_EQ(Hear(packet), std::vector<std::string>{"payload"});
    EXPECT_EQ(Hear(UDPComm::BuildPacket(kPacketId, "")), std::vector<std::string>{""});
    for (std::size_t at = 0; at < packet.size(); ++at) {
        std::string changed = packet;
        changed[at] = static_cast<char>(changed[at] ^ 0x10);
        EXPECT_TRUE(Hear(changed).empty()) << at;
    }
    EXPECT_TRUE(Hear(packet.substr(0, packet.size() - 1)).empty());
    EXPECT_TRUE(Hear(packet.substr(0, 7)).empty());
    EXPECT_TRUE(Hear(UDPComm::BuildPacket(kPacketId + 1, "payload")).empty());
    for (const std::size_t at : {0, 2, 4, 5}) {
        std::string changed = packet;
        changed[at] = static_cast<char>(changed[at] ^ 0x01);
        EXPECT_TRUE(Hear(Summed(changed)).empty()) << at;
    }
    EXPECT_TRUE(Hear(Summed(packet + "x")).empty());
}

// A packet goes out of at most 1024 bytes, header and all; a longer one is not sent.
TEST_F(ShopPackets, APacketLongerThanTheLongestIsNotSent) {
    const ZelEndpoint self{zel::PrivateAddress(1), UDPComm::kPort};
    EXPECT_EQ(comm.SendTo(self, kPacketId, std::string(1016, 'a')), 1024);
    EXPECT_LT(comm.SendTo(self, kPacketId, std::string(1017, 'a')), 0);
    EXPECT_LT(comm.SendTo(self, kPacketId, std::string(1025, 'a')), 0);
    comm.Poll();
    EXPECT_EQ(heard, std::vector<std::string>{std::string(1016, 'a')});
}

// A poll hands on at most 129 packets, and the next poll those left; a second cabinet on the same port does not open.
TEST_F(ShopPackets, APollTakesAtMost129PacketsAndAPortOpensOnce) {
    constexpr int kMostPerPoll = 129;
    for (int packet = 0; packet <= kMostPerPoll; ++packet)
        zel_net_sendto(sender, {zel::PrivateAddress(1), UDPComm::kPort},
                       UDPComm::BuildPacket(kPacketId, std::to_string(packet)));
    comm.Poll();
    ASSERT_EQ(heard.size(), static_cast<std::size_t>(kMostPerPoll));
    EXPECT_EQ(heard.front(), "0");
    comm.Poll();
    EXPECT_EQ(heard.back(), std::to_string(kMostPerPoll));

    UDPComm second;
    EXPECT_FALSE(second.Init());
    EXPECT_FALSE(second.IsOpen());
}

}  // namespace
