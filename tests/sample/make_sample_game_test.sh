#!/bin/bash
# make_sample_game_test.sh MAKER: make-sample-game writes the sample game into a folder that
# exists, makes the folder (and those above it) where it does not, and fails with its message,
# writing nothing, where no folder can be made. --help (or -h) prints the usage with the
# editions and exits 0; an unknown option, a wrong count of arguments or an EDITION that is not
# 0 to 4 is a usage error, exit 2; neither writes anything.
maker=$(realpath "$1")
source "$(dirname "$0")/../support/shell_test.sh"

files='Kesmora.exe customOffsets.ini patchData.ini'
mkdir "$work/existing"
"$maker" "$work/existing" >/dev/null || fail "make-sample-game failed in a folder that exists"
touch "$work/a file"

# FOLDER (under $work), EDITION ("" for the default), and what is made: "game" or "nothing".
while IFS='|' read -r folder edition made; do
    [ -n "$folder" ] || continue
    status=0
    output=$("$maker" "$work/$folder" ${edition:+"$edition"} 2>&1) || status=$?
    if [ "$made" = game ]; then
        [ "$status" -eq 0 ] || fail "$folder: status $status: $output"
        [ -d "$work/$folder" ] || fail "$folder: no folder was made"
        for file in $files; do
            # The default edition's game, as in the folder that existed; the GR edition's
            # data files are the same, but not its executable.
            if [ -z "$edition" ] || [ "$file" != Kesmora.exe ]; then
                cmp -s "$work/existing/$file" "$work/$folder/$file" ||
                    fail "$folder: $file is not the sample game's"
            elif cmp -s "$work/existing/$file" "$work/$folder/$file"; then
                fail "$folder: $file is the default edition's, not edition $edition's"
            fi
        done
    else
        [ "$status" -eq 1 ] || fail "$folder: status $status, not 1"
        [ "$output" = "make-sample-game: cannot write into $work/$folder" ] ||
            fail "$folder: it said: $output"
        [ ! -e "$work/$folder" ] || fail "$folder: something was made"
    fi
done <<'CASES'
new folder||game
one/two/three||game
new GR folder|2|game
new BIG5 folder|4|game
existing||game
a file/under it||nothing
CASES

# The usage, in a folder of its own that must stay empty: ARGUMENTS (split at spaces), the
# status, and the first line of what it prints (standard output and error together).
help_says="usage: make-sample-game FOLDER [EDITION 0-4]
Writes a synthetic sample game into FOLDER, made where it does not exist: a
made-up Kesmora.exe of one edition, and patchData.ini and customOffsets.ini
with a section for each edition. It is sample data, not the game.

EDITION, the edition of Kesmora.exe (default 0):
  0  US 1.02D
  1  UK 1.02E
  2  GR 1.02D
  3  FR 1.02D
  4  BIG5

A FOLDER whose name starts with '-' is given as ./-NAME."
mkdir "$work/usage"
while IFS='|' read -r arguments expected_status first_line; do
    [ -n "$arguments$expected_status" ] || continue
    status=0
    # shellcheck disable=SC2086 # The arguments are words.
    output=$(cd "$work/usage" && "$maker" $arguments 2>&1) || status=$?
    [ "$status" -eq "$expected_status" ] ||
        fail "make-sample-game $arguments: status $status, not $expected_status: $output"
    [ "$(head -n 1 <<<"$output")" = "$first_line" ] ||
        fail "make-sample-game $arguments: it said: $output"
    if [ "$expected_status" -eq 0 ]; then
        [ "$output" = "$help_says" ] || fail "make-sample-game $arguments: the help is: $output"
    elif [[ $first_line == *"unknown option"* ]]; then
        [ "$(tail -n +2 <<<"$output")" = "Try 'make-sample-game --help'." ] ||
            fail "make-sample-game $arguments: no hint: $output"
    fi
    [ -z "$(ls -A "$work/usage")" ] ||
        fail "make-sample-game $arguments: made $(ls -A "$work/usage" | paste -sd ' ')"
done <<'CASES'
--help|0|usage: make-sample-game FOLDER [EDITION 0-4]
-h|0|usage: make-sample-game FOLDER [EDITION 0-4]
game --help|0|usage: make-sample-game FOLDER [EDITION 0-4]
game 2 -h|0|usage: make-sample-game FOLDER [EDITION 0-4]
--bogus --help|0|usage: make-sample-game FOLDER [EDITION 0-4]
--bogus|2|make-sample-game: unknown option --bogus
-x game|2|make-sample-game: unknown option -x
game --edition=2|2|make-sample-game: unknown option --edition=2
game -1|2|make-sample-game: unknown option -1
|2|usage: make-sample-game FOLDER [EDITION 0-4]
game 1 2|2|usage: make-sample-game FOLDER [EDITION 0-4]
game 5|2|make-sample-game: EDITION must be 0 to 4
game x|2|make-sample-game: EDITION must be 0 to 4
game 1x|2|make-sample-game: EDITION must be 0 to 4
game 01|2|make-sample-game: EDITION must be 0 to 4
CASES

finish "make-sample-game makes its folder where there is none, and says how to use it"
