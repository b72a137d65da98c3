# shellcheck shell=bash
# Sourced by the tests written in bash: a temporary folder $work, with a space and a letter
# beyond ASCII in its name, removed at exit; `fail MESSAGE`, which counts a failure and goes on;
# `finish SUMMARY`, the test's last command, which passes when nothing failed; and
# `project_version`, the version in the CMakeLists.txt on its input.
set -euo pipefail
export LC_ALL=C
test_name=$(basename "$0" .sh)
work=$(mktemp -d "${TMPDIR:-/tmp}/kesmora $test_name ü.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "$test_name: $*" >&2
    failures=$((failures + 1))
}

project_version() {
    sed -n 's/^project.KesmoraPatcher VERSION \([0-9.]*\).*/\1/p'
}

finish() {
    [ "$failures" -eq 0 ] && echo "$test_name: $1"
}
