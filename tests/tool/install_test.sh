#!/usr/bin/env bash
# Installs the build into a temporary prefix and uses it as a host developer
# and an operator would: the example host built with find_package() and with
# pkg-config, both run against the installed emulator, and the installed
# wr745nctl finding the installed module. Then builds the Debian package and
# checks its contents and dependencies. Runs in a private network namespace.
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

prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" > "$work/install.log"
for file in lib/zolvex/Zolvex_WR745N.so include/zolvex/wr745n.h bin/wr745nctl bin/wr745n-emulator \
            lib/cmake/ZolvexWR745N/ZolvexWR745NConfig.cmake lib/pkgconfig/zolvex-wr745n.pc \
            bin/wr745n-sandbox lib/libwr745n_emulator.a include/wr745n_emulator/emulator.h \
            lib/pkgconfig/wr745n-emulator.pc \
            share/man/man3/zolvex-wr745n.3 share/bash-completion/completions/wr745nctl \
            share/zsh/vendor-completions/_wr745nctl; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
# The manual pages, where man finds them under the prefix.
for page in wr745nctl wr745n-emulator wr745n-sandbox; do
  [ "$(man -M "$prefix/share/man" -w "$page")" = "$prefix/share/man/man1/$page.1" ] || fail "man $page not installed"
done

# A host developer's project: find_package(ZolvexWR745N).
cmake -S "$source/examples" -B "$work/example" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_CXX_FLAGS="${sanitize_flags[*]}" > "$work/example.log" \
  || { cat "$work/example.log"; fail "configuring the example against the package config"; }
cmake --build "$work/example" > "$work/example-build.log" \
  || { cat "$work/example-build.log"; fail "building the example"; }

# The same with pkg-config.
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
module=$(pkg-config --variable=module zolvex-wr745n)
[ "$module" = "$prefix/lib/zolvex/Zolvex_WR745N.so" ] || fail "pkg-config names the module $module"
# shellcheck disable=SC2046
c++ -std=c++20 "${sanitize_flags[@]}" -o "$work/example-pkg-config" "$source/examples/example_host.cpp" \
  $(pkg-config --cflags zolvex-wr745n) -DZOLVEX_WR745N_MODULE="\"$module\"" $(pkg-config --libs zolvex-wr745n) \
  || fail "building the example with pkg-config"

# Run both against the installed emulator.
printf 'admin\n' > "$work/password"
"$prefix/bin/wr745n-emulator" --password-file "$work/password" > "$work/emulator.out" 2>&1 &
emulator_pid=$!
for _ in $(seq 100); do grep -q listening "$work/emulator.out" && break; sleep 0.1; done
grep -q listening "$work/emulator.out" || { cat "$work/emulator.out"; fail "the installed emulator did not start"; }
for example in "$work/example/wr745n-example-host" "$work/example-pkg-config"; do
  output=$(WR745N_PASSWORD=admin "$example" 127.0.0.1) || fail "$example exited $?"
  [ "$output" = "firmware: 3.13.2Build130415Rel.51342n" ] || fail "$example printed: $output"
done
# The installed tool finds the installed module by itself.
output=$(WR745N_PASSWORD=admin "$prefix/bin/wr745nctl" --json 127.0.0.1 info firmware) \
  || fail "installed wr745nctl exited $?"
case "$output" in
  *'"firmware":"3.13.2Build130415Rel.51342n"'*) ;;
  *) fail "installed wr745nctl printed: $output" ;;
esac

# The Debian package, when the Debian tools are at hand.
if command -v dpkg-deb > /dev/null && command -v dpkg-shlibdeps > /dev/null; then
  (cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" > "$work/cpack.log") \
    || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
  deb=$(ls "$work"/deb/zolvex-wr745n_1.0.0.1_*.deb)
  [ "$(dpkg-deb --field "$deb" Version)" = "1.0.0.1" ] || fail "package version"
  depends=$(dpkg-deb --field "$deb" Depends)
  for needed in libc6 libstdc++6 libcurl4 libcpp-httplib; do
    case "$depends" in *"$needed"*) ;; *) fail "Depends lacks $needed: $depends" ;; esac
  done
  contents=$(dpkg-deb --contents "$deb")
  for file in ./usr/lib/zolvex/Zolvex_WR745N.so ./usr/include/zolvex/wr745n.h ./usr/bin/wr745nctl \
              ./usr/bin/wr745n-emulator ./usr/lib/cmake/ZolvexWR745N/ZolvexWR745NConfig.cmake \
              ./usr/lib/pkgconfig/zolvex-wr745n.pc ./usr/share/man/man3/zolvex-wr745n.3 \
              ./usr/share/bash-completion/completions/wr745nctl \
              ./usr/share/zsh/vendor-completions/_wr745nctl; do
    case "$contents" in *" $file"*) ;; *) fail "package lacks $file" ;; esac
  done
  dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/lib/pkgconfig/zolvex-wr745n.pc | grep -qx 'prefix=/usr' \
    || fail "the packaged pkg-config file does not name /usr"
else
  echo "dpkg-deb or dpkg-shlibdeps missing: Debian package not checked"
fi
echo "install, example host and package: ok"
