// What Alpaca clients polling the mount cost, side by side with LX200
// clients under the same poll: 1, 4 and 16 keep-alive clients each ask for
// the right ascension, the declination and whether the mount slews, one
// request after the other as fast as they can for 10 s, against the test
// scope and against the fake LX200 paced at 9600 baud. For each: requests
// per second, the worst client's p50 and p99 answer time, and serial
// commands per second (the fake only) with their ratio to one client's.
// Targets: on the paced fake at 16 Alpaca clients, p99 under 100 ms and
// the serial load within 1.2x of one client's.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "shell/program.h"
#include "tests/fixtures/fake_lx200.h"
#include "tests/fixtures/http_test_client.h"
#include "tests/fixtures/tcp_test_client.h"

#include <stdlib.h>

namespace {

using namespace std::chrono;

// Every client in a run stops at the same deadline this far ahead, and requests per second divides
// the total count by it, so changing it changes both the run length and the rate's divisor.
constexpr int seconds_per_run = 10;

// One client's record for a run: each request's answer time in ms, and how many answers were
// missing or not a success.
struct client_figures {
    std::vector<double> times_ms;
    int wrong = 0;
};

// Sorts a copy and takes the element at index share × size, clamped to the last one; for example,
// 200 times at 0.99 give index 198, the 199th smallest. An empty list gives 0.
double percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(share * double(values.size())))];
}

// One poll of three requests; each request timed on its own.
using poller = std::function<void(client_figures&, steady_clock::time_point until)>;

// Each client thread builds one connection and reuses it for the whole run. The deadline is
// checked only between rounds of three, so a run can overrun it by up to one round.
poller alpaca_poller(int port) {
    return [port](client_figures& figures, steady_clock::time_point until) {
        http_test_client client(port);
        const char* members[] = {"rightascension", "declination", "slewing"};
        while (steady_clock::now() < until) {
            for (const char* member : members) {
                const auto sent = steady_clock::now();
                const std::optional<http_test_response> got =
                    client.get(std::string("/api/v1/telescope/0/") + member + "?ClientID=1", milliseconds(3000));
                figures.times_ms.push_back(duration<double, std::milli>(steady_clock::now() - sent).count());
                // An answer counts as wrong unless it arrived, has status 200 and carries
                // "ErrorNumber":0 in its body; its time is recorded either way, so a timeout adds
                // about 3000 ms.
                if (!got || got->status != 200 || got->body.find("\"ErrorNumber\":0") == std::string::npos)
                    ++figures.wrong;
            }
        }
    };
}

poller lx200_poller(int port) {
    return [port](client_figures& figures, steady_clock::time_point until) {
        tcp_test_client client(port);
        const char* commands[] = {":GR#", ":GD#", ":D#"};
        while (steady_clock::now() < until) {
            for (const char* command : commands) {
                const auto sent = steady_clock::now();
                client.send(command);
                // Every answer of the three ends with "#".
                std::string answer;
                // Answers differ in length, so bytes are read one at a time up to the '#'. A 3 s
                // silence ends the read, and the incomplete answer is counted as wrong.
                while (answer.empty() || answer.back() != '#') {
                    const std::optional<std::string> byte = client.bytes(1, milliseconds(3000));
                    if (!byte) break;
                    answer += *byte;
                }
                figures.times_ms.push_back(duration<double, std::milli>(steady_clock::now() - sent).count());
                if (answer.empty() || answer.back() != '#') ++figures.wrong;
            }
        }
    };
}

struct run_figures {
    double requests_per_second = 0;
    double p50_ms = 0;
    double p99_ms = 0;
    int wrong = 0;
};

// The p50 and p99 reported are those of the worst client, not of all times pooled together; wrong
// answers are summed across clients.
run_figures run(const poller& poll, int clients) {
    const auto until = steady_clock::now() + seconds(seconds_per_run);
    // The vector is sized before any thread starts and never grows, so each thread writes only its
    // own element without a lock, and the join makes the results visible here.
    std::vector<client_figures> figures(static_cast<std::size_t>(clients));
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i) threads.emplace_back([&, i] { poll(figures[std::size_t(i)], until); });
    for (std::thread& t : threads) t.join();
    run_figures out;
    std::size_t requests = 0;
    for (const client_figures& f : figures) {
        requests += f.times_ms.size();
        out.p50_ms = std::max(out.p50_ms, percentile(f.times_ms, 0.5));
        out.p99_ms = std::max(out.p99_ms, percentile(f.times_ms, 0.99));
        out.wrong += f.wrong;
    }
    // For example, 4 clients answering 12000 requests in total give 1200 requests/s.
    out.requests_per_second = double(requests) / seconds_per_run;
    return out;
}

