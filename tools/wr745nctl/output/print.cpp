/*
 * Writes text to standard output or standard error and remembers in one flag per stream that a
 * write failed. The flags are never cleared, so later calls for that stream return false without
 * touching it. They are atomic, so threads can share them without a lock.
 */
#include "output/print.h"

#include <atomic>

#include "output/visible_text.h"

namespace wr745n::ctl {

namespace {

std::atomic<bool> g_output_closed{false};
std::atomic<bool> g_errors_closed{false};

std::atomic<bool>& ClosedFlag(FILE* stream) {
    // Every stream other than stderr shares the flag of standard output.
    return stream == stderr ? g_errors_closed : g_output_closed;
}

// After a write: a failure closes the stream for good.
bool Checked(FILE* stream, bool written) {
    // stdio's error mark persists, so an earlier failure counts even when this call itself
    // succeeded.
    if (written && std::ferror(stream) == 0) return true;
    ClosedFlag(stream).store(true);
    return false;
}

}  // namespace

bool Write(FILE* stream, const std::string& text) {
    if (StreamClosed(stream)) return false;
    return Checked(stream, std::fwrite(text.data(), 1, text.size(), stream) == text.size());
}

bool Flush(FILE* stream) {
    if (StreamClosed(stream)) return false;
    return Checked(stream, std::fflush(stream) == 0);
}

bool Print(FILE* stream, const std::string& text) { return Write(stream, text) && Flush(stream); }

// After a failure part way, the whole text is repeated on standard error.
bool PrintRecord(const std::string& text) { return Print(stdout, text) || Print(stderr, text); }

bool StreamClosed(FILE* stream) { return ClosedFlag(stream).load(); }

void PrintError(const std::string& message) {
    Print(stderr, "wr745nctl: " + VisibleText(message) + "\n");
}

}  // namespace wr745n::ctl
