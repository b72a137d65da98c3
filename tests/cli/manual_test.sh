#!/bin/bash
# manual_test.sh PROGRAM MANUAL EXTRA: the manual page MANUAL, as `man -l` shows it, says every
# line of PROGRAM's --help and its --version, without a warning from the formatter; and every
# example in EXTRA (help2man's include file) is a command line that PROGRAM accepts.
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

# help2man turns "Usage: X" into the synopsis X, and a line "Heading:" into a section heading.
while IFS= read -r line; do
    text=$(printf '%s' "$line" |
        sed -E 's/^Usage:[[:space:]]*//; s/^([[:alpha:]][[:alpha:] ]*):$/\1/' | words)
    [ -z "$text" ] || [[ $page == *"$text"* ]] || fail "the page lacks the help line: $line"
done < <("$program" --help)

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
