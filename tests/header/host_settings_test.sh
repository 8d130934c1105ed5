#!/usr/bin/env bash
# Compiles a small host against the public header, one that names every
# export's pointer type and uses the header's constants: with C++17 and every
# warning it must compile; with the old libstdc++ string ABI, or against
# libc++ where that is installed, it must stop with its message. The
# header's version macro is the version in the module's "@(#)" line.
# Usage: host_settings_test.sh CXX INCLUDE_DIR GENERATED_INCLUDE_DIR MODULE
source "$(dirname "$0")/../support/shell_test.sh"
cxx=$1
include=$2
generated=$3
module=$4

cat >"$work/host.cpp" <<'HOST'
#include <zolvex/wr745n.h>
#define HOLD(name) name##_fn name##_pointer = nullptr;
ZOLVEX_WR745N_EXPORT_NAMES(HOLD)

// The interface's constants as a host writes them, in place of numbers.
namespace wr = zolvex::wr745n;
int UseConstants(const HostInfo& host, int reported_type) {
    int sum = SetWifiEncry_pointer("a", "u", "p", wr::kEncryptionPsk3, "key") +
              SetRouteDialMode_pointer("a", "u", "p", wr::kDialPppoe) +
              SetWifiChannel_pointer("a", "u", "p", wr::kAutomaticChannel);
    if (host.strType == wr::kWirelessConnection || host.strType == wr::kUnknownConnection) ++sum;
    switch (reported_type) {
        case wr::kReportedDynamicIp: return sum + wr::kDialDynamicIp;
        case wr::kReportedStaticIp: return sum + wr::kDialStaticIp;
        case wr::kReportedPppoe: return sum + wr::kEncryptionNone + wr::kEncryptionWep;
        default: return sum + wr::kEncryptionPsk1 + wr::kEncryptionPsk2;
    }
}
HOST

# compiles NAME COMPILER FLAGS...: the host must compile without a warning.
compiles() {
  local name=$1 compiler=$2
  shift 2
  if ! "$compiler" -fsyntax-only -Wall -Wextra -pedantic -Werror -I "$include" -I "$generated" "$@" \
      "$work/host.cpp" >"$work/out" 2>&1; then
    fail "$name: does not compile"; cat "$work/out"
  else
    ok "$name"
  fi
}

# refused NAME MESSAGE COMPILER FLAGS...: the host must fail with MESSAGE.
refused() {
  local name=$1 message=$2 compiler=$3
  shift 3
  if "$compiler" -fsyntax-only -I "$include" -I "$generated" "$@" "$work/host.cpp" >"$work/out" 2>&1; then
    fail "$name: compiles"
  elif ! grep -qF -- "$message" "$work/out"; then
    fail "$name: fails without the message \"$message\""; cat "$work/out"
  else
    ok "$name"
  fi
}

compiles "C++17" "$cxx" -std=c++17
compiles "C++20" "$cxx" -std=c++20
refused "old string ABI" "_GLIBCXX_USE_CXX11_ABI=0 would misread every std::string" \
  "$cxx" -std=c++17 -D_GLIBCXX_USE_CXX11_ABI=0

# libc++ only where its headers are installed.
for clang in clang++-14 clang++; do
  command -v "$clang" >/dev/null || continue
  if echo '#include <string>' | "$clang" -stdlib=libc++ -x c++ -fsyntax-only - 2>/dev/null; then
    refused "libc++" "needs libstdc++" "$clang" -std=c++17 -stdlib=libc++
  else
    echo "skip libc++: $clang has no libc++ headers here"
  fi
  break
done

# The version a host compiles against is the version of the module it loads.
printf '#include <zolvex/wr745n.h>\n#include <cstdio>\nint main() { std::puts(ZOLVEX_WR745N_VERSION); }\n' \
  > "$work/version.cpp"
if "$cxx" -std=c++17 -I "$include" -I "$generated" -o "$work/version" "$work/version.cpp" > "$work/out" 2>&1; then
  version=$("$work/version")
  ident=$(grep -a -o '@(#) Zolvex_WR745N [^ ]* ' "$module")
  if [ "$ident" = "@(#) Zolvex_WR745N $version " ]; then
    ok "version macro $version as in the module's line"
  else
    fail "version macro: the header says \"$version\", the module \"$ident\""
  fi
else
  fail "version macro: does not compile"; cat "$work/out"
fi

finish
