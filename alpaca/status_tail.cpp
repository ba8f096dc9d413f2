/*
 * Drops lines from the front until at most keep_ stay; with keep 0 none are kept.
 */
#include "alpaca/status_tail.h"

void status_tail::add(const std::string& line) {
    lines_.push_back(line);
    while (lines_.size() > keep_) lines_.pop_front();
}
