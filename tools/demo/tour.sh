#!/usr/bin/env bash
# The tour: drives emulated TL-WR745N routers with wr745nctl, from model
# detection to a fleet audit of 50 routers, and says in a line what the
# less obvious outputs mean. Run it inside a private network namespace,
# where nothing it sends can leave the machine:
#
#   BUILD_DIR/tools/sandbox/wr745n-sandbox tools/demo/tour.sh BUILD_DIR
#
# The fleet's inventory and its password file stay in BUILD_DIR/tour/ for
# the user to run the fleet command again.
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
kept="$build/tour"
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
# One line on what the output above means.
note() { printf '%s\n' "-- $1"; }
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
note "Versions read without spaces: the plug-in removes every space of the status page it reads, so the router's \"3.13.2 Build 130415 Rel.51342n\" comes back as 3.13.2Build130415Rel.51342n."
step "The same for scripts: one JSON document"
run --json 127.0.0.1 info
step "The wireless network"
run 127.0.0.1 wifi
note "psk3 is the router's pre-shared-key security (its security type 3) with PSK option 3, which its security page shows as \"333\"; psk1 and psk2 are options 1 and 2, and wep and none the other modes."
step "A new network name (the router reboots), then read back"
run 127.0.0.1 wifi name Tour-Network
run 127.0.0.1 wifi
step "The WAN side (the PPPoE password stays hidden without --show-secrets)"
run 127.0.0.1 wan
step "Hosts holding a DHCP lease"
run 127.0.0.1 hosts
step "The system log"
run 127.0.0.1 log
note "Log entries run together for the same reason as the versions: the log page is read with every space removed (\"SYSTEM NOTICE System started\" reads SYSTEMNOTICESystemstarted)."

step "Fleet audit: firmware versions of 50 routers, 16 at a time"
# The inventory stays for the user to run again: each line names a router,
# its user and its password file, found beside the inventory.
mkdir -p "$kept"
cp "$work/password" "$kept/password"
{
  echo "address,user,password_file"
  for i in $(seq 1 50); do echo "127.0.1.$i,admin,password"; done
} > "$kept/inventory.csv"
run fleet --inventory "$kept/inventory.csv" --jobs 16 --progress info firmware
note "The inventory is kept in $kept/inventory.csv (password file beside it): edit it for your own routers, or run the audit again against emulated ones with:"
printf "   %s sh -c '%s --routers 50 --password-file %s & sleep 1\n     %s fleet --inventory %s info firmware'\n" \
  "$build/tools/sandbox/wr745n-sandbox" "$emulator" "$kept/password" "$tool" "$kept/inventory.csv"

step "Done"
echo "Every command above ran against emulated routers in a private network namespace."
echo "See $(basename "$tool") --help for the rest: wifi security, wifi key, wan type, reboot, ..."
