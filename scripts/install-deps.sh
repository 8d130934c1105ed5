#!/usr/bin/env bash
# Installs the Debian 12 packages the build, the tests and the tools need,
# when any is missing. Uses apt-get as root, else through sudo; once they are
# there, nothing needs root.
#
#   install-deps.sh [--runtime-only] [--check]
#
# --runtime-only: only what building the module and the programs needs.
# --check: installs nothing; names what is missing and fails if anything is.
set -euo pipefail

runtime_only=false
check_only=false
for argument in "$@"; do
  case $argument in
    --runtime-only) runtime_only=true ;;
    --check) check_only=true ;;
    *)
      echo "usage: install-deps.sh [--runtime-only] [--check]" >&2
      exit 2
      ;;
  esac
done

packages=(
  cmake g++ make pkg-config
  libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev prometheus-cpp-dev libyaml-cpp-dev
  libcli11-dev libssl-dev libcrypt-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev clang-tidy-14 clang-format-14 cppcheck valgrind
  libc++-14-dev libc++abi-14-dev
  time dpkg-dev file parallel curl openssl systemd
  python3-jsonschema
  prometheus
  ansible-core ansible-lint
  build-essential debhelper lintian man-db
)
if $runtime_only; then
  packages=(cmake g++ make pkg-config libcurl4-openssl-dev libcpp-httplib-dev nlohmann-json3-dev
    prometheus-cpp-dev libyaml-cpp-dev libcli11-dev libssl-dev libcrypt-dev)
fi

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if $check_only; then
  echo "Missing Debian packages: ${missing[*]}" >&2
  echo "Install them once as root or through sudo: scripts/install-deps.sh" >&2
  exit 1
fi

echo "Installing: ${missing[*]}" >&2
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q >&2
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
