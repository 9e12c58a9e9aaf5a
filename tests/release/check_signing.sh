#!/usr/bin/env bash
# Signs a release package with a throwaway self-signed certificate (its key
# protected by a password read from a file, as a real one is) and checks the
# package as a user receives it, with each program's and DLL's signature
# verified by osslsigncode against that certificate.
# Usage: tests/release/check_signing.sh
# Prints PASS/FAIL per check and "N passed, N failed" last.
set -uo pipefail
cd "$(dirname "$0")/../.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c 24 /dev/urandom | base64 >"$work/password"
if ! openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -subj "/CN=se2arc throwaway test signer" \
  -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
  -passout "file:$work/password" -keyout "$work/key.pem" -out "$work/cert.pem" >"$work/openssl.log" 2>&1; then
  cat "$work/openssl.log"
  echo "FAIL: no throwaway certificate"
  echo "0 passed, 1 failed"
  exit 1
fi

if ! SE2ARC_SIGN_CERT="$work/cert.pem" SE2ARC_SIGN_KEY="$work/key.pem" \
  SE2ARC_SIGN_PASS_FILE="$work/password" scripts/package "$work/out" >"$work/package.log" 2>&1; then
  cat "$work/package.log"
  echo "FAIL: the signed package could not be made"
  echo "0 passed, 1 failed"
  exit 1
fi
grep '^package: ' "$work/package.log"
tests/release/check_package.sh "$work/out" "$work/cert.pem"
