#!/usr/bin/env bash
# Projects of very many tiny frames: a GIF of N frames of 1 x 1 pixel
# (100 000 frames is 2.3 MB), then pelko-cli new, info and generate of it,
# median of three runs each, wall time and peak memory of the whole
# process; with a window program and $DISPLAY, also the window opening the
# project (until its process goes idle) and its peak memory.
#   bash bench/many_frames.sh PELKO_CLI [PELKO] [N...]
# N defaults to 10000 100000. Target at 100 000 frames: new, info and
# generate each within 3 s and 150 MB, the window within 5 s.
set -euo pipefail
cli=$(realpath "$1")
shift
gui=
if [ $# -gt 0 ] && [[ ! $1 =~ ^[0-9]+$ ]]; then
  gui=$(realpath "$1")
  shift
fi
counts=("$@")
[ ${#counts[@]} -gt 0 ] || counts=(10000 100000)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

make_gif() {
  python3 - "$1" "$2" << 'PY'
import struct, sys
n, out = int(sys.argv[1]), sys.argv[2]
b = bytearray(b"GIF89a" + struct.pack("<HHBBB", 1, 1, 0xF0, 0, 0) + bytes([0, 0, 0, 255, 255, 255]))
b += b"\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00"
for i in range(n):
    b += b"\x21\xF9\x04\x00" + struct.pack("<H", 2 + i % 7) + b"\x00\x00"
    b += b"\x2C" + struct.pack("<HHHH", 0, 0, 1, 1) + b"\x00"
    b += b"\x02\x02" + struct.pack("<H", 4 | ((i % 2) << 3) | (5 << 6)) + b"\x00"
open(out, "wb").write(b + b"\x3B")
PY
}

# median of three: "SECONDS KB"
measure() {
  for _ in 1 2 3; do
    /usr/bin/time -f "%e %M" -o "$tmp/time" "$@" > /dev/null 2>&1
    cat "$tmp/time"
  done | sort -n | sed -n 2p
}

# the window: seconds until its process has been idle for half a second,
# and its peak memory then
window() {
  local start pid ticks last idle
  start=$(date +%s.%N)
  "$gui" "$1" > /dev/null 2>&1 &
  pid=$!
  last=-1
  idle=0
  while [ $idle -lt 5 ]; do
    sleep 0.1
    ticks=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    if [ "$ticks" = "$last" ]; then idle=$((idle + 1)); else idle=0; last=$ticks; fi
  done
  local secs kb
  secs=$(echo "$(date +%s.%N) - $start - 0.5" | bc)
  kb=$(awk '/VmHWM/ {print $2}' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2> /dev/null || true
  printf "%.2f %s\n" "$secs" "$kb"
}

printf "%-8s %-9s %8s %9s\n" frames step seconds "peak MB"
for n in "${counts[@]}"; do
  make_gif "$n" "$tmp/g$n.gif"
  for step in new info generate window; do
    case $step in
      new) r=$(measure "$cli" new "$tmp/p$n.mcp" "$tmp/g$n.gif" --quiet) ;;
      info) r=$(measure "$cli" info "$tmp/p$n.mcp") ;;
      generate) r=$(measure "$cli" generate "$tmp/p$n.mcp" "$tmp/o$n.gif" --quiet) ;;
      window)
        [ -n "$gui" ] && [ -n "${DISPLAY:-}" ] || continue
        r=$(window "$tmp/p$n.mcp") ;;
    esac
    read -r secs kb <<< "$r"
    printf "%-8s %-9s %8s %9.1f\n" "$n" "$step" "$secs" "$(echo "$kb / 1024" | bc -l)"
  done
done
