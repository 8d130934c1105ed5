#!/usr/bin/env bash
# The Debian packages as an administrator and a host developer meet them:
# built with dpkg-buildpackage from a scratch copy of the source tree (which
# then shows no file that .gitignore misses), checked with lintian, installed
# with dpkg -i and used (the example host built from the -dev package's
# examples directory, and its failure named by the diagnosis library;
# wr745nctl finding the installed module, its JSON checked against the
# installed schemas; a program scripting the emulator library; the manual
# pages), then removed and purged, leaving no file of theirs behind.
#
#   debian_packages_test.sh SOURCE_DIR
#
# Needs root (dpkg -i) and the Debian packaging tools; exits 77 (skipped)
# without them, and when one of the packages is installed already, since the
# test would purge it. Runs of this test on one machine take turns.
set -euo pipefail
skip() {
  echo "SKIP: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
here=$(dirname "$(realpath "$0")")
password="package-test"

# Inside the private network that wr745n-sandbox gives: the installed
# programs and the host developer's builds against the installed emulator.
use_installed() {
  local work=$1 output
  printf '%s\n' "$password" > "$work/password"
  wr745n-emulator --password-file "$work/password" > "$work/emulator.out" 2>&1 &
  emulator_pid=$!
  trap 'kill "$emulator_pid" ${exporter_pid:-} 2> /dev/null || true' EXIT
  for _ in $(seq 100); do grep -q listening "$work/emulator.out" && break; sleep 0.1; done
  grep -q 'listening on 127.0.0.1:80' "$work/emulator.out" || fail "the installed emulator: $(cat "$work/emulator.out")"
  for example in "$work/example/wr745n-example-host" "$work/example-pkg-config"; do
    output=$(WR745N_PASSWORD=$password "$example" 127.0.0.1) || fail "$example exited $?"
    [ "$output" = "firmware: 3.13.2Build130415Rel.51342n" ] || fail "$example printed: $output"
    if output=$(WR745N_PASSWORD=wrong "$example" 127.0.0.1 2>&1); then fail "$example took a wrong password"; fi
    [ "$output" = "GetSoftwareVersion failed: credentials-refused" ] || fail "$example with a wrong password printed: $output"
  done
  # No --module: the tool and the exporter find the module where the package
  # put it.
  output=$(WR745N_PASSWORD=$password wr745nctl --json 127.0.0.1 info firmware) || fail "wr745nctl exited $?"
  case "$output" in
    *'"firmware":"3.13.2Build130415Rel.51342n"'*) ;;
    *) fail "wr745nctl printed: $output" ;;
  esac
  WR745N_PASSWORD=$password wr745nctl --json --show-secrets 127.0.0.1 backup > "$work/backup.json" \
    || fail "wr745nctl backup exited $?"
  /usr/bin/python3 "$here/check_installed_schemas.py" /usr/share/wr745n-tools/schema < "$work/backup.json" \
    || fail "the installed schemas"
  chmod 600 "$work/password"
  printf 'credentials:\n  default:\n    user: admin\n    password_file: %s\n    allowed_targets: [127.0.0.0/8]\n' "$work/password" > "$work/exporter.yml"
  wr745n-exporter --config "$work/exporter.yml" --listen 127.0.0.1:0 2> "$work/exporter.err" &
  exporter_pid=$!
  for _ in $(seq 100); do grep -q listening "$work/exporter.err" && break; sleep 0.1; done
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/exporter.err")
  [ -n "$port" ] || fail "the installed exporter: $(cat "$work/exporter.err")"
  exec 3<> "/dev/tcp/127.0.0.1/$port"
  printf 'GET /probe?target=127.0.0.1 HTTP/1.0\r\n\r\n' >&3
  output=$(cat <&3)
  exec 3<&-
  kill "$exporter_pid"
  wait "$exporter_pid" || true
  grep -qx 'wr745n_probe_success 1' <<< "${output//$'\r'/}" || fail "the exporter's probe answered: $output"
  kill "$emulator_pid"
  wait "$emulator_pid" || true
  trap - EXIT

  # The collection, found where Debian's ansible-core looks, drives the
  # installed wr745nctl.
  output=$(HOME=$work/home ansible-doc zolvex.wr745n.wr745n_wifi) || fail "ansible-doc exited $?"
  grep -q 'WR745N_PASSWORD' <<< "$output" || fail "ansible-doc shows no documentation of wr745n_wifi"
  wr745n-emulator --password-file "$work/password" > "$work/emulator.out" 2>&1 &
  emulator_pid=$!
  trap 'kill "$emulator_pid" 2> /dev/null || true' EXIT
  for _ in $(seq 100); do grep -q listening "$work/emulator.out" && break; sleep 0.1; done
  output=$(HOME=$work/home WR745N_PASSWORD=$password ansible localhost -c local -m zolvex.wr745n.wr745n_info \
    -a 'address=127.0.0.1 gather=device' 2>&1) || fail "the installed collection: $output"
  grep -q '"model": "TL-WR745N"' <<< "$output" || fail "wr745n_info answered: $output"
  kill "$emulator_pid"
  wait "$emulator_pid" || true
  trap - EXIT

  # The emulator library, scripted: a router with a firmware of its own.
  output=$("$work/scripted-router" "7.1 Build 2 Rel.3n" "$password" \
    "WR745N_PASSWORD=$password $work/example/wr745n-example-host 127.0.0.1") || fail "scripted router exited $?"
  [ "$output" = "firmware: 7.1Build2Rel.3n" ] || fail "against the scripted router the example printed: $output"
}
if [ "${1:-}" = --use-installed ]; then
  use_installed "$2"
  exit 0
