#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a host developer
# and an operator would: the example host built from the examples the -dev
# component installs (find_package()) and with pkg-config, both run against
# the installed emulator, also with a wrong password, which the diagnosis
# library names; a program on the emulator library built with
# find_package(WR745NEmulator); the installed wr745nctl finding the installed
# module, and its JSON checked against the installed schemas as a user's
# validator reads them. Runs in a private network namespace.
#
#   install_test.sh BUILD_DIR SOURCE_DIR [SANITIZERS]
#
# SANITIZERS (e.g. address,undefined) is what the build was made with: a host
# that loads a sanitized module must carry the same runtime.
set -euo pipefail
build=$1
source=$2
sanitize_flags=()
[ -n "${3:-}" ] && sanitize_flags=("-fsanitize=$3")
work=$(mktemp -d)
emulator_pid=""
cleanup() {
  [ -n "$emulator_pid" ] && kill "$emulator_pid" 2>/dev/null && wait "$emulator_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
python=/usr/bin/python3
[ -x "$python" ] || python=python3

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for file in lib/zolvex/Zolvex_WR745N.so include/zolvex/wr745n.h bin/wr745nctl bin/wr745n-emulator \
            lib/cmake/ZolvexWR745N/ZolvexWR745NConfig.cmake lib/pkgconfig/zolvex-wr745n.pc \
            bin/wr745n-sandbox lib/libwr745n_emulator.a include/wr745n_emulator/emulator.h \
            lib/pkgconfig/wr745n-emulator.pc lib/cmake/WR745NEmulator/WR745NEmulatorConfig.cmake \
            include/zolvex/wr745n_version.h include/zolvex/wr745n_diagnosis.h \
            lib/libzolvex-wr745n-diagnosis.a lib/pkgconfig/zolvex-wr745n-diagnosis.pc \
            share/doc/zolvex-wr745n-dev/examples/example_host.cpp \
            share/doc/zolvex-wr745n-dev/examples/CMakeLists.txt \
            share/wr745n-tools/schema/router.schema.json share/wr745n-tools/schema/backup.schema.json \
            share/man/man3/zolvex-wr745n.3 share/bash-completion/completions/wr745nctl \
            share/zsh/vendor-completions/_wr745nctl; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# The manual pages, where man finds them under the prefix.
for page in wr745nctl wr745n-emulator wr745n-sandbox; do
  [ "$(man -M "$prefix/share/man" -w "$page")" = "$prefix/share/man/man1/$page.1" ] || fail "man $page not installed"
done

# A host developer's project: the installed example, find_package(ZolvexWR745N).
cmake -S "$prefix/share/doc/zolvex-wr745n-dev/examples" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="${sanitize_flags[*]}" > "$work/example.log" \
  || { cat "$work/example.log"; fail "configuring the example against the package config"; }
cmake --build "$work/example" > "$work/example-build.log" \
  || { cat "$work/example-build.log"; fail "building the example"; }

# The same with pkg-config.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
module=$(pkg-config --variable=module zolvex-wr745n)
[ "$module" = "$prefix/lib/zolvex/Zolvex_WR745N.so" ] || fail "pkg-config names the module $module"
# shellcheck disable=SC2046
c++ -std=c++20 "${sanitize_flags[@]}" -o "$work/example-pkg-config" \
  "$prefix/share/doc/zolvex-wr745n-dev/examples/example_host.cpp" \
  $(pkg-config --cflags zolvex-wr745n zolvex-wr745n-diagnosis) -DZOLVEX_WR745N_MODULE="\"$module\"" \
  $(pkg-config --libs zolvex-wr745n zolvex-wr745n-diagnosis) \
  || fail "building the example with pkg-config"

# A program on the emulator library, with find_package(WR745NEmulator).
mkdir "$work/scripted-src"
cp "$source/tests/package/scripted_router.cpp" "$work/scripted-src/"
cat > "$work/scripted-src/CMakeLists.txt" << 'PROJECT'
cmake_minimum_required(VERSION 3.25)
project(ScriptedRouter LANGUAGES CXX)
find_package(WR745NEmulator 1.0 REQUIRED)
add_executable(scripted-router scripted_router.cpp)
target_link_libraries(scripted-router PRIVATE WR745NEmulator::emulator)
PROJECT
cmake -S "$work/scripted-src" -B "$work/scripted" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="${sanitize_flags[*]}" > "$work/scripted.log" 2>&1 \
  && cmake --build "$work/scripted" >> "$work/scripted.log" 2>&1 \
  || { cat "$work/scripted.log"; fail "building a program on the emulator library with find_package"; }

# Run both against the installed emulator.
printf 'admin\n' > "$work/password"
"$prefix/bin/wr745n-emulator" --password-file "$work/password" > "$work/emulator.out" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do grep -q listening "$work/emulator.out" && break; sleep 0.1; done
grep -q listening "$work/emulator.out" || { cat "$work/emulator.out"; fail "the installed emulator did not start"; }
for example in "$work/example/wr745n-example-host" "$work/example-pkg-config"; do
  output=$(WR745N_PASSWORD=admin "$example" 127.0.0.1) || fail "$example exited $?"
  [ "$output" = "firmware: 3.13.2Build130415Rel.51342n" ] || fail "$example printed: $output"
  # A refused login: the call says -1, the diagnosis says why.
  if output=$(WR745N_PASSWORD=wrong "$example" 127.0.0.1 2>&1); then fail "$example succeeded with a wrong password"; fi
  [ "$output" = "GetSoftwareVersion failed: credentials-refused" ] || fail "$example with a wrong password printed: $output"
done
# The installed tool finds the installed module by itself.
output=$(WR745N_PASSWORD=admin "$prefix/bin/wr745nctl" --json 127.0.0.1 info firmware) \
  || fail "installed wr745nctl exited $?"
case "$output" in
  *'"firmware":"3.13.2Build130415Rel.51342n"'*) ;;
  *) fail "installed wr745nctl printed: $output" ;;
esac
# Its JSON against the installed schemas, with no base URI given.
WR745N_PASSWORD=admin "$prefix/bin/wr745nctl" --json --show-secrets 127.0.0.1 backup > "$work/backup.json" \
  || fail "installed wr745nctl backup exited $?"
"$python" "$source/tests/package/check_installed_schemas.py" "$prefix/share/wr745n-tools/schema" \
  < "$work/backup.json" || fail "the installed schemas"
kill "$emulator_pid"; wait "$emulator_pid" 2> /dev/null || true
emulator_pid=""
# The emulator library as the program built above scripts it.
output=$("$work/scripted/scripted-router" "7.1 Build 2 Rel.3n" admin \
  "WR745N_PASSWORD=admin $work/example/wr745n-example-host 127.0.0.1") || fail "scripted router exited $?"
[ "$output" = "firmware: 7.1Build2Rel.3n" ] || fail "against the scripted router the example printed: $output"

echo "install, example host, emulator library and schemas: ok"
