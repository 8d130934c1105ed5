#!/usr/bin/env bash
# The tour: drives emulated TL-WR745N routers with wr745nctl, from model
# detection to a fleet audit of 50 routers. Run it inside a private network
# namespace, where nothing it sends can leave the machine:
#
#   BUILD_DIR/tools/sandbox/wr745n-sandbox tools/demo/tour.sh BUILD_DIR
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR   (inside BUILD_DIR/tools/sandbox/wr745n-sandbox)" >&2
  exit 2
fi
build=$(cd "$1" && pwd)
tool="$build/tools/wr745nctl/wr745nctl"
emulator="$build/emulator/wr745n-emulator"
for program in "$tool" "$emulator"; do
  [ -x "$program" ] || { echo "tour: $program is missing; build first" >&2; exit 2; }
done

work=$(mktemp -d)
emulator_pids=()
stop_emulators() {
  for pid in "${emulator_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${emulator_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap stop_emulators EXIT

# The administrator's password lives in a file only we can read; it never
# stands on a command line.
umask 077
printf 'admin\n' > "$work/password"

# Starts an emulator with the given options and waits for its "listening" line.
start_emulator() {
  local name=$1; shift
  "$emulator" --password-file "$work/password" "$@" > "$work/$name.out" 2>&1 &
  emulator_pids+=($!)
  for _ in $(seq 100); do
    if grep -q 'listening' "$work/$name.out"; then
      sed 's/^/  /' "$work/$name.out"
      return 0
    fi
    kill -0 "${emulator_pids[-1]}" 2>/dev/null || break
    sleep 0.1
  done
  echo "tour: the emulator did not start:" >&2
  cat "$work/$name.out" >&2
  exit 1
}

bold=""; plain=""
if [ -t 1 ]; then bold=$(printf '\033[1m'); plain=$(printf '\033[0m'); fi
step() { printf '\n%s== %s%s\n' "$bold" "$1" "$plain"; }
# Shows the command as a user would type it, then runs it.
run() {
  printf '$ wr745nctl %s\n' "$*"
  "$tool" --password-file "$work/password" "$@"
}

step "Starting the emulated routers"
start_emulator single --listen 127.0.0.1
# Real routers on real links answer slowly; 100 ms per answer lets the
# progress bar be seen.
start_emulator fleet --routers 50 --latency-ms 100

step "Is it a TL-WR745N?"
run 127.0.0.1 detect
step "Model, firmware and hardware"
run 127.0.0.1 info
step "The same for scripts: one JSON document"
run --json 127.0.0.1 info
step "The wireless network"
run 127.0.0.1 wifi
step "A new network name (the router reboots), then read back"
run 127.0.0.1 wifi name Tour-Network
run 127.0.0.1 wifi
step "The WAN side (the PPPoE password stays hidden without --show-secrets)"
run 127.0.0.1 wan
step "Hosts holding a DHCP lease"
run 127.0.0.1 hosts
step "The system log"
run 127.0.0.1 log

step "Fleet audit: firmware versions of 50 routers, 16 at a time"
{
  echo "address,user,password_file"
  for i in $(seq 1 50); do echo "127.0.1.$i,admin,password"; done
} > "$work/inventory.csv"
run fleet --inventory "$work/inventory.csv" --jobs 16 --progress info firmware

step "Done"
echo "Every command above ran against emulated routers in a private network namespace."
echo "See $(basename "$tool") --help for the rest: wifi security, wifi key, wan type, reboot, ..."