fi

source_dir=$(realpath "$1")
[ "$(id -u)" -eq 0 ] || skip "dpkg -i needs root"
for tool in dpkg-buildpackage dh lintian readelf c++ cmake pkg-config man flock git python3 ansible-galaxy; do
  command -v "$tool" > /dev/null || skip "$tool is missing (scripts/install-deps.sh installs it)"
done
mapfile -t packages < <(sed -n 's/^Package: *//p' "$source_dir/debian/control")
version=$(dpkg-parsechangelog -l "$source_dir/debian/changelog" -S Version)
arch=$(dpkg-architecture -qDEB_HOST_ARCH)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

# One run at a time installs and purges the packages, also from another
# clone: the lock is on the package database's directory itself, so no file
# is made for it.
exec 9< /var/lib/dpkg
flock 9
for package in "${packages[@]}"; do
  if dpkg-query -W -f='${db:Status-Status}' "$package" 2> /dev/null | grep -qv '^not-installed$'; then
    skip "$package is installed on this machine already"
  fi
done

# The system user that installing makes stays after purging, as Debian's
# packages leave theirs; the test removes it when it was not there before.
user_before=$(getent passwd wr745n-exporter || true)
work=$(mktemp -d /tmp/wr745n-debian-packages.XXXXXX)
installed=false
cleanup() {
  # A failed run purges what it installed, so that the machine is as before.
  if $installed; then dpkg --purge "${packages[@]}" > /dev/null 2>&1 || true; fi
  if [ -z "$user_before" ] && getent passwd wr745n-exporter > /dev/null; then
    userdel wr745n-exporter
    if getent group wr745n-exporter > /dev/null; then groupdel wr745n-exporter; fi
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Build from a copy: the source tree gets no obj-* or debian/tmp, and no
# build directory of the developer's goes in.
mkdir "$work/src"
tar -C "$source_dir" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude='./obj-*' -cf - . \
  | tar -C "$work/src" -xf -
# A repository of its own, to see what the package build leaves behind.
git -C "$work/src" init -q
git -C "$work/src" add -A
git -C "$work/src" -c user.name=test -c user.email=test@localhost commit -qm "the tree as copied"
(cd "$work/src" && DEB_BUILD_OPTIONS=parallel=4 dpkg-buildpackage -us -uc -b) > "$work/build.log" 2>&1 \
  || { tail -40 "$work/build.log"; fail "dpkg-buildpackage"; }
leftovers=$(git -C "$work/src" status --porcelain)
[ -z "$leftovers" ] || fail "dpkg-buildpackage leaves files that .gitignore does not name: $leftovers"
debs=()
for package in "${packages[@]}"; do
  package_arch=$arch
  if sed -n "/^Package: $package\$/,/^\$/p" "$source_dir/debian/control" | grep -qx 'Architecture: all'; then
    package_arch=all
  fi
  debs+=("$work/${package}_${version}_${package_arch}.deb")
  [ -f "${debs[-1]}" ] || fail "not built: ${debs[-1]##*/}"
done

# lintian: no error and no warning; with the informational tags shown,
# none about hardening either.
lintian --fail-on error,warning --display-info "$work"/*.changes > "$work/lintian.log" 2>&1 \
  || { cat "$work/lintian.log"; fail "lintian"; }
if grep -E ' hardening-' "$work/lintian.log"; then fail "lintian names a missing hardening flag"; fi

# Every binary bound at load time and with its relocations read-only; no
# maintainer script or trigger runs ldconfig (the module is no library of
# the library path).
for deb in "${debs[@]}"; do
  rm -rf "$work/unpacked" && mkdir "$work/unpacked"
  dpkg-deb -R "$deb" "$work/unpacked"
  if grep -rl ldconfig "$work/unpacked/DEBIAN"; then fail "${deb##*/} calls ldconfig"; fi
  while IFS= read -r -d '' file; do
    [ "$(head -c 4 "$file" | od -An -tx1 | tr -d ' ')" = 7f454c46 ] || continue
    dynamic=$(readelf -d "$file")
    case "$dynamic" in *BIND_NOW*) ;; *) fail "${file#"$work"/unpacked} is not linked with -z now" ;; esac
    readelf -lW "$file" | grep -q GNU_RELRO || fail "${file#"$work"/unpacked} has no RELRO segment"
  done < <(find "$work/unpacked" -path "$work/unpacked/DEBIAN" -prune -o -type f -print0)
