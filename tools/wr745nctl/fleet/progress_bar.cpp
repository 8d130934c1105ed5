/*
 * Counts finished routers and redraws one line on standard error, at most ten times a second
 * unless forced. Finish forces a last draw, so the final counts show.
 */
#include "fleet/progress_bar.h"

#include <cstdio>
#include <string>

#include "output/print.h"

namespace wr745n::ctl {

namespace {
constexpr size_t kBarWidth = 30;
}

ProgressBar::ProgressBar(size_t total, bool enabled)
    : total_(total), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

void ProgressBar::Count(bool failed) {
    ++done_;
    if (failed) ++failed_;
}

void ProgressBar::Draw(bool force) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (!force && now - last_draw_ < std::chrono::milliseconds(100)) return;
    last_draw_ = now;
    // Integer division rounds down: 7 of 20 routers give 7 * 30 / 20 = 10 marks. done_ must not
    // pass total_, or kBarWidth - filled would wrap around.
    const size_t filled = total_ == 0 ? kBarWidth : done_ * kBarWidth / total_;
    std::string bar(filled, '#');
    bar.append(kBarWidth - filled, '.');
    const double seconds = std::chrono::duration<double>(now - start_).count();
    // \r and erase-to-end-of-line: redraw in place.
    char line[160];
    std::snprintf(line, sizeof line, "\r[%s] %zu/%zu routers, %zu failed, %.1f s\x1b[K",
                  bar.c_str(), done_, total_, failed_, seconds);
    Print(stderr, line);
}

void ProgressBar::Finish() {
    if (!enabled_) return;
    Draw(true);
    Print(stderr, "\n");
}

}  // namespace wr745n::ctl
