#!/bin/bash
# install_test.sh: `make install` puts kesmora-patch, its manual page and its bash completion
# under DESTDIR/PREFIX, where each works; `make uninstall` with the same DESTDIR and PREFIX then
# leaves the staging folder as it was: gone if install made it, its own files untouched. Without
# a DESTDIR, uninstall removes the three files and no folder.
top=$(cd "$(dirname "$0")/../.." && pwd)
source "$top/tests/support/shell_test.sh"
version=$(project_version <"$top/CMakeLists.txt")
make_quietly() {
    make -C "$top" --no-print-directory "$@" >"$work/make.log" 2>&1 || {
        cat "$work/make.log" >&2
        return 1
    }
}
# Everything under a folder, with the kind and mode of each entry.
tree() { (cd "$1" && find . -printf '%y %m %p\n' | sort); }

# installed ROOT: the three files are there, with their modes, and each does its work.
installed() {
    local root=$1 file mode
    for file in bin/kesmora-patch:755 share/man/man1/kesmora-patch.1:644 \
        share/bash-completion/completions/kesmora-patch:644; do
        mode=$(stat -c %a "$root/${file%:*}" 2>/dev/null) || mode=missing
        [ "$mode" == "${file#*:}" ] || fail "$root/${file%:*}: mode $mode, expected ${file#*:}"
    done
    [ "$("$root/bin/kesmora-patch" --version)" == "kesmora-patch $version" ] ||
        fail "the installed program does not run"
    [[ $(man -l "$root/share/man/man1/kesmora-patch.1" | col -b) == *$'\nNAME\n'* ]] ||
        fail "man -l does not show the installed page"
    bash -c 'source "$1" && complete -p kesmora-patch' _ \
        "$root/share/bash-completion/completions/kesmora-patch" >/dev/null ||
        fail "the installed completion does not register"
}

# A staging folder that install makes, with the default PREFIX and a space and a letter beyond
# ASCII in its name: after uninstall it is gone, and the empty folder around it stays.
mkdir "$work/outer"
stage="$work/outer/stage dir ü"
make_quietly install DESTDIR="$stage"
installed "$stage/usr/local"
make_quietly uninstall DESTDIR="$stage"
[ ! -e "$stage" ] || fail "uninstall left: $(find "$stage")"
[ -d "$work/outer" ] || fail "uninstall removed the folder around DESTDIR"

# A staging folder with files of its own, and another PREFIX: uninstall leaves it as it was.
stage=$work/shared
mkdir -p "$stage/opt/kesmora/bin" "$stage/opt/kesmora/share/man/man1" "$stage/etc"
touch "$stage/opt/kesmora/bin/other-program" "$stage/opt/kesmora/share/man/man1/other.1"
before=$(tree "$stage")
make_quietly install DESTDIR="$stage" PREFIX=/opt/kesmora
installed "$stage/opt/kesmora"
make_quietly uninstall DESTDIR="$stage" PREFIX=/opt/kesmora
[ "$(tree "$stage")" == "$before" ] || fail "uninstall changed the staging folder:"$'\n'"$(
    diff <(echo "$before") <(tree "$stage") || true)"

# The live system, here a PREFIX of its own: the files go, the folders stay.
prefix=$work/live
make_quietly install PREFIX="$prefix"
installed "$prefix"
make_quietly uninstall PREFIX="$prefix"
[ -z "$(find "$prefix" -type f)" ] || fail "uninstall left files: $(find "$prefix" -type f)"
[ -d "$prefix/bin" ] || fail "uninstall removed $prefix/bin, a folder of the system"

# A relative PREFIX is refused before anything is written.
if make -C "$top" install DESTDIR="$work/relative" PREFIX=usr/local >/dev/null 2>&1; then
    fail "install took a relative PREFIX"
fi
[ ! -e "$work/relative" ] || fail "a refused install wrote $(find "$work/relative")"

finish "install and uninstall leave nothing behind"
