#!/usr/bin/env bash
# A compiler launcher (CMAKE_CXX_COMPILER_LAUNCHER) for the second build of
# the reproducibility check: instead of compiling, it takes the object the
# first build compiled from the same source with the same flags, and
# compiles only where there is none. Linking, stripping and packing, where
# time stamps and paths get in, all run anew.
#
# WURLO_REUSE_MAP holds "SECOND=FIRST" folder pairs, separated by ":", the
# more deeply nested first: where the second build's sources and build tree
# lie, and where the first build's did.
#
#   reuse-objects.sh COMPILER ARG...
set -uo pipefail
out="" src="" dep=""
args=("$@")
for ((i = 1; i < ${#args[@]}; i++)); do
  case "${args[i]}" in
    -o) out="${args[i + 1]}" ;;
    -c) src="${args[i + 1]}" ;;
    -MF) dep="${args[i + 1]}" ;;
  esac
done
compile() {
  [ -z "${WURLO_REUSE_LOG:-}" ] || echo "$src" >>"$WURLO_REUSE_LOG"
  exec "$@"
}
[ -n "$out" ] && [ -n "$src" ] && [ -n "${WURLO_REUSE_MAP:-}" ] || exec "$@"

abs() { case "$1" in /*) echo "$1" ;; *) echo "$PWD/$1" ;; esac; }
IFS=: read -ra pairs <<<"$WURLO_REUSE_MAP"
# The first build's name for a path of the second, and a sed script that
# turns the second build's paths into the first's (and back).
first_of() {
  local p="$1" pair
  for pair in "${pairs[@]}"; do
    case "$p" in "${pair%%=*}"/*) echo "${pair#*=}${p#"${pair%%=*}"}"; return ;; esac
  done
  return 1
}
# One folder may lie inside another: each is swapped for a token first.
to_first="" to_second="" back_first="" back_second="" n=0
for pair in "${pairs[@]}"; do
  n=$((n + 1))
  to_first+="s|${pair%%=*}|@@wurlo$n@@|g;" back_first+="s|@@wurlo$n@@|${pair#*=}|g;"
  to_second+="s|${pair#*=}|@@wurlo$n@@|g;" back_second+="s|@@wurlo$n@@|${pair%%=*}|g;"
done
to_first+="$back_first" to_second+="$back_second"
same() { cmp -s <(sed "$to_first" "$1") "$2"; }  # same SECOND FIRST, paths mapped

out_b="$(abs "$out")" src_b="$(abs "$src")"
out_a="$(first_of "$out_b")" && src_a="$(first_of "$src_b")" || compile "$@"
# The target's compile flags, as the build tree records them.
flags_b="${out_b%%.dir/*}.dir/flags.make"
flags_a="${out_a%%.dir/*}.dir/flags.make"
if [ -f "$out_a" ] && [ -f "$src_a" ] && [ -f "$flags_a" ] && [ -f "$flags_b" ] &&
   same "$src_b" "$src_a" && same "$flags_b" "$flags_a"; then
  cp "$out_a" "$out"
  if [ -n "$dep" ]; then
    dep_a="$(first_of "$(abs "$dep")")" && [ -f "$dep_a" ] || compile "$@"
    sed "$to_second" "$dep_a" >"$dep"
  fi
  exit 0
fi
compile "$@"
