#!/usr/bin/env bash
# The documentation of what the packages give host developers and operators,
# against what the build installs:
# - every SEE ALSO names pages as NAME(SECTION), and each of this project's
#   exists in doc/man/;
# - the section-3 page's BUILDING A HOST and the README's "Building a host"
#   name every target of the installed CMake package, its module variable,
#   every installed pkg-config file and the installed examples' directory;
# - the section-3 page's example programs compile against the installed -dev
#   files and link, and the diagnosis example runs;
# - wr745nctl's page and the README point to the installed JSON Schemas and
#   name each of them.
#
#   host_kit_docs_test.sh SOURCE_DIR BUILD_DIR CXX
source "$(dirname "$0")/../support/shell_test.sh"
source_dir=$1
build=$2
cxx=$3
man_dir=$source_dir/doc/man
readme=$source_dir/README.md

# SEE ALSO: lines ".BR name (N)" (the last without a comma), hyphens as \-.
for page in "$man_dir"/*.[1-9]; do
  name=$(basename "$page")
  while IFS= read -r line; do
    if [[ ! $line =~ ^\.BR\ ([a-z0-9_\\-]+)\ \(([1-9])\),?$ ]]; then
      fail "$name: SEE ALSO line \"$line\" does not name a page as NAME(SECTION)"
      continue
    fi
    target=${BASH_REMATCH[1]//\\-/-}
    section=${BASH_REMATCH[2]}
    case "$target" in
      wr745n* | zolvex*) [ -f "$man_dir/$target.$section" ] || fail "$name: SEE ALSO names $target($section), which doc/man/ lacks" ;;
    esac
    [[ ${BASH_REMATCH[1]} != *-* || ${BASH_REMATCH[1]} == *\\-* ]] || fail "$name: SEE ALSO \"$line\": write - as \\-"
  done < <(sed -n '/^\.SH SEE ALSO/,/^\.SH /{/^\.SH/d;p;}' "$page")
done

# What is installed, in a scratch prefix.
for component in module dev; do
  cmake --install "$build" --component $component --prefix "$work/prefix" > "$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "installing the $component component"; exit 1; }
done
mapfile -t targets < <(sed -n 's/^add_library(\(ZolvexWR745N::[A-Za-z_]*\) .*/\1/p' \
  "$work/prefix"/lib/cmake/ZolvexWR745N/ZolvexWR745NTargets.cmake)
[ "${#targets[@]}" -gt 0 ] || fail "the installed CMake package has no targets"
mapfile -t pc_files < <(cd "$work/prefix/lib/pkgconfig" && ls -- *.pc | sed 's/\.pc$//')
page_section=$(sed -n '/^\.SH BUILDING A HOST/,/^\.SH [^B]/p' "$man_dir/zolvex-wr745n.3" | sed 's/\\-/-/g')
readme_section=$(sed -n '/^### Building a host/,/^##* [^B]/p' "$readme")
for where in page README; do
  if [ "$where" = page ]; then text=$page_section; else text=$readme_section; fi
  [ -n "$text" ] || { fail "$where: no Building a host section"; continue; }
  for needed in "find_package(ZolvexWR745N" "${targets[@]}" ZolvexWR745N_MODULE "${pc_files[@]}" \
                --variable=module /usr/share/doc/zolvex-wr745n-dev/examples/; do
    grep -qF -- "$needed" <<< "$text" || fail "$where: Building a host does not name $needed"
  done
done
[ -f "$work/prefix/share/doc/zolvex-wr745n-dev/examples/CMakeLists.txt" ] \
  || fail "no examples installed in share/doc/zolvex-wr745n-dev/examples/"

# The page's example programs: the roff text of each .EX block that holds a
# main(), escapes undone.
export PKG_CONFIG_PATH=$work/prefix/lib/pkgconfig
awk -v dir="$work" '
  /^\.EX/ { block = ""; inside = 1; next }
  /^\.EE/ { if (block ~ /int main\(/) { n++; printf "%s", block > (dir "/page-example-" n ".cpp") } inside = 0; next }
  inside { block = block $0 "\n" }' "$man_dir/zolvex-wr745n.3"
sed -i 's/\\e/\\/g; s/\\-/-/g' "$work"/page-example-*.cpp 2> /dev/null
examples=("$work"/page-example-*.cpp)
[ -f "${examples[0]}" ] || fail "the page shows no example program"
for example in "${examples[@]}"; do
  [ -f "$example" ] || continue
  # shellcheck disable=SC2046
  if "$cxx" -std=c++17 -Wall -Werror -o "${example%.cpp}" "$example" \
       $(pkg-config --cflags --libs zolvex-wr745n zolvex-wr745n-diagnosis) > "$work/out" 2>&1; then
    ok "the page's example $(basename "$example") builds"
  else
    fail "the page's example $(basename "$example") does not build:"; cat "$work/out"; cat -n "$example"
  fi
done
# The diagnosis example on an address the module would not use: nothing is
# sent, and it says so.
for example in "${examples[@]}"; do
  grep -q DiagnoseRouter "$example" 2> /dev/null && [ -x "${example%.cpp}" ] || continue
  output=$("${example%.cpp}" "no such address" 2>&1)
  [ $? -eq 1 ] && [[ $output == "no answer: "* ]] && ok "the diagnosis example runs" \
    || fail "the diagnosis example printed: $output"
done

# The schemas: where they are installed, each by name.
for doc in "$man_dir/wr745nctl.1" "$readme"; do
  text=$(sed 's/\\-/-/g' "$doc")
  grep -qF /usr/share/wr745n-tools/schema/ <<< "$text" || fail "$(basename "$doc") does not point to /usr/share/wr745n-tools/schema/"
  for schema in "$source_dir"/schema/*.schema.json; do
    grep -qF "$(basename "$schema")" <<< "$text" || fail "$(basename "$doc") does not name $(basename "$schema")"
  done
done

finish "host kit documentation: ok"