done
module_depends=$(dpkg-deb --field "$work/zolvex-wr745n_${version}_${arch}.deb" Depends)
case "$module_depends" in
  *libcurl4*) ;;
  *) fail "the module's package does not depend on libcurl4: $module_depends" ;;
esac
case "$module_depends" in
  *httplib*) fail "the module's package depends on the emulator's HTTP server library: $module_depends" ;;
esac
# What the tools and the exporter suggest, and what the diagnosis library
# of the -dev package needs to link.
while read -r package field relation; do
  value=$(dpkg-deb --field "$work/${package}_${version}_${arch}.deb" "$field")
  case ", $value," in
    *", $relation,"* | *", $relation ("*) ;;
    *) fail "$package: $field lacks $relation: $value" ;;
  esac
done << RELATIONS
wr745n-tools Suggests wr745n-emulator
wr745n-tools Suggests bash-completion
wr745n-exporter Suggests prometheus
zolvex-wr745n-dev Depends libcurl4-openssl-dev | libcurl-dev
RELATIONS

dpkg -i "${debs[@]}" > "$work/install.log" 2>&1 || { cat "$work/install.log"; installed=true; fail "dpkg -i"; }
installed=true

# Where each file lands, and which package owns it.
while read -r package path; do
  [ -f "$path" ] || fail "not installed: $path"
  owner=$(dpkg -S "$path" | cut -d: -f1) || fail "dpkg -S $path"
  [ "$owner" = "$package" ] || fail "$path belongs to $owner, not $package"
done << EOF
zolvex-wr745n /usr/lib/zolvex/Zolvex_WR745N.so
zolvex-wr745n-dev /usr/include/zolvex/wr745n.h
zolvex-wr745n-dev /usr/lib/$multiarch/cmake/ZolvexWR745N/ZolvexWR745NConfig.cmake
zolvex-wr745n-dev /usr/lib/$multiarch/pkgconfig/zolvex-wr745n.pc
zolvex-wr745n-dev /usr/share/man/man3/zolvex-wr745n.3.gz
zolvex-wr745n-dev /usr/include/zolvex/wr745n_version.h
zolvex-wr745n-dev /usr/include/zolvex/wr745n_diagnosis.h
zolvex-wr745n-dev /usr/lib/$multiarch/libzolvex-wr745n-diagnosis.a
zolvex-wr745n-dev /usr/lib/$multiarch/pkgconfig/zolvex-wr745n-diagnosis.pc
zolvex-wr745n-dev /usr/share/doc/zolvex-wr745n-dev/examples/example_host.cpp
zolvex-wr745n-dev /usr/share/doc/zolvex-wr745n-dev/examples/CMakeLists.txt
wr745n-tools /usr/bin/wr745nctl
wr745n-tools /usr/bin/wr745n-sandbox
wr745n-tools /usr/share/man/man1/wr745nctl.1.gz
wr745n-tools /usr/share/man/man1/wr745n-sandbox.1.gz
wr745n-tools /usr/share/bash-completion/completions/wr745nctl
wr745n-tools /usr/share/zsh/vendor-completions/_wr745nctl
wr745n-tools /usr/share/wr745n-tools/schema/router.schema.json
wr745n-tools /usr/share/wr745n-tools/schema/backup.schema.json
wr745n-tools /usr/share/wr745n-tools/schema/fleet-row.schema.json
wr745n-tools /usr/share/wr745n-tools/schema/fleet-summary.schema.json
wr745n-emulator /usr/bin/wr745n-emulator
wr745n-emulator /usr/share/man/man1/wr745n-emulator.1.gz
wr745n-exporter /usr/bin/wr745n-exporter
wr745n-exporter /usr/lib/systemd/system/wr745n-exporter.service
wr745n-exporter /usr/lib/sysusers.d/wr745n-exporter.conf
wr745n-exporter /usr/share/doc/wr745n-exporter/examples/config.yml
wr745n-exporter /usr/share/doc/wr745n-exporter/examples/web.yml
wr745n-exporter /usr/share/doc/wr745n-exporter/examples/wr745n.rules.yml
wr745n-exporter /usr/share/doc/wr745n-exporter/examples/wr745n-dashboard.json
wr745n-exporter /usr/share/man/man1/wr745n-exporter.1.gz
libwr745n-emulator-dev /usr/include/wr745n_emulator/emulator.h
libwr745n-emulator-dev /usr/lib/$multiarch/libwr745n_emulator.a
libwr745n-emulator-dev /usr/lib/$multiarch/pkgconfig/wr745n-emulator.pc
libwr745n-emulator-dev /usr/lib/$multiarch/cmake/WR745NEmulator/WR745NEmulatorConfig.cmake
ansible-collection-zolvex-wr745n /usr/share/ansible/collections/ansible_collections/zolvex/wr745n/MANIFEST.json
ansible-collection-zolvex-wr745n /usr/share/ansible/collections/ansible_collections/zolvex/wr745n/plugins/modules/wr745n_wifi.py
EOF
for package in "${packages[@]}"; do dpkg -L "$package" > "$work/$package.list"; done
# The exporter's service runs the installed program as the user that
# installing made.
getent passwd wr745n-exporter > /dev/null || fail "installing made no user wr745n-exporter"
grep -q '^ExecStart=/usr/bin/wr745n-exporter ' /usr/lib/systemd/system/wr745n-exporter.service \
  || fail "the service does not run /usr/bin/wr745n-exporter"

