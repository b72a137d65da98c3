#!/bin/bash
# make_sample_game_test.sh MAKER: make-sample-game writes the sample game into a folder that
# exists, makes the folder (and those above it) where it does not, and fails with its message,
# writing nothing, where no folder can be made.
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
existing||game
a file/under it||nothing
CASES

finish "make-sample-game makes its folder where there is none"
