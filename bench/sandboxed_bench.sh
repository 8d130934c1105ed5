# Sourced by the benchmark scripts that run against emulated routers: the
# one argument is the build tree, the programs they need must be built
# there, and the script runs again inside a private network namespace
# (wr745n-sandbox), so that the routers on 127.0.1.x and up are reachable
# by it alone.
#
# bench_open NAME ARGS...: checks the script's arguments and
# sets `build` and `sandbox`. bench_require_built NAME PROGRAM...: stops
# with a message for the first one missing. bench_enter_sandbox
# SANDBOX_VARIABLE SCRIPT ARGS...: runs SCRIPT again in the namespace, once.

bench_open() {
  local name=$1
  shift
  if [ $# -ne 1 ]; then
    echo "usage: bench/$name.sh BUILD_DIR" >&2
    exit 2
  fi
  build=$(cd "$1" && pwd)
  sandbox=$build/tools/sandbox/wr745n-sandbox
}

bench_require_built() {
  local name=$1
  shift
  for program in "$@"; do
    if [ ! -x "$program" ]; then
      echo "$name: $program is not built" >&2
      exit 1
    fi
  done
}

bench_enter_sandbox() {
  local variable=$1 script=$2
  shift 2
  if [ -z "${!variable:-}" ]; then
    exec "$sandbox" env "$variable=1" bash "$script" "$@"
  fi
}