// The whole program on a scope: the test scope, or the paced fake.
bool bench_scope(const char* title, fake_lx200* fake) {
    // mkdtemp fills in the X's in place; the directory holds server.ini and is removed at the end.
    char dir_template[] = "/tmp/orb-alpaca-bench-XXXXXX";
    const char* made = ::mkdtemp(dir_template);
    if (!made) return false;
    const std::string dir = std::string(made) + "/";
    std::ofstream ini(dir + "server.ini");
    // The scope is enabled only when there is a fake, and serial COM1 then points at the fake's
    // device. Each endpoint's port of 0 is read back below once listening.
    ini << "[config]\nscope_enabled=" << (fake ? 1 : 0) << "\nscope_type=1\n"
        << "[comms]\ntimeout=1000\ninterval=10\n"
        << "[lx200]\nenabled=1\naddress=127.0.0.1\nport=0\n"
        << "[alpaca]\nenabled=1\naddress=127.0.0.1\nport=0\ndiscovery_port=0\n";
    if (fake) ini << "[serial_devices]\nCOM1=" << fake->device_path() << "\n";
    // Closing flushes the file before the program reads it.
    ini.close();

    steady_clock_source clock;
    auto program = std::make_unique<orb_program>(clock, dir);
    event_loop& loop = program->kit().loop();
    program->core->listen_on("127.0.0.1", 0);
    const std::optional<int> alpaca_port = program->alpaca->port();
    const std::optional<int> lx200_port = program->core->lx200_port();
    if (!alpaca_port || !lx200_port) {
        std::fprintf(stderr, "alpaca_bench: the endpoints did not start\n");
        return false;
    }
    std::thread model = loop.run_on_own_thread();
    {
        // Connects through Alpaca, then asks up to 100 times, 50 ms apart (about 5 s), until it
        // reads true; if it never does, the bench goes on and the wrong counts show it.
        http_test_client connect(*alpaca_port);
        connect.put("/api/v1/telescope/0/connected", "Connected=True&ClientID=1");
        for (int i = 0; i < 100; ++i) {
            const std::optional<http_test_response> got = connect.get("/api/v1/telescope/0/connected");
            if (got && got->body.find("\"Value\":true") != std::string::npos) break;
            std::this_thread::sleep_for(milliseconds(50));
        }
    }

    std::printf("\n%s\n%-8s %-7s %12s %10s %10s %14s %8s %8s\n", title, "clients", "via", "requests/s", "p50", "p99",
                "serial cmd/s", "ratio", "wrong");
    bool within = true;
    for (const char* via : {"alpaca", "lx200"}) {
        const poller poll = std::string(via) == "alpaca" ? alpaca_poller(*alpaca_port) : lx200_poller(*lx200_port);
        double one_client_serial = 0;
        // The 1-client run comes first, so its serial rate is set before the ratios for 4 and 16
        // clients; it is reset for each front end.
        for (const int clients : {1, 4, 16}) {
            const std::size_t before = fake ? fake->commands().size() : 0;
            const run_figures figures = run(poll, clients);
            // For example, 120 cmd/s with one client and 138 with 16 give a ratio of 1.15, within
            // the 1.2 target. Without the fake, both the rate and the ratio are 0.
            const double serial = fake ? double(fake->commands().size() - before) / seconds_per_run : 0;
            if (clients == 1) one_client_serial = serial;
            const double ratio = one_client_serial > 0 ? serial / one_client_serial : 0;
            std::printf("%-8d %-7s %12.0f %8.2fms %8.2fms %14.1f %8.2f %8d\n", clients, via,
                        figures.requests_per_second, figures.p50_ms, figures.p99_ms, serial, ratio, figures.wrong);
            // A wrong answer fails any run. The p99 and ratio targets apply only on the fake, at
            // 16 Alpaca clients.
            within = within && figures.wrong == 0;
            if (fake && clients == 16 && std::string(via) == "alpaca")
                within = within && figures.p99_ms < 100 && ratio <= 1.2;
        }
    }

    // Shutdown order: the close runs on the loop's thread, an empty task queued after it is
    // awaited, and then the loop stops and joins. Only after that is the program destroyed and the
    // directory removed.
    loop.post([&] { program->core->close(); });
    loop.run_and_wait([] {});
    loop.quit();
    model.join();
    program.reset();
    std::filesystem::remove_all(made);
    return within;
}

} // namespace

int main() {
    bool within = bench_scope("the test scope", nullptr);
    fake_lx200 scope(lx200_model::lx200);
    scope.set_baud(9600);
    scope.set_position({12.1483333333, 42.1497222222, 15.77, 329.4575});
    // bench_scope is called before && is evaluated, so the fake's run happens even if the test
    // scope's run failed. The exit code is 0 when every target is met and 2 otherwise.
    within = bench_scope("the fake LX200 at 9600 baud", &scope) && within;
    return within ? 0 : 2;
}
