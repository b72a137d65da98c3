#!/bin/bash
# completion_test.sh PROGRAM COMPLETION: the bash completion script COMPLETION offers, for
# PROGRAM, exactly the options that its --help names; the five resolutions, the editions and
# the languages as --help lists them; file names for the file options, whatever characters
# they hold; and for each subcommand that it offers, exactly that subcommand's options.
program=$(realpath "$1")
# shellcheck source=/dev/null
source "$2"
source "$(dirname "$0")/../support/shell_test.sh"

# What the completion offers after `kesmora-patch WORDS...`, the last word being the one under
# the cursor: sorted, one per line.
offered() {
    COMP_WORDS=(kesmora-patch "$@")
    COMP_CWORD=$#
    COMPREPLY=()
    _kesmora_patch "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    [ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | sort
}

# Every option that a help text names, wherever it stands: option lines, usage lines, prose;
# except on the lines that show a subcommand's own usage ("  lint [--strict] [FILE...]"), whose
# options belong to that subcommand.
help_options() {
    local subcommands
    subcommands=$("$program" "$@" --help | _kesmora_patch_subcommands | paste -sd '|')
    "$program" "$@" --help | grep -vE "^ +(${subcommands:-(none)}) " |
        grep -oE -- '(^|[][ ,(])--?[[:alpha:]][[:alnum:]-]*' | sed -E 's/^[][ ,(]//' | sort -u
}

# expect EXPECTED WORDS...: EXPECTED holds the offers, separated by spaces.
expect() {
    local expected=$1 actual
    shift
    expected=$(printf '%s\n' $expected | sort)
    actual=$(offered "$@")
    [ "$actual" == "$expected" ] ||
        fail "after 'kesmora-patch $*' it offers [$(echo $actual)], expected [$(echo $expected)]"
}

[[ $(complete -p kesmora-patch) == *"-F _kesmora_patch "* ]] || fail "kesmora-patch not registered"

options=$(help_options)
[ "$(echo "$options" | wc -l)" -ge 10 ] || fail "too few options found in --help: $options"
resolutions="640x480 800x600 1024x768 1280x1024 1600x1200"
editions="auto us uk gr fr big5"
mkdir "$work/game" "$work/game/Kesmora folder ü"
touch "$work/game/Kesmora.exe" "$work/game/customOffsets.ini" "$work/game/patchData.ini"
cd "$work/game"

expect "$options" -
expect "$options" --dry-run ""
expect "$options" -r 800x600 -
expect "--resolution" --res
expect "--slow-world-map" --slow
expect "$resolutions" --resolution ""
expect "$resolutions" -r ""
expect "$resolutions" --resolution =
expect "1024x768 1280x1024 1600x1200" -r 1
expect "1600x1200" --resolution = 16
expect "$editions" --edition ""
expect "big5" -E b
# The languages that --help lists: English and those built in.
expect "en de fr zh_TW" --language ""
expect "zh_TW" --language = z
expect "gr" --edition = g
expect "customOffsets.ini" --offsets c
expect "customOffsets.ini" --offsets = c
expect "patchData.ini" -p p
expect "patchData.ini" --patch-file = p
expect "patchData.ini" diff -o p
expect "patchData.ini" diff --output = p
[ "$(offered -e K)" == $'Kesmora folder \xc3\xbc\nKesmora.exe' ] ||
    fail "after 'kesmora-patch -e K' it offers [$(offered -e K)]"

help=$("$program" --help)
for resolution in $resolutions; do
    [[ $help == *"$resolution"* ]] || fail "--help does not list the resolution $resolution"
done
for edition in $editions; do
    grep -qw -- "$edition" <<<"$help" || fail "--help does not name the edition $edition"
done

# Subcommands, and for each its own options, first on a stand-in program whose help lists two of
# them, then on PROGRAM.
cat >"$work/with-subcommands" <<'END'
#!/bin/sh
case "$1" in
    --help) printf '%s\n' "Usage: kesmora-patch [options]" "       kesmora-patch lint|diff [FILE...]" \
        "" "Commands:" "  diff   compare" "" "  -q, --quiet   quiet" ;;
    lint) printf '%s\n' "Usage: kesmora-patch lint [options] [FILE...]" "  --strict  fail" ;;
    diff) printf '%s\n' "Usage: kesmora-patch diff ORIGINAL PATCHED" "  -m, --max-bytes N" ;;
esac
END
chmod +x "$work/with-subcommands"
real_program=$program
program=$work/with-subcommands
expect "diff lint" ""
expect "diff" d
expect "-q --quiet" -
expect "-q --quiet" -q ""
expect "--strict" lint -
expect "--max-bytes -m" diff -r 800x600 -
expect "customOffsets.ini" lint c
program=$real_program

for subcommand in $(offered "" | grep -v '^-' || true); do
    if ! "$program" "$subcommand" --help >/dev/null 2>&1; then
        fail "it offers '$subcommand', which is no subcommand"
        continue
    fi
    expect "$(help_options "$subcommand")" "$subcommand" -
done

finish "the completion offers what --help names"
