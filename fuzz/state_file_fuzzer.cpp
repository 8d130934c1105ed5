// The emulator's state file reader on any text, given as one or more files
// split at NUL bytes and applied in order, as repeated --state options are.
// A refused file changes nothing and says why on one line; an accepted one
// leaves a state whose dump loads back unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include "support/fuzz_check.h"
#include "wr745n_emulator/state_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using wr745n::emulator::ReadStateJson;
    using wr745n::emulator::RouterState;
    RouterState state;
    for (const std::string_view file : wr745n::fuzz::SplitAtNul(wr745n::fuzz::AsText(data, size))) {
        const RouterState before = state;
        std::string error;
        if (ReadStateJson(file, state, &error)) {
            // Every key is in the dump, so it loads back the same into any state.
            RouterState loaded;
            FUZZ_CHECK(ReadStateJson(wr745n::emulator::StateToJson(state), loaded, &error));
            FUZZ_CHECK(loaded == state);
        } else {
            FUZZ_CHECK(!error.empty());
            FUZZ_CHECK(error.find('\n') == std::string::npos);
            FUZZ_CHECK(state == before);
        }
    }
    return 0;
}
