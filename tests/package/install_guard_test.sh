#!/usr/bin/env bash
# The project taken into another with add_subdirectory(), as a host's own
# build might vendor it: its install rules are there only when the host asks
# (WR745N_INSTALL, off unless this is the top-level project), so that the
# host's `cmake --install` installs none of our files by default.
#
#   install_guard_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/host"
cat > "$work/host/CMakeLists.txt" << EOF2
cmake_minimum_required(VERSION 3.25)
project(VendoringHost LANGUAGES C CXX)
add_subdirectory("$source_dir" wr745n)
EOF2

# configure NAME [CMAKE ARGS...]: configures the host into $work/NAME.
configure() {
  local name=$1
  shift
  cmake -S "$work/host" -B "$work/$name" "$@" > "$work/$name.log" 2>&1 \
    || { cat "$work/$name.log"; fail "configuring the vendoring host ($name)"; }
}

configure default
# Nothing to install: the install runs without anything built and leaves the
# prefix empty.
cmake --install "$work/default" --prefix "$work/prefix" > "$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "cmake --install of the vendoring host"; }
if [ -n "$(find "$work/prefix" -type f 2> /dev/null)" ]; then
  fail "a vendoring host's install installs our files: $(find "$work/prefix" -type f | head -5)"
fi
[ ! -f "$work/default/wr745n/CPackConfig.cmake" ] && [ ! -f "$work/default/CPackConfig.cmake" ] \
  || fail "a vendoring host gets our CPack packages"

configure asked -DWR745N_INSTALL=ON
grep -q 'Zolvex_WR745N.so' "$work/asked/wr745n/cmake_install.cmake" \
  || fail "WR745N_INSTALL=ON in a vendoring host makes no install rule for the module"
echo "install rules only when asked for: ok"
