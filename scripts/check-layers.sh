#!/usr/bin/env bash
# The module's source layers, each using only those below it (or its own):
#
#   module > device wireless wan clients > frame > scan http > text common
#
# Every quoted include in src/ must name a folder of src/ on the same layer
# or a lower one, or the public header (zolvex/). Nothing in src/ may come
# from tools/ or emulator/. Prints every include that breaks the order.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
  [module]=5
  [device]=4 [wireless]=4 [wan]=4 [clients]=4
  [frame]=3
  [scan]=2 [http]=2
  [text]=1 [common]=1
)

findings=0
report() {
  echo "$1: $2"
  findings=$((findings + 1))
}

while IFS= read -r file; do
  folder=${file#src/}
  folder=${folder%%/*}
  own=${rank[$folder]:-}
  if [ -z "$own" ]; then
    report "$file" "src/$folder/ is no layer"
    continue
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' <<<"${line#*:}")
    [ -n "$target" ] || continue
    case "$line" in
      *'"'*) quoted=1 ;;
      *) quoted=0 ;;
    esac
    first=${target%%/*}
    if [ "$first" = "$target" ]; then first=""; fi
    if [ "$first" = zolvex ]; then continue; fi
    if [ -n "$first" ] && [ -n "${rank[$first]:-}" ]; then
      if [ "${rank[$first]}" -gt "$own" ]; then
        report "$file:$number" "includes $target from a higher layer ($folder < $first)"
      fi
      continue
    fi
    # Anything else is a system header, unless it is found in tools/ or
    # emulator/ (or is a quoted include that names no layer at all).
    if [ -n "$(find tools emulator -path "*/$target" -print -quit)" ]; then
      report "$file:$number" "includes $target from tools/ or emulator/"
    elif [ "$quoted" -eq 1 ]; then
      report "$file:$number" "includes \"$target\", which names no layer of src/"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.in' \) | sort)

# The host programs load the module and never link its code: tools/host/
# (the loader, diagnosis and text conversion they share) uses only src/common/
# and the public header; the programs above it add tools/host/.
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${rest#*:}")
  [ -n "$target" ] || continue
  first=${target%%/*}
  [ "$first" != "$target" ] || continue  # the program's own files
  case "$first" in
    common | zolvex) ;;
    host) [[ $file != tools/host/* ]] || [ "$first" = host ] || report "$file:$number" "includes $target" ;;
    *) [ -z "${rank[$first]:-}" ] || report "$file:$number" "includes $target: hosts use only src/common/ of the module's code" ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' tools | sort)

# The public diagnosis library stands beside the module: it uses only
# src/common/ and the public headers, never the module's own layers or the
# host programs.
while IFS= read -r line; do
  file=${line%%:*}
  rest=${line#*:}
  number=${rest%%:*}
  target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' <<<"${rest#*:}")
  [ -n "$target" ] || continue
  first=${target%%/*}
  [ "$first" != "$target" ] || continue  # its own files and system headers
  case "$first" in
    common | zolvex | curl) ;;
    *) if [ -n "${rank[$first]:-}" ] || [ -n "$(find tools emulator -path "*/$target" -print -quit)" ]; then
         report "$file:$number" "includes $target: the diagnosis library uses only src/common/ and zolvex/"
       fi ;;
  esac
done < <(grep -rn --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' diagnosis | sort)

# wr745nctl's folders, each using only those below it (or its own):
#
#   cli > fleet single > commands > backup > input > output > core
#
# and main.cpp, alone at the top, above them all. Every quoted include of a
# file of tools/wr745nctl/ names one of these folders on the same layer or a
# lower one, or tools/host/, src/common/ or the public header.
declare -A tool_rank=(
  [cli]=7
  [fleet]=6 [single]=6
  [commands]=5
  [backup]=4
  [input]=3
  [output]=2
  [core]=1
)
while IFS= read -r file; do
  folder=${file#tools/wr745nctl/}
  if [ "$folder" = main.cpp ]; then
    own=8
  else
    folder=${folder%%/*}
    own=${tool_rank[$folder]:-}
    if [ "$folder" = "${file#tools/wr745nctl/}" ]; then
      report "$file" "stands beside main.cpp instead of in a folder of the tool's layers"
      continue
    fi
    if [ -z "$own" ]; then
      report "$file" "tools/wr745nctl/$folder/ is no folder of the tool's layers"
      continue
    fi
  fi
  while IFS= read -r line; do
    number=${line%%:*}
    target=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"${line#*:}")
    [ -n "$target" ] || continue
    first=${target%%/*}
    case "$first" in
      host | common | zolvex) continue ;;
    esac
    if [ "$first" = "$target" ] || [ -z "${tool_rank[$first]:-}" ]; then
      report "$file:$number" "includes \"$target\", which names no folder of the tool"
    elif [ "${tool_rank[$first]}" -gt "$own" ]; then
      report "$file:$number" "includes $target from a higher layer ($folder < $first)"
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include' "$file" || true)
done < <(find tools/wr745nctl -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$findings" -ne 0 ]; then
  echo "layers: $findings includes break the order" >&2
  exit 1
fi
echo "layers: every include of src/, diagnosis/, tools/ and wr745nctl's folders keeps the order"
