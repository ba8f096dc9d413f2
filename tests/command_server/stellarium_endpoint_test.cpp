// Stellarium's own telescope protocol over real sockets, with a client
// written from the protocol's layout (little-endian: u16 length, u16 type,
// i64 time, u32 ra, i32 dec, and the position's i32 status): the position
// messages' bytes and rate, one read of the scope for every client, gotos at
// the fake LX200 behind the real termios link and on the test scope, junk,
// short reads and clients that vanish.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>

#include "command_server/stellarium_messages.h"
#include "command_server/stellarium_settings.h"
#include "settings/settings_file.h"
#include "tests/command_server/network_fixture.h"
#include "tests/fixtures/fake_lx200.h"

namespace {

using namespace std::chrono_literals;

template <class T>
T little_endian(const std::string& bytes, std::size_t at) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bits |= std::uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return static_cast<T>(bits);
}

template <class T>
void append_little_endian(std::string& out, T value) {
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (std::size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// A message the server sent, as Stellarium reads it.
struct position_message {
    std::uint16_t length = 0;
    std::uint16_t type = 0;
    std::int64_t time = 0;
    std::uint32_t ra = 0;
    std::int32_t dec = 0;
    std::int32_t status = -1;
    std::string bytes;
};

// Reads one whole message by the length it starts with.
std::optional<position_message> read_message(tcp_test_client& client, std::chrono::milliseconds wait = 3000ms) {
    const std::optional<std::string> header = client.bytes(4, wait);
    if (!header) return std::nullopt;
    position_message m;
    m.length = little_endian<std::uint16_t>(*header, 0);
    m.type = little_endian<std::uint16_t>(*header, 2);
    if (m.length < 4) return m;
    const std::optional<std::string> rest = client.bytes(m.length - 4u, wait);
    if (!rest) return std::nullopt;
    m.bytes = *header + *rest;
    if (m.length == 24) {
        m.time = little_endian<std::int64_t>(m.bytes, 4);
        m.ra = little_endian<std::uint32_t>(m.bytes, 12);
        m.dec = little_endian<std::int32_t>(m.bytes, 16);
        m.status = little_endian<std::int32_t>(m.bytes, 20);
    }
    return m;
}

std::string goto_bytes(std::uint32_t ra, std::int32_t dec, std::uint16_t type = 0) {
    std::string out;
    append_little_endian<std::uint16_t>(out, 20);
    append_little_endian<std::uint16_t>(out, type);
    append_little_endian<std::int64_t>(out, 1'700'000'000'000'000);
    append_little_endian<std::uint32_t>(out, ra);
    append_little_endian<std::int32_t>(out, dec);
    return out;
}

// A message of another kind: its length, its type, and filler.
std::string other_message(std::uint16_t length, std::uint16_t type) {
    std::string out;
    append_little_endian<std::uint16_t>(out, length);
    append_little_endian<std::uint16_t>(out, type);
    out.resize(length, '\x55');
    return out;
}

std::int64_t now_microseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool has_line(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

std::size_t count_of(const std::vector<std::string>& commands, const std::string& command) {
    return std::size_t(std::count(commands.begin(), commands.end(), command));
}

struct attached_lx200 {
    std::unique_ptr<fake_lx200> scope = std::make_unique<fake_lx200>(lx200_model::lx200);
};

constexpr const char* stellarium_section = "[stellarium]\nenabled=1\naddress=127.0.0.1\nport=0\ninterval=200\n";

// The endpoint served while the network is on; the ini names the scope.
struct stellarium_fixture : network_fixture {
    int port = -1; // our own clients
    int stellarium_port = -1;

    explicit stellarium_fixture(const std::string& ini) : network_fixture(ini) {}

    void SetUp() override {
        serve();
        port = listen();
        ASSERT_GT(port, 0);
        stellarium_port = on_model([this] { return core->stellarium_port().value_or(-1); });
        ASSERT_GT(stellarium_port, 0);
    }

    // Waits until the status log has a line with the text.
    bool logged(const std::string& text) {
        return eventually([&] { return has_line(log_lines(), text); });
    }
};

struct stellarium_on_lx200 : attached_lx200, stellarium_fixture {
    stellarium_on_lx200()
        : stellarium_fixture(std::string("[config]\nscope_enabled=1\nscope_type=1\n"
                                         "[comms]\ntimeout=300\ninterval=30\n") +
                             stellarium_section + "[serial_devices]\nCOM1=" + scope->device_path() + "\n") {
        scope->set_position({12, 42, 15, 300});
    }

    // Reads positions until one is at ra and dec, or the wait runs out.
    std::optional<position_message> position_at(tcp_test_client& client, std::uint32_t ra, std::int32_t dec) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (std::chrono::steady_clock::now() < deadline) {
            const std::optional<position_message> m = read_message(client);
            if (!m) return std::nullopt;
            if (m->ra == ra && m->dec == dec) return m;
        }
        return std::nullopt;
    }
};

TEST_F(stellarium_on_lx200, positions_are_sent_unasked_in_the_protocols_encoding) {
    tcp_test_client client(stellarium_port);
    struct expected {
        sky_position at;
        std::uint32_t ra;
        std::int32_t dec;
    };
    const expected cases[] = {
        {{0, 0, 0, 0}, 0, 0},
        {{12, 90, 0, 0}, 0x80000000u, 0x40000000},
        {{12, -90, 0, 0}, 0x80000000u, -0x40000000},
        {{23 + 59 / 60.0 + 59 / 3600.0, 45, 0, 0}, 0xFFFF3DD2u, 0x20000000},
        // The sign of a declination of less than a degree.
        {{6, -0.5, 0, 0}, 0x40000000u, -5965232},
        {{18, -15, 0, 0}, 0xC0000000u, -178956971},
    };
    for (const expected& c : cases) {
        scope->set_position(c.at);
        const std::optional<position_message> m = position_at(client, c.ra, c.dec);
        ASSERT_TRUE(m) << c.at.ra << " " << c.at.dec;
        EXPECT_EQ(m->length, 24);
        EXPECT_EQ(m->type, 0);
        EXPECT_EQ(m->status, 0);
        EXPECT_LT(std::llabs(m->time - now_microseconds()), 60'000'000) << "the server's time";
    }
}

TEST_F(stellarium_on_lx200, every_client_gets_the_same_message_from_one_read_at_the_interval) {
    std::vector<std::unique_ptr<tcp_test_client>> clients;
    for (int i = 0; i < 8; ++i) {
        clients.push_back(std::make_unique<tcp_test_client>(stellarium_port));
        ASSERT_TRUE(read_message(*clients.back())) << "client " << i;
    }
    const std::size_t reads_before = count_of(scope->commands(), "GR");
    const std::int64_t from = now_microseconds();
    std::this_thread::sleep_for(3s);
    const std::int64_t to = now_microseconds();
    const std::size_t reads = count_of(scope->commands(), "GR") - reads_before;

    // What each client was sent in the window, read until a later message.
    std::vector<std::set<std::string>> sent(clients.size());
    for (std::size_t i = 0; i < clients.size(); ++i) {
        for (;;) {
            const std::optional<position_message> m = read_message(*clients[i]);
            ASSERT_TRUE(m) << "client " << i;
            if (m->time > to) break;
            if (m->time >= from) sent[i].insert(m->bytes);
        }
    }
    // 15 at 200 ms; loosely, for a loaded machine.
    EXPECT_GE(sent[0].size(), 5u);
    EXPECT_LE(sent[0].size(), 20u);
    for (std::size_t i = 1; i < clients.size(); ++i) EXPECT_EQ(sent[i], sent[0]) << "client " << i;
    // One read of the scope per message, not one per client.
    EXPECT_LE(reads, sent[0].size() + 2);
}

TEST_F(stellarium_on_lx200, a_goto_reaches_the_scope_takes_control_and_a_refusal_is_logged) {
    tcp_test_client client(stellarium_port);
    struct target {
        std::uint32_t ra;
        std::int32_t dec;
        double hours;
        double degrees;
    };
    for (const target& t : {target{0x80000000u, 0x20000000, 12, 45}, target{0xC0000000u, -178956971, 18, -15}}) {
        const std::size_t slews = count_of(scope->commands(), "MS");
        client.send(goto_bytes(t.ra, t.dec));
        ASSERT_TRUE(eventually([&] { return count_of(scope->commands(), "MS") == slews + 1; }));
        EXPECT_NEAR(scope->target().ra, t.hours, 1e-9);
        EXPECT_NEAR(scope->target().dec, t.degrees, 1e-9);
    }
    EXPECT_TRUE(logged("Stellarium client #1 connected"));
    EXPECT_TRUE(logged("Stellarium client #1 : play"));
    EXPECT_TRUE(logged("Stellarium client #1 : goto ra=12 dec=45"));
    // The target is the scope state's, which every front end shares.
    EXPECT_NEAR(on_model([this] { return core->scope.target_dec().value_or(0); }), -15, 1e-6);

    scope->refuse_slews("Object Below Horizon");
    client.send(goto_bytes(0x40000000u, -0x30000000));
    EXPECT_TRUE(logged("Stellarium client #1 : goto ra=6 dec=-67.5 refused : Object Below Horizon"));
    // Beyond the pole: never sent to the scope.
    const std::size_t slews = count_of(scope->commands(), "MS");
    client.send(goto_bytes(0, 0x50000000));
    EXPECT_TRUE(logged("goto ra=0 dec=112.5 refused : the declination is beyond 90 degrees"));
    EXPECT_EQ(count_of(scope->commands(), "MS"), slews);
    // The connection goes on: positions still come.
    EXPECT_TRUE(read_message(client));
}

TEST_F(stellarium_on_lx200, junk_short_reads_and_clients_that_vanish_disturb_no_one) {
    tcp_test_client steady(stellarium_port);
    ASSERT_TRUE(read_message(steady));

    // Messages of other lengths and types are skipped by their length; a
    // goto cut across three reads still arrives, once.
    tcp_test_client odd(stellarium_port);
    const std::string go = goto_bytes(0x80000000u, 0x20000000);
    odd.send(other_message(8, 7) + other_message(30, 0) + goto_bytes(0, 0, 3) + go.substr(0, 1));
    std::this_thread::sleep_for(50ms);
    odd.send(go.substr(1, 10));
    std::this_thread::sleep_for(50ms);
    const std::size_t slews = count_of(scope->commands(), "MS");
    odd.send(go.substr(11) + other_message(4, 1));
    ASSERT_TRUE(eventually([&] { return count_of(scope->commands(), "MS") == slews + 1; }));
    EXPECT_NEAR(scope->target().ra, 12, 1e-9);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(count_of(scope->commands(), "MS"), slews + 1);

    // A length that no message has leaves nothing to resynchronise by.
    for (const std::string& junk : {std::string("\x02\x00", 2), std::string("\xFF\xFFjunk junk")}) {
        tcp_test_client broken(stellarium_port);
        broken.send(junk);
        EXPECT_TRUE(broken.closed_within());
    }
    EXPECT_TRUE(logged("closed : a message of 2 bytes is none of Stellarium's"));
    EXPECT_TRUE(logged("closed : a message of 65535 bytes is none of Stellarium's"));
    {
        tcp_test_client vanishing(stellarium_port);
        vanishing.send(go.substr(0, 7));
        vanishing.reset();
    }
    // The others go on being sent positions.
    for (tcp_test_client* client : {&steady, &odd}) {
        std::optional<position_message> m;
        for (int i = 0; i < 5 && (m = read_message(*client)); ++i) {
        }
        ASSERT_TRUE(m);
        EXPECT_EQ(m->length, 24);
    }
}

TEST_F(stellarium_on_lx200, a_scope_disconnected_is_not_read_until_a_goto_connects_it_again) {
    tcp_test_client client(stellarium_port);
    ASSERT_TRUE(read_message(client));
    // Disconnected by one of our clients: nothing is sent, and the status
    // log says so once.
    tcp_test_client ours(port);
    EXPECT_TRUE(ours.request("play").starts_with("ok"));
    EXPECT_TRUE(ours.request("disconnect").starts_with("ok"));
    std::this_thread::sleep_for(250ms); // a message under way may still come
    while (client.chunk(0ms)) {
    }
    const std::size_t commands = scope->commands().size();
    EXPECT_TRUE(client.silent_for(700ms));
    EXPECT_EQ(scope->commands().size(), commands);
    const std::vector<std::string> lines = log_lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                                return line.starts_with("Stellarium : the position cannot be read : fail");
                            }),
              1);
    client.send(goto_bytes(0x80000000u, 0x20000000));
    EXPECT_TRUE(logged("Stellarium client #1 : goto ra=12 dec=45"));
    EXPECT_TRUE(read_message(client));
    EXPECT_TRUE(logged("Stellarium : the position is read again"));
}

