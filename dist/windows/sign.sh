#!/usr/bin/env bash
# Signs one Windows program in place, Authenticode with SHA-256, with the
# certificate and key in the PKCS#12 file $WURLO_SIGN_PFX, whose password is
# $WURLO_SIGN_PASSWORD; time-stamped by $WURLO_SIGN_TIMESTAMP_URL where that
# is set. Run while the packages are made (cpack, makensis), never by hand.
#
#   sign.sh PROGRAM
set -euo pipefail
program="$1"
: "${WURLO_SIGN_PFX:?no certificate}" "${WURLO_SIGN_PASSWORD?no password}"
[ -f "$WURLO_SIGN_PFX" ] || { echo "sign.sh: no such certificate file: $WURLO_SIGN_PFX" >&2; exit 1; }
command -v osslsigncode >/dev/null || { echo "sign.sh: osslsigncode is missing (apt-get install osslsigncode)" >&2; exit 1; }
args=(sign -pkcs12 "$WURLO_SIGN_PFX" -h sha256 -n Wurlo -i https://www.wurlo.example)
if [ -n "${WURLO_SIGN_TIMESTAMP_URL:-}" ]; then
  args+=(-ts "$WURLO_SIGN_TIMESTAMP_URL")
fi
# The password through a pipe, not on a command line anyone may read nor
# in a file: named by its /dev/fd path, which osslsigncode opens as a file.
# Debian 12's osslsigncode (2.5) reads no "-" for standard input. It writes
# only a file that does not exist yet.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
signed="$scratch/signed" log="$scratch/log"
if ! osslsigncode "${args[@]}" -readpass /dev/fd/3 -in "$program" -out "$signed" \
       3< <(printf '%s' "$WURLO_SIGN_PASSWORD") >"$log" 2>&1; then
  cat "$log" >&2
  echo "sign.sh: could not sign $program" >&2
  exit 1
fi
# Over the old file, which keeps its mode.
cat "$signed" >"$program"
