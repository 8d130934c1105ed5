#!/usr/bin/env bash
# The header and the section-3 page describe the same interface: every export
# that the header's name list holds has a block of its own in the header, an
# entry and a prototype in the page, and both give the same three messages.
# The page must also format without a groff warning.
# Usage: interface_docs_test.sh SOURCE_DIR
set -uo pipefail
header=$1/include/zolvex/wr745n.h
page=$1/doc/man/zolvex-wr745n.3
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

mapfile -t names < <(sed -n 's/^ *X(\([A-Za-z]*\)) *\\\{0,1\}$/\1/p' "$header")
[ "${#names[@]}" -eq 26 ] || fail "the header's name list gives ${#names[@]} names, not 26"

# The page's EXPORTS section, from its heading to the next one.
exports_section=$(sed -n '/^\.SH EXPORTS/,/^\.SH [^E]/p' "$page")
for name in "${names[@]}"; do
  # A block opens with "// Name:" or "// Other, Name:".
  grep -Eq "^// ([A-Za-z]+, )*$name(, [A-Za-z]+)*:" "$header" || fail "header: no block for $name"
  grep -Eq "^\.BI \"int $name\(" "$page" || fail "page: no prototype for $name"
  # An entry is a tag line after .TP: ".B Name" or ".BR A \", \" Name ...".
  printf '%s\n' "$exports_section" | grep -A1 '^\.TP' |
    grep -Eq "^\.BR? (.*[\" ])?$name( |\"|$)" || fail "page: no entry for $name"
done

# The refusal messages, as standard error shows them: the page's lines under
# DIAGNOSTICS and the header's quoted texts hold the same three.
page_messages=$(sed -n '/^\.SH DIAGNOSTICS/,/^\.SH /p' "$page" | grep -P '^[^\x00-\x7F]' | sort)
header_messages=$(grep -oP '"\K[^\x00-\x7F][^"]*(?=")' "$header" | sort -u)
[ "$(printf '%s\n' "$page_messages" | grep -c .)" -eq 3 ] ||
  fail "page: DIAGNOSTICS does not give three messages"
[ "$page_messages" = "$header_messages" ] ||
  fail "the messages differ: page [$page_messages] header [$header_messages]"

if command -v groff >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 groff -k -man -ww -z -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff: $warnings"
else
  echo "skip groff: not installed"
fi

[ "$failures" -eq 0 ] && echo "ok   ${#names[@]} exports documented in header and page"
exit $((failures > 0))
