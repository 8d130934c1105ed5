/*
 * Formats events as logfmt and writes them to standard error. Log drops what is below the
 * threshold before doing any formatting, then puts a time stamp in front of LogLine's text. The
 * threshold is atomic, so threads may log while it changes. Messages and values are escaped and
 * quoted, but keys are written as they are and must be plain words.
 */
#include "log.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "echoed_text.h"

namespace wr745n::exporter {

namespace {

std::atomic<LogLevel> threshold{LogLevel::Info};

// In the order of LogLevel, whose values are the indexes here for both Name and ParseLogLevel.
constexpr std::string_view kNames[] = {"debug", "info", "warn", "error"};

std::string_view Name(LogLevel level) { return kNames[static_cast<int>(level)]; }

// A value as logfmt writes it: bare when it is a plain word, else quoted.
std::string Value(std::string_view text) {
    // Escaped first, so the test for quoting sees the text that is really written. An empty value
    // is quoted as well, giving key="".
    std::string escaped = EchoedText(text);
    const bool bare = !escaped.empty() && escaped.find_first_of(" =\"") == std::string::npos;
    if (bare) return escaped;
    std::string quoted = "\"";
    for (const char c : escaped) {
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted += '"';
}

std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // What is left of the second: 5123 ms since the epoch gives 123.
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    // gmtime would share one static buffer between the threads.
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(millis));
    return text;
}

}  // namespace

std::optional<LogLevel> ParseLogLevel(std::string_view name) {
    for (int i = 0; i < 4; ++i) {
        if (kNames[i] == name) return static_cast<LogLevel>(i);
    }
    return std::nullopt;
}

void SetLogLevel(LogLevel level) { threshold.store(level); }

// Relies on the levels being declared from least to most severe.
bool LogEnabled(LogLevel level) { return level >= threshold.load(); }

std::string LogLine(LogLevel level, std::string_view message,
                    std::initializer_list<LogField> fields) {
    std::string line = "level=" + std::string(Name(level)) + " msg=" + Value(message);
    for (const auto& [key, value] : fields) line += " " + std::string(key) + "=" + Value(value);
    return line;
}

void Log(LogLevel level, std::string_view message, std::initializer_list<LogField> fields) {
    if (!LogEnabled(level)) return;
    const std::string line = "ts=" + TimeStamp() + " " + LogLine(level, message, fields) + "\n";
    // One call for the whole line, since stdio locks the stream per call; several calls could mix
    // lines of different threads.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace wr745n::exporter