struct stellarium_on_test_scope : stellarium_fixture {
    stellarium_on_test_scope() : stellarium_fixture(std::string(test_scope) + stellarium_section) {}
};

TEST_F(stellarium_on_test_scope, the_canned_position_and_a_goto_then_the_network_goes_off) {
    tcp_test_client client(stellarium_port);
    const std::optional<position_message> m = read_message(client);
    ASSERT_TRUE(m);
    // ra=12.1483333333333, dec=42.1497222222222
    EXPECT_EQ(m->ra, 2174028932u);
    EXPECT_EQ(m->dec, 502865774);
    client.send(goto_bytes(0x80000000u, -0x20000000));
    EXPECT_TRUE(logged("Stellarium client #1 : goto ra=12 dec=-45"));
    EXPECT_FALSE(has_line(log_lines(), "refused"));

    on_model([this] { network->enable_network_check.set_checked(false); });
    EXPECT_TRUE(client.closed_within());
    EXPECT_TRUE(logged("Stellarium endpoint stopped"));
    EXPECT_FALSE(on_model([this] { return core->stellarium_port().has_value(); }));
}

TEST(stellarium_messages, hours_wrap_around_the_day_and_declinations_stop_at_the_poles) {
    EXPECT_EQ(stellarium::encode_ra(24), 0u);
    EXPECT_EQ(stellarium::encode_ra(23.9999999999999), 0u);
    EXPECT_EQ(stellarium::encode_ra(-6), 0xC0000000u);
    EXPECT_EQ(stellarium::encode_ra(30), 0x40000000u);
    EXPECT_EQ(stellarium::encode_dec(95), 0x40000000);
    EXPECT_EQ(stellarium::encode_dec(-95), -0x40000000);
}

TEST(stellarium_settings, kept_in_their_section_with_values_out_of_range_read_as_the_defaults) {
    temp_dir dir;
    dir.write("server.ini", "[stellarium]\nenabled=1\naddress=0.0.0.0\nport=70000\ninterval=10\n");
    stellarium_settings read;
    read.load(ini_file(dir.file("server.ini")));
    EXPECT_TRUE(read.enabled);
    EXPECT_EQ(read.address, "0.0.0.0");
    EXPECT_EQ(read.port, 10001);
    EXPECT_EQ(read.interval, 500);

    stellarium_settings fresh;
    ini_file file(dir.file("fresh.ini"));
    fresh.save(file);
    EXPECT_EQ(dir.read("fresh.ini"), "[stellarium]\nenabled=0\naddress=127.0.0.1\nport=10001\ninterval=500\n");
}

} // namespace
