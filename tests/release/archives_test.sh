#!/bin/bash
# archives_test.sh DIST BUILD [COMMIT]: the release in the folder DIST as a player gets it.
# SHA256SUMS vouches for every archive; the Windows zip holds both programs and the players'
# readme, in English and in each language of po/readme/; the Linux tarball holds one folder with the program, its manual page, its completion
# and a readme, owned by root; every date is the commit's; the program is static, and on the
# sample game (made by BUILD's make-sample-game) it makes the same file as BUILD's kesmora-patch.
# Each archive carries the project's licence and those of what its programs hold, with the
# Debian packages of that code at the versions of this machine, and the page carries its
# licences in a comment at its end.
# The release is compared with COMMIT's files when given, else with the working tree and HEAD.
top=$(cd "$(dirname "$0")/../.." && pwd)
dist=$(realpath "$1")
build=$(realpath "$2")
commit=${3:-}
source "$top/tests/support/shell_test.sh"
export TZ=UTC0
# A file of the sources the release was made from.
source_file() {
    if [ -n "$commit" ]; then git -C "$top" show "$commit:$1"; else cat "$top/$1"; fi
}
version=$(source_file CMakeLists.txt | project_version)
epoch=$(git -C "$top" log -1 --format=%ct "${commit:-HEAD}")
zip=KesmoraPatcher-$version-win64.zip
folder=kesmora-patch-$version-linux-x86_64
tarball=$folder.tar.gz
page=kesmora-patcher-$version.html
# expect_lines WHAT EXPECTED ACTUAL
expect_lines() {
    [ "$2" == "$3" ] || fail "$1:"$'\n'"expected:"$'\n'"$2"$'\n'"found:"$'\n'"$3"
}

# The licences in docs/licences/ that each archive carries in its folder licences/, and the
# Debian packages whose code its programs hold, which licences/toolchain.txt names.
windows_licences='CLI11.txt GPL-3.txt gcc-runtime.txt mingw-w64.txt'
windows_packages='g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
libcli11-dev'
linux_licences='CLI11.txt GPL-3.txt LGPL-2.1.txt gcc-runtime.txt glibc.txt'
linux_packages='libstdc++-12-dev libgcc-12-dev libc6-dev libcli11-dev'

# check_licences WHAT FOLDER LINE_END LICENCES PACKAGES: FOLDER holds the project's licence
# (LICENSE, or LICENSE.txt with Windows line ends), each of LICENCES as docs/licences/ has it,
# and licences/toolchain.txt with a line for each of PACKAGES at its version on this machine
# and the source it was built from.
check_licences() {
    local what=$1 unpacked=$2 line_end=$3 licences=$4 packages=$5 licence package line
    local name=LICENSE
    [ -z "$line_end" ] || name=LICENSE.txt
    cmp -s "$unpacked/$name" <(source_file LICENSE | sed "s/\$/$line_end/") ||
        fail "$what: $name is not the project's LICENSE"
    for licence in $licences; do
        cmp -s "$unpacked/licences/$licence" <(source_file "docs/licences/$licence" |
            sed "s/\$/$line_end/") || fail "$what: licences/$licence is not docs/licences/$licence"
    done
    for package in $packages; do
        line=$(dpkg-query -W -f '${Package} ${Version}, from ${source:Package} ${source:Version}' \
            "$package")
        grep -qxF "$line$line_end" "$unpacked/licences/toolchain.txt" ||
            fail "$what: licences/toolchain.txt lacks the line: $line"
    done
}

# The checksums: every archive listed, every sum right.
(cd "$dist" && sha256sum --check --strict --quiet SHA256SUMS) || fail "SHA256SUMS does not hold"
listed=$(awk '{ print $2 }' "$dist/SHA256SUMS" | sort)
for archive in "$zip" "$tarball" "$page"; do
    grep -qxF "$archive" <<<"$listed" || fail "SHA256SUMS does not list $archive"
done

# The players' readme in each language of po/readme/, as the sources make it: README.txt in
# English, and a README.LANGUAGE.txt for each catalogue.
readmes=$work/readmes
mkdir "$readmes"
if [ -n "$commit" ]; then
    git -C "$top" archive "$commit" po/readme docs/player-readme.txt tools/translate-readme |
        tar -x -C "$readmes"
else
    (cd "$top" && cp --parents -r po/readme docs/player-readme.txt tools/translate-readme "$readmes")
fi
(cd "$readmes" && tools/translate-readme expected) ||
    fail "the translated readmes could not be made from the sources"
readme_members=$( (echo README.txt; cd "$readmes/expected" && ls README.*.txt) | LC_ALL=C sort)
[ "$(wc -l <<<"$readme_members")" -gt 1 ] || fail "po/readme/ makes no translated readme"

# The Windows zip. Every member dated by the last commit (zip keeps even seconds, rounded up).
zip_members="KesmoraPatcher.exe
LICENSE.txt
$readme_members
kesmora-patch.exe
$(for licence in $windows_licences toolchain.txt; do echo "licences/$licence"; done)"
expect_lines "the zip's members" "$zip_members" "$(unzip -Z1 "$dist/$zip")"
expected_date=$(date -d "@$((epoch + epoch % 2))" +%Y%m%d.%H%M%S)
expect_lines "the zip's dates" "$(awk -v date="$expected_date" '{ print date }' <<<"$zip_members")" \
    "$(unzip -ZT "$dist/$zip" | awk '$1 ~ /^[-d]/ { print $7 }')"
mkdir "$work/zip"
unzip -q "$dist/$zip" -d "$work/zip"
cmp -s "$work/zip/README.txt" <(source_file docs/player-readme.txt | sed 's/$/\r/') ||
    fail "README.txt is not the players' readme with Windows line ends"
