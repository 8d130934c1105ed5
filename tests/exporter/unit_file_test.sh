#!/usr/bin/env bash
# The exporter's systemd unit as systemd itself reads it: no warning from
# systemd-analyze verify, and an exposure of at most 1.7 from
# systemd-analyze security (the unit before its tightening scored 1.9).
#
#   unit_file_test.sh UNIT_FILE
source "$(dirname "$0")/../support/shell_test.sh"
unit=$1

findings=$(systemd-analyze verify --man=no "$unit" 2>&1) || fail "systemd-analyze verify: exit $?"
[ -z "$findings" ] || fail "systemd-analyze verify: $findings"
systemd-analyze security --offline=true --man=no --threshold=17 "$unit" > /dev/null 2>&1 ||
  fail "systemd-analyze security: $(systemd-analyze security --offline=true --man=no "$unit" 2>&1 | tail -n 1)"

finish "unit file: ok"
