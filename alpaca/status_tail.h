// The last lines of the status log, for the phone page: a display of the
// status logger that keeps what it is shown, up to a number of lines.
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

class status_tail {
public:
    explicit status_tail(std::size_t keep) : keep_(keep) {}

    void add(const std::string& line);
    // Oldest first.
    std::vector<std::string> lines() const { return {lines_.begin(), lines_.end()}; }

private:
    std::size_t keep_;
    std::deque<std::string> lines_;
};
