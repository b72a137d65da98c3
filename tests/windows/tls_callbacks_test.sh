#!/bin/bash
# tls_callbacks_test.sh OBJDUMP NM PROGRAM...: the DLL search of each Windows program is narrowed
# by the first code that Windows runs in it. Windows calls a program's TLS callbacks in the order
# of the array that its TLS directory points to, before the C runtime starts; the runtime's own
# callback (__dyn_tls_init) makes the runtime's first calls. The array is read from the file with
# OBJDUMP, each entry named from the program's symbols with NM: the narrowing callback
# (files/dll_search_windows.cpp) must be the first, and the runtime's after it.
# shellcheck source=../support/shell_test.sh
source "$(dirname "$0")/../support/shell_test.sh"
objdump=$1
nm=$2
shift 2

# bytes_at PROGRAM ADDRESS COUNT: COUNT bytes at the virtual ADDRESS (hexadecimal), in hex: the
# dump's hex columns only, as its text column may begin with a word that looks like hex.
bytes_at() {
    local stop
    stop=$(printf '0x%x' $(($2 + $3)))
    "$objdump" -s --start-address="$2" --stop-address="$stop" "$1" |
        awk '/^ [0-9a-f]+ / { hex = substr($0, index($0, $2), 35); gsub(/ /, "", hex); printf "%s", hex }'
}

# quad_at PROGRAM ADDRESS: the little-endian 64-bit word there, as 0x...
quad_at() {
    local hex
    hex=$(bytes_at "$1" "$2" 8)
    [ ${#hex} -eq 16 ] || return 1
    printf '0x'
    for i in 14 12 10 8 6 4 2 0; do printf '%s' "${hex:$i:2}"; done
}

for program in "$@"; do
    name=$(basename "$program")
    headers=$("$objdump" -p "$program")
    base=$(awk '$1 == "ImageBase" { print "0x" $2 }' <<<"$headers")
    directory=$(awk '/Thread Storage Directory/ { print "0x" $3 }' <<<"$headers")
    if [ -z "$base" ] || [ -z "$directory" ] || [ "$((directory))" -eq 0 ]; then
        fail "$name: no TLS directory"
        continue
    fi
    # IMAGE_TLS_DIRECTORY64: AddressOfCallBacks is its fourth 64-bit field.
    if ! array=$(quad_at "$program" "$(printf '0x%x' $((base + directory + 24)))"); then
        fail "$name: the TLS directory cannot be read"
        continue
    fi
    "$nm" -C "$program" | awk '$2 ~ /^[tT]$/ && $3 !~ /^\./ { $2 = ""; print }' >"$work/symbols"
    callbacks=()
    for ((entry = array; ; entry += 8)); do
        callback=$(quad_at "$program" "$(printf '0x%x' "$entry")") || break
        [ "$((callback))" -ne 0 ] || break
        symbol=$(awk -v address="$(printf '%016x' "$callback")" \
            '$1 == address { $1 = ""; sub(/^ +/, ""); print; exit }' "$work/symbols")
        callbacks+=("${symbol:-$callback}")
    done
    if [ ${#callbacks[@]} -eq 0 ]; then
        fail "$name: no TLS callbacks"
        continue
    fi
    listed=$(printf '  %s\n' "${callbacks[@]}")
    case ${callbacks[0]} in
    *narrowDllSearchAtStart*) ;;
    *) fail "$name: the first TLS callback is not the DLL search's narrowing:"$'\n'"$listed" ;;
    esac
    runtime=no
    for callback in "${callbacks[@]:1}"; do
        [ "$callback" = __dyn_tls_init ] && runtime=yes
    done
    [ $runtime = yes ] || fail "$name: the runtime's __dyn_tls_init does not follow:"$'\n'"$listed"
done
finish "the DLL search is narrowed by the first TLS callback of $#"
