#!/usr/bin/env bash
# Signs Windows programs and installers in place with osslsigncode (Authenticode, SHA-256), with the
# certificate and key of a PKCS#12 file. Without a time-stamp server a signature is valid only while its
# certificate is; the server (RFC 3161) is reached over the internet.
# Usage: sign.sh PKCS12 [--password-file FILE] [--timestamp-url URL] FILE...
set -euo pipefail
options=(-pkcs12 "$1" -n lumeno -h sha256)
shift
while (($# > 0)); do
    case $1 in
    --password-file) options+=(-readpass "$2") ;;
    --timestamp-url) options+=(-ts "$2") ;;
    *) break ;;
    esac
    shift 2
done
for file; do
    rm -f "$file.signed"
    osslsigncode sign "${options[@]}" -in "$file" -out "$file.signed" >/dev/null
    mv "$file.signed" "$file"
done
