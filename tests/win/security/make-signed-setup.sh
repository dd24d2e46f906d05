#!/usr/bin/env bash
# Makes a signed setup program the way a vendor does (sign the uninstaller
# into the payload, build the package, then sign the result, by hand and with
# build --sign-command) with a throwaway self-signed certificate, and checks with
# the package builder that the signed file still verifies, lists the same and
# extracts identical files. Then one built from a signed bare setup program.
# Usage: make-signed-setup.sh <dist folder> <work folder>
set -euo pipefail
dist=$1 work=$2
rm -rf "$work" && mkdir -p "$work/product"
cp "$dist"/product/*.exe "$work/product/"
head -c 100000 /dev/urandom >"$work/product/assets.pak"

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" \
  -subj "/CN=VEvored test signer" -days 2 2>/dev/null
# The release steps: the uninstaller signed into the payload ...
rm "$work/product/UnInstall.exe"
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "VEvored uninstaller" \
  -in "$dist/product/UnInstall.exe" -out "$work/product/UnInstall.exe" >/dev/null
osslsigncode verify -CAfile "$work/cert.pem" "$work/product/UnInstall.exe" >/dev/null
# ... and the setup signed by the builder before it takes its name.
"$dist/setup-package" build --stub "$dist/Install.exe" --from "$work/product" --out "$work/Setup-release.exe" \
  --mode 2 --tag t01:9 --sign-command "osslsigncode sign -certs '$work/cert.pem' -key '$work/key.pem' \
  -n 'VEvored setup' -in %1 -out %1.signed >/dev/null && mv %1.signed %1" >/dev/null
osslsigncode verify -CAfile "$work/cert.pem" "$work/Setup-release.exe" >/dev/null
"$dist/setup-package" verify "$work/Setup-release.exe"
# A failing signing command leaves no setup file behind.
if "$dist/setup-package" build --stub "$dist/Install.exe" --from "$work/product" --out "$work/Setup-unsigned.exe" \
     --sign-command "exit 7" 2>/dev/null; then echo "a failing --sign-command passed" >&2; exit 1; fi
[ -z "$(ls "$work" | grep -i unsigned)" ] || { echo "a failed signing left a file" >&2; exit 1; }
"$dist/setup-package" build --stub "$dist/Install.exe" --from "$work/product" --out "$work/Setup.exe" \
  --mode 2 --tag t01:9 >/dev/null
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "VEvored setup" \
  -in "$work/Setup.exe" -out "$work/Setup-signed.exe" >/dev/null
osslsigncode verify -CAfile "$work/cert.pem" "$work/Setup-signed.exe" >/dev/null

# The signature really was added after the package.
[ "$(stat -c %s "$work/Setup-signed.exe")" -gt "$(stat -c %s "$work/Setup.exe")" ]
"$dist/setup-package" verify "$work/Setup-signed.exe"
diff <("$dist/setup-package" list "$work/Setup.exe") <("$dist/setup-package" list "$work/Setup-signed.exe")
"$dist/setup-package" extract "$work/Setup-signed.exe" "$work/extracted" >/dev/null
diff -r "$work/product" "$work/extracted"

# The wrong order: a signed bare setup program. The builder writes the
# release into it, which breaks its signature, so it drops the signature
# with a warning; the result works, unsigned.
osslsigncode sign -certs "$work/cert.pem" -key "$work/key.pem" -n "VEvored setup" \
  -in "$dist/Install.exe" -out "$work/Install-signed.exe" >/dev/null
"$dist/setup-package" build --stub "$work/Install-signed.exe" --from "$work/product" \
  --out "$work/Setup-signed-stub.exe" --mode 2 --tag t01:9 >/dev/null 2>"$work/warning.txt"
grep -q "warning: .*is signed" "$work/warning.txt" || { echo "no warning for a signed stub" >&2; exit 1; }
"$dist/setup-package" verify "$work/Setup-signed-stub.exe"
if osslsigncode verify -CAfile "$work/cert.pem" "$work/Setup-signed-stub.exe" >/dev/null 2>&1; then
  echo "a setup built from a signed stub still claims the stub's signature" >&2; exit 1
fi
echo "signed setup programs verified: $work/Setup-signed.exe, $work/Setup-signed-stub.exe, $work/Setup-release.exe"