for readme in $readme_members; do
    [ "$readme" == README.txt ] || cmp -s "$work/zip/$readme" "$readmes/expected/$readme" ||
        fail "$readme is not the players' readme that po/readme/ makes"
done
check_licences "the zip" "$work/zip" $'\r' "$windows_licences" "$windows_packages"
for program in KesmoraPatcher.exe:GUI kesmora-patch.exe:console; do
    name=${program%:*}
    description=$(file -b "$work/zip/$name")
    [[ $description == "PE32+ executable (${program#*:}) x86-64"* ]] ||
        fail "$name is not a 64-bit Windows ${program#*:} program: $description"
    # The PE header's time stamp: none (the linker's) or the last commit's (strip's).
    stamp=$(x86_64-w64-mingw32-objdump -p "$work/zip/$name" | sed -n 's/^Time\/Date[[:space:]]*//p')
    commit_time=$(date -d "@$epoch" "+%a %b %e %T %Y")
    [[ $stamp == "Thu Jan  1 00:00:00 1970" || $stamp == "$commit_time" ]] ||
        fail "$name holds the time stamp $stamp"
done

# The Linux tarball: one folder, owned by root, every date the last commit's.
expected_tar="drwxr-xr-x 0/0 $folder/
-rw-r--r-- 0/0 $folder/LICENSE
-rw-r--r-- 0/0 $folder/README
-rwxr-xr-x 0/0 $folder/kesmora-patch
-rw-r--r-- 0/0 $folder/kesmora-patch.1
-rw-r--r-- 0/0 $folder/kesmora-patch.bash
drwxr-xr-x 0/0 $folder/licences/
$(for licence in $linux_licences toolchain.txt; do echo "-rw-r--r-- 0/0 $folder/licences/$licence"; done)"
expect_lines "the tarball's members" "$expected_tar" \
    "$(tar -tvzf "$dist/$tarball" | awk '{ print $1, $2, $6 }')"
expect_lines "the tarball's dates" \
    "$(awk -v date="$(date -d "@$epoch" '+%F %R')" '{ print date }' <<<"$expected_tar")" \
    "$(tar -tvzf "$dist/$tarball" | awk '{ print $4, $5 }')"
tar -xzf "$dist/$tarball" -C "$work"
unpacked=$work/$folder
cmp -s "$unpacked/README" <(source_file docs/linux-readme.txt) ||
    fail "README is not docs/linux-readme.txt"
cmp -s "$unpacked/kesmora-patch.bash" <(source_file cli/completion.bash) ||
    fail "kesmora-patch.bash is not cli/completion.bash"
check_licences "the tarball" "$unpacked" "" "$linux_licences" "$linux_packages"

# The page: under 1 MiB, its character set declared within its first 1024 bytes, as browsers
# look for it, and at its end a comment that holds the project's licence and Emscripten's
# runtime's, in that order, as they stand.
[ "$(stat -c %s "$dist/$page")" -lt $((1 << 20)) ] || fail "$page has 1 MiB or more"
head -c 1024 "$dist/$page" | grep -qF '<meta charset="utf-8">' ||
    fail "$page does not declare its character set within its first 1024 bytes"
notices=$(printf '<!--\n%s\n\n\n%s\n-->' "$(source_file LICENSE)" \
    "$(source_file docs/licences/emscripten.txt)")
[ "$(tail -c "$((${#notices} + 1))" "$dist/$page")" = "$notices" ] ||
    fail "$page does not end with the licences of the project and of Emscripten's runtime"

# Static: no interpreter, no shared library, whatever file and ldd make of it.
program=$unpacked/kesmora-patch
description=$(file -b "$program")
[[ $description == "ELF 64-bit LSB "*", x86-64, "* && $description == *static* &&
    $description != *dynamically* ]] ||
    fail "kesmora-patch is not a static x86-64 program: $description"
ldd_says=$(ldd "$program" 2>&1 || true)
[[ $ldd_says =~ (statically linked|not a dynamic executable) ]] ||
    fail "ldd finds shared libraries: $ldd_says"
if [[ $(readelf -lW "$program") == *INTERP* || $(readelf -dW "$program") == *NEEDED* ]]; then
    fail "kesmora-patch asks for a loader or shared libraries"
fi
expect_lines "--version" "kesmora-patch $version" "$("$program" --version)"
[[ $(man -l "$unpacked/kesmora-patch.1" | col -b) == *"kesmora-patch - make a patched copy"* ]] ||
    fail "man -l does not show the manual page"

# On the sample game, from the unpacked folder, as the README says; then the same job by the
# program of the build, in a second folder: the same new file.
for game in "game from the tarball" "game from the build"; do
    mkdir "$work/$game"
    "$build/sample/make-sample-game" "$work/$game" >/dev/null
done
run() { (cd "$work/$1" && "$2" --edition auto --resolution 1280x1024 --slow-world-map); }
output=$(run "game from the tarball" "$program") || fail "kesmora-patch from the tarball failed"
[[ $output == $'Detected edition: US 1.02D\n'*$'\nKesmora.exe.000.exe' ]] ||
    fail "kesmora-patch from the tarball said: $output"
run "game from the build" "$build/kesmora-patch" >/dev/null
made="$work/game from the tarball/Kesmora.exe.000.exe"
if ! cmp -s "$made" "$work/game from the build/Kesmora.exe.000.exe" ||
    cmp -s "$made" "$work/game from the tarball/Kesmora.exe"; then
    fail "the tarball's program did not make the file that the build's program makes"
fi

finish "$dist holds a sound release of $version"
