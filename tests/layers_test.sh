#!/usr/bin/env bash
# layers_test.sh SOURCE_DIR
# layers_test.sh SOURCE_DIR --symbols NM ROOM[.LAYER]=LIBRARY...
#
# The one statement of the house's rooms and of the rooms that each may use, held against the
# sources. Every top-level folder with sources is a room with a line below, and a room uses
# only itself and the rooms that its line names, each on an earlier line: so every arrow points
# down and no circle spans two rooms.
#
# With SOURCE_DIR alone: every project include of a room's files names a room that it may use,
# only the Windows seams (ui/win32/, files named for Windows) include windows.h or, above text/
# and files/, branch on _WIN32, and docs/architecture.md shows the same rooms with the same
# arrows. With --symbols: each room's static libraries (or object files), read with NM, call
# nothing that only a room it may not use defines, which catches a call through a declaration
# of its own that no include shows; and inside a room that has layers below, each layer's
# libraries call nothing that only a layer above it defines.
# shellcheck source=support/shell_test.sh
source "$(dirname "$0")/support/shell_test.sh"
# "*" stands for any room, never for file names.
set -f

# ROOM        the rooms it may use besides itself ("*": any), from the ground up.
rooms='
text
lang          text
files         text lang
engine        text lang files
job           text lang files engine
maintainer    text lang files engine job
cli           text lang files engine job maintainer
ui            text lang files engine job
web           text lang files engine job
sample        text lang files engine
bench         text lang files engine job
fuzz          text lang files engine job
tests         *
'

# The layers inside a room, from the ground up, for the libraries given as ROOM.LAYER: a layer
# uses only itself and the layers of its room that its line names. job's: the job itself, then
# what a target is (job/target/), then what follows a failed job (job/follow_up/). ui's window
# layer is the window-system interface and its implementations; the dialog's logic stands on
# it, and the program (its entry point and dialog procedures) on both.
layers='
job.run
job.target    job.run
job.follow_up job.run job.target
ui.window
ui.dialog     ui.window
ui.program    ui.window ui.dialog
'

top=$1
shift
declare -A uses=()
order=()
while read -r room allowed; do
    [ -n "$room" ] || continue
    for other in $allowed; do
        [ "$other" = "*" ] || [ -n "${uses[$other]+set}" ] ||
            fail "$room may use $other, which is no room on a line above it"
    done
    uses[$room]=$allowed
    order+=("$room")
done <<<"$rooms"

declare -A layer_uses=()
while read -r layer allowed; do
    [ -n "$layer" ] || continue
    [ -n "${uses[${layer%%.*}]+set}" ] || fail "the layer $layer is in no room"
    for other in $allowed; do
        if [ "${other%%.*}" != "${layer%%.*}" ] || [ -z "${layer_uses[$other]+set}" ]; then
            fail "$layer may use $other, which is no layer of its room on a line above it"
        fi
    done
    layer_uses[$layer]=$allowed
done <<<"$layers"

# may ROOM OTHER: whether ROOM may use OTHER.
may() {
    [ "$1" = "$2" ] && return 0
    for other in ${uses[$1]}; do
        [ "$other" = "*" ] || [ "$other" = "$2" ] && return 0
    done
    return 1
}

# may_layer PART OTHER: whether PART, a room or a layer of one (ROOM.LAYER), may use OTHER:
# between rooms as the rooms may, inside a room as its layers may.
may_layer() {
    local room=${1%%.*} other_room=${2%%.*} other
    [ "$room" = "$other_room" ] || {
        may "$room" "$other_room"
        return
    }
    # A room's own library that is given without a layer, or the same layer.
    [ "$1" = "$room" ] || [ "$2" = "$other_room" ] || [ "$1" = "$2" ] && return 0
    for other in ${layer_uses[$1]}; do
        [ "$other" = "$2" ] && return 0
    done
    return 1
}

