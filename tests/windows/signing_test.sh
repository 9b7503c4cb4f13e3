#!/usr/bin/env bash
# Signing, with a throwaway certificate made here: the packages made with
# WURLO_SIGN_PFX and WURLO_SIGN_PASSWORD carry wurlo.exe, the installer and
# its uninstaller signed with it (osslsigncode verifies them against it), and
# the signed program still starts under Wine. The packages made without them
# (the build's own) carry no signature at all.
#
#   signing_test.sh BUILD_DIR ZIP SETUP
build="$1" zip="$2" setup="$3"
source "$(dirname "${BASH_SOURCE[0]}")/wine-session.sh"

# The unsigned packages: no signature anywhere.
unzip -q "$zip" -d "$work/unsigned"
for program in "$(find "$work/unsigned" -name wurlo.exe)" "$setup"; do
  if osslsigncode extract-signature -in "$program" -out "$work/signature" >/dev/null 2>&1; then
    fail "$(basename "$program") is signed, though no certificate was given"
  fi
  rm -f "$work/signature"
done

# A self-signed code-signing certificate, valid for a day.
password="test-$RANDOM$RANDOM"
openssl req -x509 -newkey rsa:2048 -nodes -keyout "$work/key.pem" -out "$work/cert.pem" -days 1 \
  -subj "/CN=Wurlo test signer" -addext "extendedKeyUsage=codeSigning" 2>/dev/null || die "openssl req"
openssl pkcs12 -export -inkey "$work/key.pem" -in "$work/cert.pem" -out "$work/signer.pfx" \
  -passout "pass:$password" || die "openssl pkcs12"
(cd "$build" && WURLO_SIGN_PFX="$work/signer.pfx" WURLO_SIGN_PASSWORD="$password" \
  cpack -G ZIP -B "$work/signed" && WURLO_SIGN_PFX="$work/signer.pfx" WURLO_SIGN_PASSWORD="$password" \
  cpack -G NSIS -B "$work/signed") >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; die "cpack with a certificate"; }

verify() {  # verify PROGRAM
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 \
    && grep -q "Signature verification: ok" "$work/verify.log" \
    || { cat "$work/verify.log" >&2; fail "$(basename "$1") does not verify against the test certificate"; }
  grep -q "Message digest algorithm *: SHA256" "$work/verify.log" || fail "$(basename "$1") is not signed with SHA-256"
}
unzip -q "$work/signed/$(basename "$zip")" -d "$work/signed/zip"
verify "$(find "$work/signed/zip" -name wurlo.exe)"
verify "$work/signed/$(basename "$setup")"
# The checksums beside the signed packages are of the signed bytes.
grep -q "$(sha256sum <"$work/signed/$(basename "$zip")" | cut -d' ' -f1)" "$work/signed/SHA256SUMS" \
  || fail "SHA256SUMS beside the signed packages does not list the signed zip"

# Installed silently: the uninstaller it wrote is signed too, and the signed
# program starts.
new_prefix
start_display 1024x768
cp "$work/signed/$(basename "$setup")" "$work/setup.exe"
wine "$work/setup.exe" /S >"$work/game.log" 2>&1 || die "the signed installer failed with status $?"
wineserver -w
program="$(drive_c)/Program Files/Wurlo"
verify "$program/Uninstall.exe"
verify "$program/wurlo.exe"
start_program "$program" "$program/wurlo.exe"
[ -n "$(find_window "Telvikon - Wurlo" 90)" ] || fail "the signed wurlo.exe showed no splash within 90 s"
