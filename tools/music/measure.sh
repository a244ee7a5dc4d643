#!/usr/bin/env bash
# Peak and RMS of a recording (OpenAL's wave writer) with sox: the whole file, then each
# window of N seconds (default 10), in dBFS. Usage: measure.sh FILE.wav [N]
set -euo pipefail
file="$1"
window="${2:-10}"
db() { python3 -c "import math,sys; v=float(sys.argv[1]); print('-inf' if v<=0 else '%.1f'%(20*math.log10(v)))" "$1"; }
stat() { sox "$file" -n trim "$@" stat 2>&1 | awk '/Maximum amplitude/{m=$3} /Minimum amplitude/{n=$3} /RMS     amplitude/{r=$3} END{if(-n>m)m=-n; print m, r}'; }
length="$(sox --i -D "$file")"
read -r peak rms < <(stat 0)
echo "$(basename "$file"): ${length%.*} s, peak $(db "$peak") dBFS, RMS $(db "$rms") dBFS"
start=0
while python3 -c "import sys; sys.exit(0 if $start + $window <= $length else 1)"; do
  read -r peak rms < <(stat "$start" "$window")
  printf '  %4s-%-4s s  peak %6s  RMS %6s\n' "$start" "$((start + window))" "$(db "$peak")" "$(db "$rms")"
  start=$((start + window))
done
