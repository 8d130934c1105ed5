#!/usr/bin/env bash
# The header and the section-3 page describe the same interface: every export
# that the header's name list holds has a block of its own in the header, an
# entry and a prototype in the page, and both give the same three messages.
# The page must also format without a groff warning.
# Usage: interface_docs_test.sh SOURCE_DIR
source "$(dirname "$0")/../support/shell_test.sh"
header=$1/include/zolvex/wr745n.h
page=$1/doc/man/zolvex-wr745n.3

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

# The texts that keep their spaces: the same sentence in the header, the page
# and the README, each read with its lines joined.
sentence="these five texts come back as the router holds them, spaces included; the other texts lose their spaces"
joined() { tr '\n' ' ' | sed -e 's|//||g' -e 's/  */ /g'; }
sed -n 's|^// ||p' "$header" | joined | grep -qF "$sentence" || fail "header: no sentence \"$sentence\""
sed -e '/^\./d' -e 's/\\(dq/"/g' "$page" | joined | grep -qF "$sentence" ||
  fail "page: no sentence \"$sentence\""
joined <"$1/README.md" | grep -qF "$sentence" || fail "README: no sentence \"$sentence\""

# Every constant the header names in zolvex::wr745n has its place in the
# page's CONSTANTS section.
constants_section=$(sed -n '/^\.SH CONSTANTS/,/^\.SH [^C]/p' "$page")
mapfile -t constants < <(sed -n '/^namespace zolvex::wr745n {/,/^}/p' "$header" |
  grep -oE '\b(k[A-Z][A-Za-z0-9]*|enum [A-Za-z]+)' | sed 's/^enum //' | sort -u)
[ "${#constants[@]}" -gt 0 ] || fail "header: no constants in zolvex::wr745n"
for constant in "${constants[@]}"; do
  grep -qw -- "$constant" <<<"$constants_section" || fail "page: CONSTANTS does not name $constant"
done

if command -v groff >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 groff -k -man -ww -z -Tutf8 "$page" 2>&1)
  [ -z "$warnings" ] || fail "groff: $warnings"
else
  echo "skip groff: not installed"
fi

finish "ok   ${#names[@]} exports documented in header and page"
