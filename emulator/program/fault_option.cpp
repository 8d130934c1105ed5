/*
 * Turns one PATH=KIND[:ARG] text into a PathFault by splitting it at the equals sign and the
 * colon, then looking the kind up in a table. The table entry also decides which sort of argument
 * is allowed, and that in turn picks the range check and the wording of the refusal. Parsing stops
 * at the first problem, with the reason in *error.
 */
#include "fault_option.h"

#include "host/number_text.h"

namespace wr745n::emulator {
namespace {

// What the part after "KIND:" sets.
enum class Argument { None, Status, Milliseconds, Bytes };

// Each kind by its short name and by its name in the library (Fault::Kind).
struct KindName {
    std::string_view name;
    std::string_view long_name;
    Fault::Kind kind;
    Argument argument;
};

// A new kind needs a row here to be accepted. The row order is also the order in which the error
// message lists the short names.
constexpr KindName kKinds[] = {
    {"status", "status", Fault::Kind::Status, Argument::Status},
    {"close", "close-before-answer", Fault::Kind::CloseBeforeAnswer, Argument::None},
    {"reset", "reset-mid-body", Fault::Kind::ResetMidBody, Argument::None},
    {"stall", "stall", Fault::Kind::Stall, Argument::Milliseconds},
    {"stall-mid-body", "stall-mid-body", Fault::Kind::StallMidBody, Argument::Milliseconds},
    {"slow-status-line", "slow-status-line", Fault::Kind::SlowStatusLine, Argument::Milliseconds},
    {"no-final-newline", "no-final-line-feed", Fault::Kind::NoFinalLineFeed, Argument::None},
    {"chunked", "chunked", Fault::Kind::Chunked, Argument::None},
    {"empty", "empty-body", Fault::Kind::EmptyBody, Argument::None},
    {"non-http", "non-http", Fault::Kind::NonHttp, Argument::None},
    {"huge", "huge-body", Fault::Kind::HugeBody, Argument::Bytes},
};

// 86,400,000 ms, one day. ArgumentName states this limit and the next in words, so they have to
// change together.
constexpr long long kMaxStallMs = 24LL * 3600 * 1000;
constexpr long long kMaxHugeBytes = 1LL << 40;

const KindName* FindKind(std::string_view name) {
    for (const KindName& kind : kKinds) {
        if (name == kind.name || name == kind.long_name) return &kind;
    }
    // Names must match exactly, including case; the pointer returned for a match stays valid
    // because the table is static.
    return nullptr;
}

std::string KnownKinds() {
    std::string names;
    for (const KindName& kind : kKinds)
        names += (names.empty() ? "" : ", ") + std::string(kind.name);
    return names;
}

// Sets the fault's argument; false when `text` is no value for it.
bool ApplyArgument(Argument argument, std::string_view text, Fault& fault) {
    switch (argument) {
        case Argument::Status: {
            const auto status = host::WholeNumber(text, 200, 599);
            // Written only when the number is in range, so a refused text leaves the fault's
            // default in place. The other cases do the same.
            if (status) fault.status = static_cast<int>(*status);
            return status.has_value();
        }
        case Argument::Milliseconds: {
            const auto ms = host::WholeNumber(text, 0, kMaxStallMs);
            if (ms) fault.duration = std::chrono::milliseconds(*ms);
            return ms.has_value();
        }
        case Argument::Bytes: {
            const auto bytes = host::WholeNumber(text, 0, kMaxHugeBytes);
            if (bytes) fault.size = static_cast<size_t>(*bytes);
            return bytes.has_value();
        }
        // ParseFaultOption refuses an argument for these kinds before it gets here.
        case Argument::None:
            break;
    }
    return false;
}

std::string_view ArgumentName(Argument argument) {
    switch (argument) {
        case Argument::Status:
            return "a status from 200 to 599";
        case Argument::Milliseconds:
            return "milliseconds up to a day";
        case Argument::Bytes:
            return "a size in bytes up to 1 TiB";
        case Argument::None:
            break;
    }
    return {};
}

}  // namespace

std::optional<PathFault> ParseFaultOption(const std::string& text, std::string* error) {
    // A path holds no '=' the router knows, a kind never: the last one splits.
    const size_t equals = text.rfind('=');
    // With "/a=b=close" the split gives path "/a=b" and kind "close".
    if (equals == std::string::npos) {
        *error = "--fault takes PATH=KIND[:ARG], not " + text;
        return std::nullopt;
    }
    PathFault result;
    result.path = text.substr(0, equals);
    // The emptiness test comes first because front() must not be called on an empty string, as
    // "=close" would give.
    if (result.path != "*" && (result.path.empty() || result.path.front() != '/')) {
        *error = "--fault path must start with / or be *: " + result.path;
        return std::nullopt;
    }
    if (result.path.find('?') != std::string::npos) {
        *error = "--fault path without query string: " + result.path;
        return std::nullopt;
    }
    const std::string kind_text = text.substr(equals + 1);
    // Only the first colon splits: "stall:2000" gives name "stall" and argument "2000". Without a
    // colon, substr(0, npos) takes the whole text as the name.
    const size_t colon = kind_text.find(':');
    const std::string name = kind_text.substr(0, colon);
    const KindName* kind = FindKind(name);
    if (!kind) {
        *error = "unknown fault kind " + name + " (known: " + KnownKinds() + ")";
        return std::nullopt;
    }
    result.fault.kind = kind->kind;
    // No colon means no argument, so status, duration and size keep the defaults that Fault gives
    // them.
    if (colon == std::string::npos) return result;
    const std::string argument = kind_text.substr(colon + 1);
    // The colon alone counts as an argument, so "close:" is refused just like "close:5".
    if (kind->argument == Argument::None) {
        *error = "fault " + name + " takes no argument";
        return std::nullopt;
    }
    if (!ApplyArgument(kind->argument, argument, result.fault)) {
        *error = "fault " + name + " takes " + std::string(ArgumentName(kind->argument)) +
                 " after its colon, not " + argument;
        return std::nullopt;
    }
    return result;
}

}  // namespace wr745n::emulator
