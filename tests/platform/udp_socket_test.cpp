// The UDP seam over 127.0.0.1: datagrams with their sender, answers sent
// back, two servers on one port, and what it refuses.
#include "platform/udp_socket.h"

#include <gtest/gtest.h>

#include <poll.h>

#include <memory>
#include <string>

namespace {

// Waits (a bounded time) for a datagram and takes it.
std::optional<udp_peer> receive(udp_socket& socket, std::string& datagram) {
    // Poll for up to 5000 ms, so a datagram that never arrives fails the test instead of hanging
    // it.
    pollfd watched{socket.descriptor(), POLLIN, 0};
    // A timeout or poll error gives nullopt before receive_from is tried.
    if (::poll(&watched, 1, 5000) != 1) return std::nullopt;
    return socket.receive_from(datagram);
}

TEST(udp_socket, a_datagram_comes_with_its_sender_and_the_answer_goes_back_to_it) {
    const auto server = make_udp_socket(), client = make_udp_socket();
    // Port 0 lets the system choose; open answers an empty string on success and port() then
    // reports the chosen port.
    ASSERT_EQ(server->open("127.0.0.1", 0), "");
    ASSERT_EQ(client->open("127.0.0.1", 0), "");
    ASSERT_GT(server->port(), 0);
    std::string datagram;
    // receive_from does not block: with nothing queued it returns an empty result at once.
    EXPECT_FALSE(server->receive_from(datagram)); // none waiting: no wait either

    ASSERT_TRUE(client->send_to({"127.0.0.1", server->port()}, "alpacadiscovery1"));
    const std::optional<udp_peer> sender = receive(*server, datagram);
    ASSERT_TRUE(sender);
    EXPECT_EQ(datagram, "alpacadiscovery1");
    EXPECT_EQ(sender->address, "127.0.0.1");
    EXPECT_EQ(sender->port, client->port());

    // The answer goes to the address and port the datagram came from.
    ASSERT_TRUE(server->send_to(*sender, std::string("{\"AlpacaPort\":11111}")));
    const std::optional<udp_peer> answered_by = receive(*client, datagram);
    ASSERT_TRUE(answered_by);
    EXPECT_EQ(datagram, "{\"AlpacaPort\":11111}");
    EXPECT_EQ(answered_by->port, server->port());

    // Longer than the room given: cut, and the next one is whole.
    ASSERT_TRUE(client->send_to({"127.0.0.1", server->port()}, "0123456789"));
    ASSERT_TRUE(client->send_to({"127.0.0.1", server->port()}, "ab"));
    // The bounded receive takes no size, so the test polls itself before calling receive_from with
    // room for 4 bytes.
    pollfd watched{server->descriptor(), POLLIN, 0};
    ASSERT_EQ(::poll(&watched, 1, 5000), 1);
    // With room for 4, "0123456789" arrives as "0123", and the next receive gets "ab" whole rather
    // than the cut-off rest.
    ASSERT_TRUE(server->receive_from(datagram, 4));
    EXPECT_EQ(datagram, "0123");
    ASSERT_TRUE(receive(*server, datagram));
    EXPECT_EQ(datagram, "ab");
}

TEST(udp_socket, two_servers_on_one_host_bind_the_same_port) {
    const auto first = make_udp_socket(), second = make_udp_socket();
    ASSERT_EQ(first->open("127.0.0.1", 0), "");
    // The second open on a port already in use succeeds.
    EXPECT_EQ(second->open("127.0.0.1", first->port()), "");
    EXPECT_EQ(second->port(), first->port());
    second->close();
    // close sets the descriptor back to -1 and port() back to 0.
    EXPECT_EQ(second->descriptor(), -1);
    EXPECT_EQ(second->port(), 0);
}

TEST(udp_socket, a_bad_address_or_port_is_refused_with_its_reason) {
    const auto socket = make_udp_socket();
    // A failed open answers its reason as text and leaves the socket unopened, descriptor -1.
    EXPECT_EQ(socket->open("localhost:1", 0), "Invalid IP address localhost:1");
    EXPECT_EQ(socket->open("127.0.0.1", 65536), "Invalid port 65536");
    EXPECT_EQ(socket->descriptor(), -1);
    EXPECT_FALSE(socket->send_to({"127.0.0.1", 9}, "closed")); // not open
    ASSERT_EQ(socket->open("127.0.0.1", 0), "");
    EXPECT_FALSE(socket->send_to({"no address", 9}, "x"));
    // send_to refuses an unopened socket, an address that does not parse, and a negative port.
    EXPECT_FALSE(socket->send_to({"127.0.0.1", -1}, "x"));
}

} // namespace
