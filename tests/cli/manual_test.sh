#!/bin/bash
# manual_test.sh PROGRAM MANUAL EXTRA: the manual page MANUAL, as `man -l` shows it, says every
# line of PROGRAM's --help and its --version, without a warning from the formatter, and its
# SYNOPSIS holds each usage line, the subcommands' included; and every example in EXTRA
# (help2man's include file) is a command line that PROGRAM accepts.
program=$(realpath "$1")
manual=$2
extra=$3
source "$(dirname "$0")/../support/shell_test.sh"
export MANWIDTH=80

# Text compared as words: the formatter fills, justifies and indents as it likes.
words() { tr -s '[:space:]' ' ' | sed 's/^ //; s/ $//' | tr '[:upper:]' '[:lower:]'; }

man --nh --nj --warnings -l "$manual" >"$work/page" 2>"$work/warnings" || fail "man -l failed"
if [ -s "$work/warnings" ]; then
    fail "man -l warns: $(cat "$work/warnings")"
fi
page=$(col -b <"$work/page" | words)
[ -n "$page" ] || fail "man -l shows nothing"

# help2man turns "Usage: X" and each "or: Y" after it into the synopsis X and Y, and a line
# "Heading:" into a section heading.
while IFS= read -r line; do
    text=$(printf '%s' "$line" |
        sed -E 's/^(Usage|[[:space:]]*or):[[:space:]]*//; s/^([[:alpha:]][[:alpha:] ]*):$/\1/' |
        words)
    [ -z "$text" ] || [[ $page == *"$text"* ]] || fail "the page lacks the help line: $line"
done < <("$program" --help)

synopsis=$(col -b <"$work/page" | sed -n '/^SYNOPSIS/,/^DESCRIPTION/p' | words)
usages=0
while IFS= read -r line; do
    usages=$((usages + 1))
    text=$(printf '%s' "$line" | sed -E 's/^(Usage|[[:space:]]*or):[[:space:]]*//' | words)
    [[ $synopsis == *"$text"* ]] || fail "the SYNOPSIS lacks the usage line: $line"
done < <("$program" --help | sed -n '1p; 2,${/^[[:space:]]*or:/p; /^[[:space:]]*or:/!q}')
[ "$usages" -ge 2 ] || fail "--help has $usages usage lines, not one for the job and one for the subcommands"

version=$("$program" --version | words)
[[ $page == *"$version"* ]] || fail "the page does not name the version: $version"

# Every example runs as far as the job (in an empty folder it fails there, with status 1): no
# usage error (status 2).
mkdir "$work/empty"
while read -r example; do
    # shellcheck disable=SC2086  # the example's words are the arguments
    set -- $(printf '%s' "$example" | sed 's/\\-/-/g')
    status=0
    (cd "$work/empty" && "$program" "$@" --dry-run >/dev/null 2>&1) || status=$?
    case $status in
        0 | 1 | 3) ;;
        *) fail "the example 'kesmora-patch $*' ends with status $status" ;;
    esac
done < <(sed -n 's/^\.B kesmora-patch *//p' "$extra")
[ "$(grep -c '^\.B kesmora-patch' "$extra")" -gt 0 ] || fail "no examples found in $extra"

finish "the manual page says what --help says"
