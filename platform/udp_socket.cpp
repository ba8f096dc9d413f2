// The POSIX UDP socket: non-blocking, with address and port reuse.
#include "platform/udp_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Starts from a zeroed address, so fields left unset stay zero. The answer is false for a port
// outside 0..65535, or for text that inet_pton does not parse as a dotted IPv4 address (it returns
// 1 only on success).
bool to_address(const udp_peer& peer, sockaddr_in& address) {
    address = {};
    address.sin_family = AF_INET;
    if (peer.port < 0 || peer.port > 65535) return false;
    address.sin_port = htons(std::uint16_t(peer.port));
    return ::inet_pton(AF_INET, peer.address.c_str(), &address.sin_addr) == 1;
}

class posix_udp_socket final : public udp_socket {
public:
    posix_udp_socket() = default;
    ~posix_udp_socket() override { close(); }
    posix_udp_socket(const posix_udp_socket&) = delete;
    posix_udp_socket& operator=(const posix_udp_socket&) = delete;

    std::string open(const std::string& address_text, int port) override {
        // The earlier socket is closed first, so a failed open leaves the object closed, with
        // descriptor -1 and port 0.
        close();
        sockaddr_in address{};
        // The port is checked here as well as in to_address. Otherwise a bad port would be
        // reported as "Invalid IP address".
        if (port < 0 || port > 65535) return "Invalid port " + std::to_string(port);
        if (!to_address({address_text, port}, address)) return "Invalid IP address " + address_text;
        // Non-blocking, so recvfrom returns at once when no datagram waits instead of stalling the
        // event loop. Close-on-exec keeps the descriptor out of any program started later.
        const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) return "Could not create socket : " + std::string(std::strerror(errno));
        const int on = 1;
        // The calls short-circuit, so errno belongs to the first one that failed. It is copied
        // before ::close, which may change errno.
        if (::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0 ||
            ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on) != 0 ||
            ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            return "Could not bind " + address_text + " on UDP port " + std::to_string(port) + " : " + why;
        }
        sockaddr_in bound{};
        socklen_t size = sizeof bound;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &size);
        fd_ = fd;
        port_ = ntohs(bound.sin_port);
        return {};
    }

    // Can be called repeatedly; it resets both fields to the closed values that descriptor() and
    // port() report.
    void close() override {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        port_ = 0;
    }

    int descriptor() const override { return fd_; }
    int port() const override { return port_; }

    std::optional<udp_peer> receive_from(std::string& datagram, std::size_t max_size) override {
        if (fd_ < 0) return std::nullopt;
        // The buffer is sized to max_size up front. UDP drops whatever does not fit, so a longer
        // datagram arrives cut.
        datagram.resize(max_size);
        sockaddr_in from{};
        for (;;) {
            socklen_t size = sizeof from;
            const ssize_t got =
                ::recvfrom(fd_, datagram.data(), datagram.size(), 0, reinterpret_cast<sockaddr*>(&from), &size);
            // A signal interrupting the call is retried rather than reported as "nothing waiting".
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) {
                datagram.clear();
                return std::nullopt; // none waiting, or an error the next datagram clears
            }
            // Shrinks to the bytes received: a 12-byte datagram read into a 65507-byte buffer
            // leaves size 12.
            datagram.resize(std::size_t(got));
            char text[INET_ADDRSTRLEN] = {};
            ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
            return udp_peer{text, ntohs(from.sin_port)};
        }
    }

    bool send_to(const udp_peer& peer, std::string_view datagram) override {
        sockaddr_in address{};
        if (fd_ < 0 || !to_address(peer, address)) return false;
        for (;;) {
            const ssize_t sent = ::sendto(fd_, datagram.data(), datagram.size(), 0,
                                          reinterpret_cast<const sockaddr*>(&address), sizeof address);
            if (sent < 0 && errno == EINTR) continue;
            // True only when every byte went out; EAGAIN and other errors give false.
            return sent == ssize_t(datagram.size());
        }
    }

private:
    int fd_ = -1;
    int port_ = 0;
};

} // namespace

std::unique_ptr<udp_socket> make_udp_socket() { return std::make_unique<posix_udp_socket>(); }
