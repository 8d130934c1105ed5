// Writing the tool's output and messages. SIGPIPE is ignored (cli/
// program.cpp), so a reader that went away, or a terminal that hung up,
// shows here as a failed write: the stream is then taken as closed and
// nothing more is written to it, while the run goes on.
#pragma once

#include <cstdio>
#include <string>

namespace wr745n::ctl {

// `text` as it is, flushed at once. False once `stream` is closed.
bool Print(FILE* stream, const std::string& text);

// `text` into the stream's buffer, for output that goes out in batches;
// Flush() sends it. False once `stream` is closed.
bool Write(FILE* stream, const std::string& text);
bool Flush(FILE* stream);

// The record of a run (a result, a table, a summary): on standard output,
// or on standard error once standard output is closed.
bool PrintRecord(const std::string& text);

// Whether `stream` is closed: a write to it failed.
bool StreamClosed(FILE* stream);

// "wr745nctl: MESSAGE" on standard error; the message may quote the
// address, a path or a line of an inventory, so its control characters are
// shown as escapes.
void PrintError(const std::string& message);

}  // namespace wr745n::ctl
