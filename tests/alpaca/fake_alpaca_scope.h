// A scope for the Alpaca devices' unit tests: it records what reached it,
// answers from fields the test sets, and fails with a reason on demand.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "alpaca/alpaca_scope.h"

// Every call that reaches the scope goes through answer, so it is recorded even when refused. The
// link, target, site and clock members only read or set fields and are neither recorded nor
// refused.
class fake_alpaca_scope final : public alpaca_scope {
public:
    // Claims, releases and control only add to calls; nothing here changes open or opening.
    bool open = true;
    bool opening = false;
    equatorial_position sky{12.5, 42.1};
    horizontal_position ground{15.77, 329.4575};
    bool slewing = false;
    tracking_choice rate = tracking_choice::sidereal;
    // Both stay empty until a device sets them, which lets tests see an unset target.
    std::optional<double> target_ra, target_dec;
    double latitude = 51, longitude = 4;
    utc_clock_time now{std::chrono::milliseconds(1796860800000)}; // 2026-12-10 00:00:00 UTC
    bool moving_focus = false;
    // When set, every call that reaches the scope fails with it.
    std::optional<std::string> refuse;
    // What reached the scope, one line each: "slew 12.5 42.1", "control 7", ...
    std::vector<std::string> calls;

    bool link_open() const override { return open; }
    bool link_opening() const override { return opening; }
    void claim_link(std::uint32_t client) override { calls.push_back("claim " + std::to_string(client)); }
    void release_link(std::uint32_t client) override { calls.push_back("release " + std::to_string(client)); }
    void take_control(std::uint32_t client) override { calls.push_back("control " + std::to_string(client)); }

    scope_outcome read_equatorial(equatorial_position& at) override { return answer("read sky", [&] { at = sky; }); }
    scope_outcome read_horizontal(horizontal_position& at) override {
        return answer("read ground", [&] { at = ground; });
    }
    scope_outcome read_slewing(bool& now_slewing) override {
        return answer("read slewing", [&] { now_slewing = slewing; });
    }
    scope_outcome slew_to(const equatorial_position& to) override {
        // The coordinates go through number, so 12.5 prints as 12.5 and -10 as -10 in the recorded
        // text.
        return answer("slew " + number(to.right_ascension) + " " + number(to.declination), [&] { slewing = true; });
    }
    scope_outcome sync_to(const equatorial_position& at) override {
        return answer("sync " + number(at.right_ascension) + " " + number(at.declination), [] {});
    }
    scope_outcome abort_slew() override { return answer("abort", [&] { slewing = false; }); }
    // The speed is recorded as the integer value of its axis_speed.
    scope_outcome move_axis(int axis, axis_speed speed, bool positive) override {
        return answer("move " + std::to_string(axis) + " " + std::to_string(int(speed)) + (positive ? " +" : " -"),
                      [] {});
    }
    scope_outcome stop_axis(int axis) override { return answer("stop " + std::to_string(axis), [] {}); }

    std::optional<double> target_right_ascension() const override { return target_ra; }
    std::optional<double> target_declination() const override { return target_dec; }
    void set_target_right_ascension(double hours) override { target_ra = hours; }
    void set_target_declination(double degrees) override { target_dec = degrees; }

    tracking_choice tracking_rate() const override { return rate; }
    scope_outcome set_tracking_rate(tracking_choice chosen) override {
        return answer("tracking " + std::to_string(int(chosen)), [&] { rate = chosen; });
    }

    double site_latitude() const override { return latitude; }
    double site_longitude() const override { return longitude; }
    void set_site_latitude(double degrees) override { latitude = degrees; }
    void set_site_longitude(double degrees) override { longitude = degrees; }
    utc_clock_time utc_now() const override { return now; }

    scope_outcome focus(bool outward, int ms, focus_pace pace) override {
        // Indexed by the pace's integer value: 0 adds nothing, 1 adds slowest and 2 adds fastest.
        const char* paces[] = {"", " slowest", " fastest"};
        return answer(std::string("focus ") + (outward ? "out " : "in ") + std::to_string(ms) + paces[int(pace)],
                      [&] { moving_focus = true; });
    }
    // A second pulse while pulsing sets busy and fails before anything is recorded. The fake never
    // clears pulsing, so every later pulse is refused.
    scope_outcome pulse_guide(int direction, int milliseconds, bool& busy) override {
        busy = pulsing;
        if (busy) return scope_outcome::failed("axis north-south is pulsing");
        return answer("pulse " + std::to_string(direction) + " " + std::to_string(milliseconds), [&] { pulsing = true; });
    }
    bool pulse_guiding() const override { return pulsing; }
    bool pulsing = false;
    scope_outcome halt_focus() override { return answer("halt focus", [&] { moving_focus = false; }); }
    bool focus_moving() const override { return moving_focus; }

private:
    // std::to_string prints six decimals, and trailing zeros and then a bare point are cut. For
    // example, 42.1 goes from 42.100000 to 42.1, and 6 goes from 6.000000 to 6.
    static std::string number(double value) {
        std::string text = std::to_string(value);
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        return text;
    }
    // The call is recorded before refuse is checked. On refusal, done is skipped, so the fake's
    // state stays as it was; otherwise done applies the change and a default-built outcome is
    // returned.
    template <class Done>
    scope_outcome answer(const std::string& call, Done done) {
        calls.push_back(call);
        if (refuse) return scope_outcome::failed(*refuse);
        done();
        return {};
    }
};
