// A UDP socket for the front ends that answer datagrams (discovery): bound
// to an address and port with address reuse, so that several servers on one
// host may listen on the same port; non-blocking, its descriptor watched by
// the event loop; a datagram received with its sender, and one sent to a peer.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// An IPv4 sender or receiver of datagrams.
struct udp_peer {
    std::string address; // dotted IPv4
    int port = 0;
};

class udp_socket {
public:
    virtual ~udp_socket() = default;

    // Binds to address:port (port 0: any free port) with SO_REUSEADDR and
    // SO_REUSEPORT. On failure nothing stays open and the answer is the
    // reason; empty on success. An open socket is closed first.
    virtual std::string open(const std::string& address, int port) = 0;
    virtual void close() = 0;
    // The descriptor for the event loop to watch; -1 while closed.
    virtual int descriptor() const = 0;
    // The port bound (a 0 becomes the port chosen); 0 while closed.
    virtual int port() const = 0;
    // Takes the next datagram waiting into `datagram` and answers its
    // sender; nothing when none is waiting. A datagram longer than
    // max_size is cut to it.
    virtual std::optional<udp_peer> receive_from(std::string& datagram, std::size_t max_size = 65507) = 0;
    // Sends one datagram; false when it was not sent (a full buffer, a bad
    // address): a datagram may be lost, and its sender asks again.
    virtual bool send_to(const udp_peer& peer, std::string_view datagram) = 0;
};

// POSIX sockets.
std::unique_ptr<udp_socket> make_udp_socket();
