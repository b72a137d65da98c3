#!/bin/bash
# A language added as one file: a copy of po/ with one more catalogue (it.po, a few texts
# translated), kesmora-patch built from the sources with it, then that language asked for.
#
#   made_up_catalogue_test.sh SOURCE_DIR MAKE_SAMPLE_GAME WORK CXX_COMPILER C_COMPILER
set -euo pipefail
source_dir=$1
sample_maker=$2
work=$3
cxx=$4
cc=$5
here=$(cd "$(dirname "$0")" && pwd)

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work/po"
cp "$source_dir"/po/*.po "$work/po/"
cp "$here/made_up_catalogue/it.po" "$work/po/"

# Only the program, as little as builds it.
cmake -S "$source_dir" -B "$work/build" -DKESMORA_TESTS=OFF -DKESMORA_CATALOGUES="$work/po" \
  -DCMAKE_CXX_COMPILER="$cxx" -DCMAKE_C_COMPILER="$cc" >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$work/build" --target kesmora-patch -j "${KESMORA_TEST_JOBS:-2}" \
  >"$work/build.log" 2>&1 || { tail -40 "$work/build.log"; fail "build"; }
program=$work/build/kesmora-patch

help=$("$program" --help)
grep -q -- "--language LANG .*: en, de, fr, it, zh_TW," <<<"$help" ||
  fail "--help does not list it among the languages:"$'\n'"$help"

"$sample_maker" "$work/game" >/dev/null
out=$(cd "$work/game" && "$program" --language=it --edition auto 2>&1) || fail "the job failed: $out"
grep -q "^Edizione rilevata: US 1\.02D$" <<<"$out" || fail "not in Italian:"$'\n'"$out"
# The texts left untranslated stay English, never empty.
grep -q "^Kesmora\.exe\.000\.exe$" <<<"$out" || fail "the new file's name is missing:"$'\n'"$out"

mkdir -p "$work/empty"
status=0
err=$(cd "$work/empty" && "$program" --language=it 2>&1 >/dev/null) || status=$?
[[ $status -ne 0 ]] || fail "a folder without the game succeeded"
grep -q "Kesmora\.exe non trovato\." <<<"$err" || fail "not in Italian:"$'\n'"$err"

# English stays the default, with the new catalogue built in.
out=$(cd "$work/game" && rm -f Kesmora.exe.000.exe && "$program" --language=en --edition auto 2>&1)
grep -q "^Detected edition: US 1\.02D$" <<<"$out" || fail "English changed:"$'\n'"$out"
echo "it: listed in --help, spoken by kesmora-patch --language=it"
