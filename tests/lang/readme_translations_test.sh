#!/bin/bash
# readme_translations_test.sh SOURCE_DIR: the players' readme in each language of po/readme/, as
# the Windows zip carries it. Each catalogue, brought up to docs/player-readme.txt as
# `make update-po` would, has no untranslated and no fuzzy paragraph; each README.LANGUAGE.txt
# is UTF-8 with a byte-order mark and Windows line ends, and holds every command of the English
# readme exactly as it is there.
top=$(realpath "$1")
source "$top/tests/support/shell_test.sh"
export LC_ALL=C.UTF-8

# The catalogues merged with the readme of the sources, in a copy, so that the sources stay as
# they are. po4a takes no space in a path.
plain=$(mktemp -d)
trap 'rm -rf "$work" "$plain"' EXIT
mkdir -p "$plain/merged/docs"
cp -r "$top/po" "$plain/merged/"
cp "$top/docs/player-readme.txt" "$plain/merged/docs/"
(cd "$plain/merged" && po4a --no-translations --quiet po/readme/po4a.cfg) ||
    fail "po4a could not bring po/readme/ up to docs/player-readme.txt"
languages=()
for po in "$top"/po/readme/*.po; do
    language=$(basename "$po" .po)
    languages+=("$language")
    merged=$plain/merged/po/readme/$language.po
    for kind in untranslated only-fuzzy; do
        # The start of each such paragraph's English text, the header left out.
        left=$(msgattrib --"$kind" --no-obsolete "$merged" | awk '
            /^msgid / { text = substr($0, 8); wanted = text == "\""; if (!wanted) print "  " substr(text, 1, 60); next }
            wanted && /^"/ { print "  " substr($0, 2, 60); wanted = 0; next }
            { wanted = 0 }')
        [ -z "$left" ] || fail "po/readme/$language.po: ${kind#only-} paragraphs:"$'\n'"$left"
    done
done
[ ${#languages[@]} -gt 0 ] || fail "po/readme/ holds no catalogue"

# What the Windows zip carries.
(cd "$top" && tools/translate-readme "$work/zip") ||
    fail "tools/translate-readme failed"
# The commands of the English readme: each indented line that starts with one, up to the
# description that may follow it after three spaces.
commands=$(grep -E '^ +(\(Get-FileHash|Get-AuthenticodeSignature|certutil|sha256sum|minisign|cd|tar|mv|~/Downloads/|kesmora-patch)' \
    "$top/docs/player-readme.txt" | sed 's/   .*//')
[ -n "$commands" ] || fail "the English readme holds no command"
for language in "${languages[@]}"; do
    readme=$work/zip/README.$language.txt
    if [ ! -f "$readme" ]; then
        fail "README.$language.txt was not written"
        continue
    fi
    [ "$(head -c 3 "$readme" | od -An -tx1 | tr -d ' ')" == efbbbf ] ||
        fail "README.$language.txt does not start with a byte-order mark"
    tail -c +4 "$readme" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1 ||
        fail "README.$language.txt is not UTF-8"
    bare=$(grep -c -v $'\r$' "$readme" || true)
    [ "$bare" -eq 0 ] || fail "README.$language.txt has $bare lines without a Windows line end"
    while IFS= read -r command; do
        sed 's/\r$//' "$readme" |
            command=$command awk '{ c = ENVIRON["command"] }
                $0 == c || index($0, c "   ") == 1 { found = 1 } END { exit !found }' ||
            fail "README.$language.txt lacks the command line: $command"
    done <<<"$commands"
done
finish "${#languages[@]} readmes translated in full: ${languages[*]}"
