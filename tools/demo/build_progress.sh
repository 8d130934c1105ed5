#!/usr/bin/env bash
# Reads a build's output (make's "[ 42%] ..." or ninja's "[12/150] ...") on
# standard input and shows one line, "Building… 42%": on a terminal redrawn
# in place, elsewhere the percentages appended as they pass each tenth.
# Everything read also goes to LOG, for when the build fails.
#
#   cmake --build ... 2>&1 | build_progress.sh LOG
log=$1
tty=0
[ -t 1 ] && tty=1
printf 'Building…'
tee "$log" | awk -v tty="$tty" '
  function show(percent) {
    if (tty) printf "\rBuilding… %3d%%", percent
    else if (percent >= next_shown) {
      printf " %d%%", percent
      next_shown = percent - percent % 10 + 10
    }
    fflush()
  }
  match($0, /^\[ *[0-9]+%\]/) { show(substr($0, 2, RLENGTH - 3) + 0) }
  match($0, /^\[[0-9]+\/[0-9]+\]/) {
    split(substr($0, 2, RLENGTH - 2), count, "/")
    if (count[2] > 0) show(int(100 * count[1] / count[2]))
  }
  END { print (tty ? "\rBuilding… done" : " done") }'
