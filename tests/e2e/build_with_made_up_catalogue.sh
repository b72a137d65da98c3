#!/bin/bash
# Builds TARGET from the sources with a copy of po/ and the made-up it.po beside its
# catalogues, for the toolchain file TOOLCHAIN, and copies it to WORK/FILE_NAME.
#
#   build_with_made_up_catalogue.sh SOURCE_DIR WORK TOOLCHAIN TARGET FILE_NAME
set -euo pipefail
source_dir=$1
work=$2
toolchain=$3
target=$4
file_name=$5

rm -rf "$work/po" "$work/$file_name"
mkdir -p "$work/po"
cp "$source_dir"/po/*.po "$source_dir/tests/lang/made_up_catalogue/it.po" "$work/po/"
cmake -S "$source_dir" -B "$work/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DKESMORA_TESTS=OFF -DKESMORA_CATALOGUES="$work/po" >/dev/null
cmake --build "$work/build" --target "$target" -j "${KESMORA_TEST_JOBS:-2}" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log"; exit 1; }
find "$work/build" -name "$file_name" -type f -exec cp {} "$work/$file_name" \;
test -f "$work/$file_name"
