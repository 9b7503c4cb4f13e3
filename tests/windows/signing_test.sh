#!/usr/bin/env bash
# Signing, with a throwaway certificate made here: the packages made with
# WURLO_SIGN_PFX and WURLO_SIGN_PASSWORD carry wurlo.exe, the installer and
# its uninstaller signed with it (osslsigncode verifies them against it), and
# the signed program still starts under Wine. The password reaches
# osslsigncode as Debian 12's own (2.5) can read it, and never on a command
# line or in a file others may read. The packages made without them (the
# build's own) carry no signature at all.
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

# In front of the machine's osslsigncode while the packages are signed: it
# takes the password from the file -readpass names, by its name, as 2.5 does
# (which has no "-" for standard input; newer ones have), and hands it on.
mkdir -p "$work/shim"
cat >"$work/shim/osslsigncode" <<'SHIM'
#!/usr/bin/env bash
[ "$1" = sign ] || exec "$REAL_OSSLSIGNCODE" "$@"
args=() file=""
while [ $# -gt 0 ]; do
  case "$1" in
    -readpass) file="$2"; shift 2 ;;
    *) args+=("$1"); shift ;;
  esac
done
for a in "${args[@]}"; do
  [[ "$a" == *"$SIGN_PASSWORD"* ]] && echo "the password on osslsigncode's command line" >>"$SIGN_FAULTS"
done
[ -n "$file" ] || { echo "no -readpass" >>"$SIGN_FAULTS"; exit 1; }
[ -f "$file" ] && [ -n "$(find "$file" -perm /044)" ] && echo "the password in a file others may read: $file" >>"$SIGN_FAULTS"
exec {fd}<"$file" || { echo "Failed to open password file: $file"; exit 1; }
echo sign >>"$SIGN_CALLS"
exec "$REAL_OSSLSIGNCODE" "${args[@]}" -readpass "/dev/fd/$fd"
SHIM
chmod +x "$work/shim/osslsigncode"
: >"$work/faults"
: >"$work/calls"
(cd "$build" && export PATH="$work/shim:$PATH" REAL_OSSLSIGNCODE="$(command -v osslsigncode)" \
   SIGN_PASSWORD="$password" SIGN_FAULTS="$work/faults" SIGN_CALLS="$work/calls" \
   WURLO_SIGN_PFX="$work/signer.pfx" WURLO_SIGN_PASSWORD="$password" &&
 cpack -G ZIP -B "$work/signed" && cpack -G NSIS -B "$work/signed") >"$work/cpack.log" 2>&1 \
  || { cat "$work/cpack.log" >&2; die "cpack with a certificate"; }
[ -s "$work/faults" ] && fail "signing: $(sort -u "$work/faults" | paste -sd ';')"
[ -s "$work/calls" ] || fail "the packages were signed without the osslsigncode on the PATH"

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
