#!/usr/bin/env bash
# layers_test.sh SOURCE_DIR: the project's includes point down only. engine/ includes nothing of
# the project's but engine/; job/ only engine/ and job/; each front end (ui/, cli/, web/) the
# layers below it and itself, never another front end.
source "$(dirname "$0")/support/shell_test.sh"
cd "$1"

# allowed FOLDER LAYER...: every project header that FOLDER's files include lies in one of the
# LAYERs.
allowed() {
    local folder=$1 pattern
    shift
    pattern=$(printf '%s/\\|' "$@")
    while IFS= read -r line; do
        fail "$folder includes across its layer: $line"
    done < <(grep -rn '^#include "' "$folder" --include='*.h' --include='*.cpp' |
        grep -v "#include \"\\(${pattern%\\|}\\)")
}

allowed engine engine
allowed job engine job
allowed ui engine job ui
allowed cli engine job cli
allowed web engine job web
finish "every include points down"
