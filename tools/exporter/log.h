// The exporter's log on standard error: one logfmt line per event, as
// Prometheus's own programs write it ("ts=... level=warn msg=... key=value"),
// so that the tools that read theirs read this one. Values a client or a
// router chose are escaped (EchoedText) and quoted where logfmt needs it.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace wr745n::exporter {

enum class LogLevel { Debug, Info, Warn, Error };

// "debug", "info", "warn" or "error".
std::optional<LogLevel> ParseLogLevel(std::string_view name);
inline constexpr const char* kLogLevelNames = "debug, info, warn, error";

using LogField = std::pair<std::string_view, std::string>;

// Lines below the level are left out; the default is Info.
void SetLogLevel(LogLevel level);
bool LogEnabled(LogLevel level);

// Thread-safe; each line is written whole.
void Log(LogLevel level, std::string_view message, std::initializer_list<LogField> fields = {});

// The line Log writes, without its time stamp, for tests.
std::string LogLine(LogLevel level, std::string_view message,
                    std::initializer_list<LogField> fields);

}  // namespace wr745n::exporter
