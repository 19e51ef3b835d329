#!/usr/bin/env bash
# Signs copies of the built programs and installer with sign.sh and a throwaway self-signed certificate
# made here, without a timestamp, and checks each signature against that certificate.
# Usage: test-signing.sh FILE...
set -euo pipefail
here=$(dirname "$(realpath "$0")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/certificate.pem" -days 2 \
    -subj "/CN=lumeno test signer" -addext extendedKeyUsage=codeSigning 2>/dev/null
printf 'a throwaway password\n' >"$work/password"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/certificate.pem" -out "$work/signer.p12" \
    -passout "file:$work/password"

failures=0
for file; do
    copy=$work/$(basename "$file")
    cp "$file" "$copy"
    bash "$here/sign.sh" "$work/signer.p12" --password-file "$work/password" "$copy"
    if ! report=$(osslsigncode verify -CAfile "$work/certificate.pem" -in "$copy" 2>&1); then
        echo "FAILED: $(basename "$file")'s signature does not verify:" >&2
        echo "$report" >&2
        failures=$((failures + 1))
    elif [[ $report != *"CN=lumeno test signer"* ]]; then
        echo "FAILED: $(basename "$file") is not signed by the test's certificate:" >&2
        echo "$report" >&2
        failures=$((failures + 1))
    else
        echo "$(basename "$file"): signed and verified"
    fi
done
exit $((failures > 0))