while read -r section page; do
  [ "$(man -w "$section" "$page")" = "/usr/share/man/man$section/$page.$section.gz" ] \
    || fail "man -w $section $page: $(man -w "$section" "$page" 2>&1)"
  man -P cat "$section" "$page" 2> /dev/null | grep -q "^NAME" || fail "man $section $page shows no page"
done << EOF
1 wr745nctl
1 wr745n-emulator
1 wr745n-sandbox
1 wr745n-exporter
3 zolvex-wr745n
EOF

# A host developer's builds against the installed -dev packages, with no
# search path given: the installed example with find_package, pkg-config,
# and the emulator library.
cmake -S /usr/share/doc/zolvex-wr745n-dev/examples -B "$work/example" > "$work/example.log" 2>&1 \
  || { cat "$work/example.log"; fail "configuring the example against the installed package"; }
cmake --build "$work/example" > "$work/example-build.log" 2>&1 \
  || { cat "$work/example-build.log"; fail "building the example"; }
module=$(pkg-config --variable=module zolvex-wr745n)
[ "$module" = /usr/lib/zolvex/Zolvex_WR745N.so ] || fail "pkg-config names the module $module"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$work/example-pkg-config" /usr/share/doc/zolvex-wr745n-dev/examples/example_host.cpp \
  $(pkg-config --cflags zolvex-wr745n zolvex-wr745n-diagnosis) -DZOLVEX_WR745N_MODULE="\"$module\"" \
  $(pkg-config --libs zolvex-wr745n zolvex-wr745n-diagnosis) \
  || fail "building the example with pkg-config"
# shellcheck disable=SC2046
c++ -std=c++20 -o "$work/scripted-router" "$here/scripted_router.cpp" $(pkg-config --cflags --libs wr745n-emulator) \
  || fail "building a program on the emulator library"

wr745n-sandbox "$0" --use-installed "$work" || fail "using the installed packages"

# Removed, then purged: every file and every directory of theirs that no
# other package holds is gone, and dpkg keeps no record of them.
dpkg --remove "${packages[@]}" > "$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "dpkg --remove"; }
dpkg --purge "${packages[@]}" > "$work/purge.log" 2>&1 || { cat "$work/purge.log"; fail "dpkg --purge"; }
installed=false
for package in "${packages[@]}"; do
  while IFS= read -r path; do
    [ "$path" = /. ] && continue
    if [ -d "$path" ] && [ ! -L "$path" ]; then
      dpkg -S "$path" > /dev/null 2>&1 || fail "left behind by $package: $path"
    elif [ -e "$path" ] || [ -L "$path" ]; then
      fail "left behind by $package: $path"
    fi
  done < "$work/$package.list"
  if compgen -G "/var/lib/dpkg/info/$package.*" > /dev/null; then fail "dpkg still holds files of $package"; fi
  if dpkg-query -W -f='${db:Status-Status}' "$package" 2> /dev/null | grep -qv '^not-installed$'; then
    fail "$package is not purged"
  fi
done
echo "Debian packages: built, lintian-clean, installed, used, purged: ok"
