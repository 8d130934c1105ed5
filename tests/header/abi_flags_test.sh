#!/usr/bin/env bash
# The -dev files as a host's build meets them: installed (components module
# and dev, as the -dev package needs the module's) into
# a scratch prefix, then a host compiled through pkg-config and through the
# CMake package. Neither carries a _GLIBCXX_USE_CXX11_ABI definition, so a
# host that asks for the old string ABI is refused by the header, with its
# message, whether its flag comes before or after the package's; a host that
# asks for nothing compiles.
#
#   abi_flags_test.sh CXX BUILD_DIR
source "$(dirname "$0")/../support/shell_test.sh"
cxx=$1
build=$2
message="_GLIBCXX_USE_CXX11_ABI=0 would misread every std::string"

for component in module dev; do
  cmake --install "$build" --component $component --prefix "$work/prefix" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; echo "FAIL installing the $component component"; exit 1; }
done
export PKG_CONFIG_PATH="$work/prefix/lib/pkgconfig"
printf '#include <zolvex/wr745n.h>\nint main() { return IsDevice == nullptr; }\n' > "$work/host.cpp"

# outcome NAME compiles|refused COMMAND...: runs the compiler command.
outcome() {
  local name=$1 expected=$2
  shift 2
  if "$@" > "$work/out" 2>&1; then
    [ "$expected" = compiles ] || { fail "$name: compiles"; return; }
  elif [ "$expected" = compiles ]; then
    fail "$name: does not compile"; cat "$work/out"; return
  elif ! grep -qF -- "$message" "$work/out"; then
    fail "$name: fails without the header's message"; cat "$work/out"; return
  fi
  ok "$name: $expected"
}

cflags=$(pkg-config --cflags zolvex-wr745n) || fail "pkg-config --cflags zolvex-wr745n"
case "$cflags" in *_GLIBCXX_USE_CXX11_ABI*) fail "pkg-config's Cflags set the string ABI: $cflags" ;; esac
# shellcheck disable=SC2086
{
  outcome "pkg-config" compiles "$cxx" -std=c++17 -fsyntax-only $cflags "$work/host.cpp"
  outcome "pkg-config, then =0" refused "$cxx" -std=c++17 -fsyntax-only $cflags -D_GLIBCXX_USE_CXX11_ABI=0 "$work/host.cpp"
  outcome "=0, then pkg-config" refused "$cxx" -std=c++17 -fsyntax-only -D_GLIBCXX_USE_CXX11_ABI=0 $cflags "$work/host.cpp"
}

# The CMake package: the host's definition (before the package's interface on
# the command line) and its compiler flags (after it).
mkdir "$work/project"
cp "$work/host.cpp" "$work/project/"
cat > "$work/project/CMakeLists.txt" << 'PROJECT'
cmake_minimum_required(VERSION 3.25)
project(AbiHost LANGUAGES CXX)
find_package(ZolvexWR745N 1.0 REQUIRED)
add_executable(host host.cpp)
target_link_libraries(host PRIVATE ZolvexWR745N::ZolvexWR745N)
if(HOST_ABI_DEFINITION)
  target_compile_definitions(host PRIVATE _GLIBCXX_USE_CXX11_ABI=0)
endif()
PROJECT
cmake_host() {
  local name=$1 expected=$2 dir=$work/build-$3
  shift 3
  cmake -S "$work/project" -B "$dir" -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_PREFIX_PATH="$work/prefix" "$@" \
    > "$work/configure.log" 2>&1 || { fail "$name: configuring"; cat "$work/configure.log"; return; }
  outcome "$name" "$expected" cmake --build "$dir"
}
cmake_host "CMake package" compiles plain
cmake_host "CMake package, definition =0" refused definition -DHOST_ABI_DEFINITION=ON
cmake_host "CMake package, CXXFLAGS =0" refused flags -DCMAKE_CXX_FLAGS=-D_GLIBCXX_USE_CXX11_ABI=0

finish
