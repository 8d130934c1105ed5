#!/usr/bin/env bash
# The suites that make temporary files, run twice at once in one shared
# temporary directory (/tmp): as root and as an unprivileged user (nobody),
# as when two people or two CI jobs test on one machine, or one runs the
# suites after the other. Every run must pass as it does alone, and the
# unprivileged run must leave nothing of its own in /tmp.
#
#   two_users_test.sh TEST_BINARY...
#
# Starting the second user's run needs root: skipped (77) otherwise, and
# when that user cannot read the build tree or make a user namespace. The
# suites' slow cases are left out; each binary runs in a few shards at once.
set -uo pipefail

skip() {
  echo "SKIP: $*"
  exit 77
}
[ "$(id -u)" -eq 0 ] || skip "starting another user's run needs root"
command -v setpriv > /dev/null || skip "setpriv (util-linux) is missing"
user=nobody
uid=$(id -u "$user" 2> /dev/null) || skip "there is no user $user"
gid=$(id -g "$user")
as_user=(setpriv --reuid="$uid" --regid="$gid" --clear-groups)

mapfile -t binaries < <(realpath -- "$@")
for binary in "${binaries[@]}"; do
  "${as_user[@]}" test -x "$binary" || skip "$user cannot run $binary (the build tree is not readable by others)"
done
"${as_user[@]}" unshare --user --map-root-user --net true 2> /dev/null ||
  skip "$user cannot make a user namespace"

# Logs stay root's; each user gets a home and working directory of its own,
# in /tmp, which the other user can reach whatever TMPDIR says.
work=$(mktemp -d /tmp/wr745n-two-users.XXXXXX)
trap 'rm -rf "$work"' EXIT
mkdir "$work/root-home" "$work/user-home"
chown "$uid:$gid" "$work/user-home"
chmod 711 "$work"

shards=$(($(nproc) / 4))
[ "$shards" -ge 1 ] || shards=1
[ "$shards" -le 4 ] || shards=4
filter='-*SilentRouter*'
# The sanitizers' settings of the preset, if any, go to both runs.
sanitizer_settings=()
for name in ASAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
  [ -z "${!name:-}" ] || sanitizer_settings+=("$name=${!name}")
done

# One shard of a binary as one of the two users, with the same environment
# for both but the home; its log is LOG.
run_shard() {
  local who=$1 binary=$2 shard=$3 log=$4 home=$work/root-home
  local prefix=()
  if [ "$who" = "$user" ]; then
    prefix=("${as_user[@]}")
    home=$work/user-home
  fi
  (cd "$home" && "${prefix[@]}" env -i PATH="$PATH" HOME="$home" TMPDIR=/tmp LANG=C.UTF-8 \
    "${sanitizer_settings[@]}" GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$shard" \
    "$binary" --gtest_filter="$filter" --gtest_brief=1) > "$log" 2>&1
}

# What the user owns in /tmp already, from elsewhere or an interrupted run.
before=$(find /tmp -mindepth 1 -maxdepth 1 -user "$user" 2> /dev/null | sort)

failures=0
for binary in "${binaries[@]}"; do
  name=$(basename "$binary")
  pids=()
  logs=()
  for ((shard = 0; shard < shards; shard++)); do
    for who in root "$user"; do
      log=$work/$name.$who.$shard.log
      run_shard "$who" "$binary" "$shard" "$log" &
      pids+=($!)
      logs+=("$log")
    done
  done
  for i in "${!pids[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    if [ "$status" -ne 0 ]; then
      # A suite ended by a signal (status 128 and more) leaves no failure
      # line: its last lines say where it was.
      echo "FAIL ${logs[$i]##*/} (exit status $status):"
      grep -E '^\[  FAILED  \]|Failure|error|SKIPPED' "${logs[$i]}" | head -n 20 ||
        tail -n 5 "${logs[$i]}"
      failures=$((failures + 1))
    fi
  done
  echo "$name: $shards shards as root and as $user at once"
done

# What the unprivileged runs made in /tmp they removed again.
left=$(comm -13 <(echo "$before") <(find /tmp -mindepth 1 -maxdepth 1 -user "$user" 2> /dev/null | sort))
if [ -n "$left" ]; then
  echo "FAIL left in /tmp by $user's run:"
  echo "$left"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "two users at once: ok"