check_symbols() {
    local nm=$1 pair room library
    shift
    # "PART KIND SYMBOL" for each symbol that a room's (or a layer's) library defines or calls.
    # Names of the standard library, and the linker's own (".refptr..."), are left out: a
    # template that two rooms both instantiate is defined in both, and says nothing of either.
    for pair in "$@"; do
        room=${pair%%=*}
        library=${pair#*=}
        [ -n "${uses[${room%%.*}]+set}" ] || fail "$library: ${room%%.*} is no room"
        [ "$room" = "${room%%.*}" ] || [ -n "${layer_uses[$room]+set}" ] ||
            fail "$library: $room is no layer of a room"
        [ -f "$library" ] || fail "there is no library $library"
        "$nm" -P "$library" | awk -v room="$room" 'NF >= 2 && length($2) == 1 { print room, $2, $1 }'
    done | grep -Ev ' (_Z(T[ISV])?N?[KVR]*(St|S[abdios]|9__gnu_cxx)|\.)' >"$work/symbols"

    # PART SYMBOL for each symbol that a room or layer calls and no library of its own defines;
    # then PART SYMBOL OWNER for each room or layer that defines it.
    awk '
        $2 == "U" { called[$1 " " $3] = 1; next }
        { defined[$1 " " $3] = 1 }
        $2 ~ /^[TDBR]$/ { owners[$3] = owners[$3] " " $1 }
        END {
            for (key in called) {
                if (key in defined) continue
                split(key, part, " ")
                if (part[2] in owners) print key owners[part[2]]
            }
        }' "$work/symbols" | sort >"$work/calls"

    local calls symbol owners owner allowed
    calls=$(wc -l <"$work/calls")
    # The rooms above text/ call into it, so none found means that the symbols went unread.
    [ "$calls" -gt 0 ] || fail "no call from one room into another: were the libraries read?"
    while read -r room symbol owners; do
        allowed=false
        for owner in $owners; do
            may_layer "$room" "$owner" && allowed=true
        done
        # shellcheck disable=SC2086 # one word for each room
        $allowed || fail "$room calls $(c++filt "$symbol"), which only$(printf ' %s' $owners) defines"
    done <"$work/calls"
    finish "every call points down ($calls symbols that a room or layer uses from another)"
}

if [ "${1:-}" = --symbols ]; then
    shift
    check_symbols "$@"
    exit
fi

cd "$top" || exit
for room in "${order[@]}"; do
    [ -d "$room" ] || fail "$room/ has a line among the rooms but is no folder"
done
while IFS= read -r folder; do
    [ -n "${uses[$folder]+set}" ] || fail "$folder/ holds sources but has no line among the rooms"
done < <(find . \( -path './.*' -o -path ./build -o -path ./dist -o -name node_modules \) -prune \
    -o -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.c' -o -name '*.cpp' \) -print |
    cut -d/ -f2 | sort -u)

# Every include of a header of the project's, with quotes or angle brackets, from a room's files.
for room in "${order[@]}"; do
    [ "${uses[$room]}" = "*" ] && continue
    while IFS=: read -r file line text; do
        [[ $text =~ include[[:space:]]*([\"<])([^\">]*) ]] || continue
        target=${BASH_REMATCH[2]}
        other=${target%%/*}
        if [ "$other" = "$target" ] || [ -z "${uses[$other]+set}" ]; then
            # <vector>, <sys/stat.h>: not the project's.
            [ "${BASH_REMATCH[1]}" = "<" ] && continue
            fail "$file:$line includes \"$target\", which is in no room"
        elif ! may "$room" "$other"; then
            fail "$file:$line: $room/ includes $target, which it may not use"
        fi
    done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]' "$room" \
        --include='*.h' --include='*.hpp' --include='*.c' --include='*.cpp')
done

# The sources of `room` that match the pattern `$2` outside the Windows seams: ui/win32/ and
# the files named for Windows.
outside_windows_seams() {
    local room=$1 pattern=$2 file
    while IFS= read -r file; do
        case $file in
            ui/win32/* | *windows*) ;;
            *) echo "$file" ;;
        esac
    done < <(grep -rlE "$pattern" "$room" --include='*.h' --include='*.hpp' --include='*.c' \
        --include='*.cpp')
}

# windows.h only in the thin Windows seams, ui/win32/ and the files named for Windows, so that
# the logic of every room builds and runs its tests natively.
includes_windows='^[[:space:]]*#[[:space:]]*include[[:space:]]*<windows\.h>'
for room in "${order[@]}"; do
    [ "${uses[$room]}" = "*" ] && continue
    while IFS= read -r file; do
        fail "$file includes windows.h: only ui/win32/ and the files named for Windows may"
    done < <(outside_windows_seams "$room" "$includes_windows")
done

# Above the platform's rooms, text/ and files/, a branch for Windows stands only in the files
# named for it: the others ask files/platform.h, or call a seam that differs by system.
branches_on_windows='^[[:space:]]*#[[:space:]]*(if|ifdef|ifndef|elif).*_WIN32'
for room in "${order[@]}"; do
    [ "${uses[$room]}" = "*" ] && continue
    case $room in text | files) continue ;; esac
    while IFS= read -r file; do
        fail "$file branches on _WIN32: above text/ and files/ only the files named for Windows may"
    done < <(outside_windows_seams "$room" "$branches_on_windows")
done

# docs/architecture.md: a row "| `ROOM/` | what it holds | `OTHER/` ... |" for each room, the
# last column naming the rooms it may use ("anything" for "*").
# shellcheck disable=SC2016 # the backticks are Markdown's
check_architecture() {
    local architecture=$1 row room cell shown expected
    while IFS= read -r row; do
        room=$(sed 's/^| `\([a-z]*\)\/`.*/\1/' <<<"$row")
        [ -n "${uses[$room]+set}" ] || fail "$architecture shows a room $room/ that has no line here"
    done < <(grep -E '^\| `[a-z]+/` \|' "$architecture")
    for room in "${order[@]}"; do
        row=$(grep -E "^\| \`$room/\` \|" "$architecture" || true)
        if [ -z "$row" ]; then
            fail "$architecture shows no room $room/"
            continue
        fi
        cell=$(awk -F'|' '{ print $(NF - 1) }' <<<"$row")
        shown=$(grep -o '`[a-z]*/`' <<<"$cell" | tr -d '`/' | sort | xargs || true)
        if [ "${uses[$room]}" = "*" ] && [ -z "$shown" ] && grep -q anything <<<"$cell"; then
            shown="*"
        fi
        expected=$(tr ' ' '\n' <<<"${uses[$room]}" | sort | xargs || true)
        [ "$shown" = "$expected" ] ||
            fail "$architecture: $room/ may use \"$shown\" there, \"$expected\" here"
    done
}
if [ -f docs/architecture.md ]; then
    check_architecture docs/architecture.md
else
    fail "there is no docs/architecture.md"
fi
finish "every include points down, windows.h and _WIN32 stay in the Windows seams, and docs/architecture.md shows the same rooms"
