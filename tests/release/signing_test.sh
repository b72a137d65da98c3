#!/bin/bash
# signing_test.sh KEEP: a release signed as a maintainer signs one, with throw-away keys made
# here: a certificate authority and a code signing certificate from it (openssl), and a minisign
# key without a password. tools/check-reproducible builds `make dist` unsigned and then signed,
# in each of two clean clones, and compares both kinds between the clones: it keeps the unsigned
# release in KEEP/dist and the signed one in KEEP/dist-signed. Then both Windows programs verify
# against the authority, signed at the sources' date; SHA256SUMS.minisig verifies; the signed
# zip is the unsigned one with signatures added (tools/compare-signed), and the other files of
# the release are those of the unsigned one. compare-signed refuses what is not so.
top=$(cd "$(dirname "$0")/../.." && pwd)
keep=$1
source "$top/tests/support/shell_test.sh"
cd "$top" || exit 1
version=$(project_version <CMakeLists.txt)
zip=KesmoraPatcher-$version-win64.zip
programs='KesmoraPatcher.exe kesmora-patch.exe'

# The throw-away keys, nothing of which is kept.
cat >"$work/openssl.cnf" <<'EOF'
[req]
distinguished_name = name
prompt = no
[name]
CN = Throw-away test authority
[authority]
basicConstraints = critical, CA:true
keyUsage = critical, keyCertSign, cRLSign
subjectKeyIdentifier = hash
[signer]
basicConstraints = critical, CA:false
keyUsage = critical, digitalSignature
extendedKeyUsage = codeSigning
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid
EOF
quietly() {
    local says
    says=$("$@" 2>&1 </dev/null) || { echo "$says" >&2; return 1; }
}
quietly openssl req -x509 -newkey rsa:3072 -noenc -days 30 -config "$work/openssl.cnf" \
    -extensions authority -keyout "$work/authority.key" -out "$work/authority.pem"
quietly openssl req -new -newkey rsa:3072 -noenc -subj "/CN=Throw-away test signer" \
    -keyout "$work/signer.key" -out "$work/signer.csr"
quietly openssl x509 -req -days 30 -in "$work/signer.csr" -CA "$work/authority.pem" \
    -CAkey "$work/authority.key" -CAcreateserial -extfile "$work/openssl.cnf" -extensions signer \
    -out "$work/signer.pem"
quietly minisign -G -W -p "$work/minisign.pub" -s "$work/minisign.key"

tools/check-reproducible "$keep" SIGN_CERT="$work/signer.pem" SIGN_KEY="$work/signer.key" \
    SIGN_SUMS_KEY="$work/minisign.key" || exit 1
unsigned=$keep/dist
signed=$keep/dist-signed
epoch=$(git log -1 --format=%ct "$(cat "$keep/commit")")

# The same files but the zip, SHA256SUMS and its signature, which the unsigned release lacks.
[ "$(ls "$signed")" == "$({ ls "$unsigned" && echo SHA256SUMS.minisig; } | sort)" ] ||
    fail "the signed release holds $(ls "$signed" | paste -sd ' '), not the unsigned one's" \
        "files and SHA256SUMS.minisig"
for file in $(cd "$unsigned" && ls); do
    case $file in
        "$zip") cmp -s "$unsigned/$file" "$signed/$file" && fail "$zip is the same signed" ;;
        SHA256SUMS)
            [ "$(grep -v " $zip\$" "$signed/SHA256SUMS")" == \
                "$(grep -v " $zip\$" "$unsigned/SHA256SUMS")" ] ||
                fail "SHA256SUMS differs beyond the zip's line"
            ;;
        *) cmp -s "$unsigned/$file" "$signed/$file" || fail "$file differs when signed" ;;
    esac
done

# Each program verifies against the authority, signed by the signer at the sources' date.
mkdir "$work/signed" "$work/unsigned"
unzip -q "$signed/$zip" -d "$work/signed"
unzip -q "$unsigned/$zip" -d "$work/unsigned"
signing_time="Signing time: $(TZ=UTC0 date -d "@$epoch" '+%b %e %T %Y') GMT"
for program in $programs; do
    says=$(osslsigncode verify -CAfile "$work/authority.pem" -in "$work/signed/$program" 2>&1) ||
        fail "$program does not verify: $says"
    for line in "Signature verification: ok" "Subject: /CN=Throw-away test signer" \
        "$signing_time"; do
        grep -qF "$line" <<<"$says" || fail "$program: osslsigncode verify does not say: $line"
    done
    grep -E "^(Current|Calculated) message digest|^Signature verification" <<<"$says" |
        sed "s/^/signing_test: $program: /"
done

# SHA256SUMS's signature, by the minisign key, with the release's trusted comment.
comment="Kesmora Patcher $version, SHA256SUMS of the sources of $(TZ=UTC0 date -d "@$epoch" \
    '+%F %T') UTC"
says=$(minisign -V -p "$work/minisign.pub" -m "$signed/SHA256SUMS" 2>&1) ||
    fail "SHA256SUMS.minisig does not verify: $says"
[ "$(sed -n 's/^Trusted comment: //p' <<<"$says")" == "$comment" ] ||
    fail "SHA256SUMS.minisig does not carry the trusted comment \"$comment\": $says"

# compare-signed: the signed zip holds the unsigned build's code; and where SIGNED is not
# UNSIGNED with a signature added, it says so and exits 1. A program changed in one byte of its
# code and then signed, a program without a signature, and a zip whose readme differs.
says=$(tools/compare-signed "$signed/$zip" "$unsigned/$zip" 2>&1) ||
    fail "compare-signed does not find the unsigned build in the signed zip: $says"
for program in $programs; do
    line="compare-signed: $program: without its signature, the same bytes as the unsigned build"
    grep -qxF "$line" <<<"$says" || fail "compare-signed did not compare $program: $says"
done
echo "$says" | sed 's/^/signing_test: /'

changed=$work/changed/kesmora-patch.exe
mkdir "$work/changed"
cp "$work/unsigned/kesmora-patch.exe" "$changed"
byte=$(od -An -tu1 -j 8192 -N 1 "$changed" | tr -d ' ')
printf "\\$(printf %o $(((byte + 1) % 256)))" |
    dd of="$changed" bs=1 seek=8192 conv=notrunc status=none
SOURCE_DATE_EPOCH=$epoch quietly tools/sign-programs "$work/signer.pem" "$work/signer.key" \
    "$changed"
cp -R "$work/signed" "$work/other readme"
echo "A line more" >>"$work/other readme/README.txt"
(cd "$work/other readme" && find . -type f | sed 's|^\./||' | sort |
    zip -q -X -@ "$work/other readme.zip")
while IFS='|' read -r what signed_file unsigned_file; do
    status=0
    says=$(tools/compare-signed "$signed_file" "$unsigned_file" 2>&1) || status=$?
    [ "$status" -eq 1 ] || fail "compare-signed, $what: status $status, not 1: $says"
done <<CASES
a program changed and signed|$changed|$work/unsigned/kesmora-patch.exe
a program without a signature|$work/unsigned/kesmora-patch.exe|$work/unsigned/kesmora-patch.exe
a zip whose readme differs|$work/other readme.zip|$unsigned/$zip
CASES

finish "the signed release verifies and holds the unsigned build's code, the same twice"
