#!/bin/bash
# subcommand_options_test.sh PROGRAM MANUAL MAINTAINERS: each maintainers' subcommand of
# PROGRAM names the same long options in four places. Its own --help, which lists them one a
# line, is the reference; the synopsis of it in PROGRAM's --help, in the manual page MANUAL (as
# `man -l` shows it) and in the maintainers' page MAINTAINERS (its **`NAME ...`** line) must
# name exactly those.
program=$(realpath "$1")
manual=$2
maintainers=$3
source "$(dirname "$0")/../support/shell_test.sh"

# The long options in the text on standard input, one a line, sorted; --help left out.
long_options() { grep -oE -- '--[[:alnum:]][[:alnum:]-]*' | grep -vx -- '--help' | sort -u || true; }

# expect_options WHERE COMMAND EXPECTED ACTUAL
expect_options() {
    [ "$3" = "$4" ] ||
        fail "$1 names for $2 the options"$'\n'"${4:-(none)}"$'\n'"where its --help lists"$'\n'"$3"
}

help=$("$program" --help)
# The subcommands, from the usage line "or: kesmora-patch lint|diff|identify ...".
commands=$(sed -nE 's/^[[:space:]]*or:[[:space:]]*[^ ]+ ([a-z|]+) .*/\1/p' <<<"$help" | tr '|' ' ')
[ -n "$commands" ] || fail "--help names no subcommands on an \"or:\" line"
# Wide enough that no synopsis is broken across lines.
page=$(MANWIDTH=400 man --nh --nj -l "$manual" | col -b)

checked=0
for command in $commands; do
    # The reference: the option lines of the subcommand's own --help.
    reference=$("$program" "$command" --help | grep -E '^ +(-[[:alnum:]], )?--' | long_options)
    [ -n "$reference" ] || fail "$command --help lists no options"

    # In the top-level --help and the manual page: the synopsis line that starts with its name,
    # under the maintainers' heading.
    in_help=$(sed -n '/^For patch data maintainers:/,$p' <<<"$help" |
        grep -E "^ +$command( |\$)" | long_options)
    expect_options "--help" "$command" "$reference" "$in_help"
    in_page=$(sed -n '/For patch data maintainers:/,$p' <<<"$page" |
        grep -E "^ +$command( |\$)" | long_options)
    expect_options "$manual" "$command" "$reference" "$in_page"

    # In the maintainers' page: its bold synopsis, which may run over two lines.
    in_docs=$(perl -0777 -ne 'print "$1\n" while /\*\*`'"$command"' (.*?)`\*\*/sg' "$maintainers" |
        long_options)
    expect_options "$maintainers" "$command" "$reference" "$in_docs"
    checked=$((checked + 1))
done
[ "$checked" -ge 3 ] || fail "only $checked subcommands were compared"

finish "the options of $checked subcommands agree in their --help, --help, the manual page and $(basename "$maintainers")"
