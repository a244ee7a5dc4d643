#!/usr/bin/env bash
# Renders the songs written by compose.py into the Ogg Vorbis files the game streams
# (assets/music/*.ogg): FluidSynth through Debian's MuseScore General SoundFont, the loop's
# second pass cut out sample-exact and its last 30 ms blended into the first pass's (seam.py: it
# runs into itself without a step), peaks set to
# -1.5 dBFS before encoding (Vorbis adds a few tenths of a dB; the files stay under -1 dBFS).
# Needs: python3, fluidsynth, musescore-general-soundfont-small, sox, vorbis-tools.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here/../../assets/music}"
font="${BANANA_SOUNDFONT:-/usr/share/sounds/sf3/MuseScore_General_Lite.sf3}"
rate=44100
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# A lift of the top (a high shelf, sox's treble) for songs whose SoundFont voices came out dull:
# measured in bands, the menu theme's 2-8 kHz sat 28 dB under its middle and would sound muffled
# on a phone's small speaker. The cave stays dark on purpose.
presence() {
  case "$1" in
    menu) echo "treble +10 2200 0.5" ;;
    log) echo "treble +3 2500 0.6" ;;
    *) ;;
  esac
}

python3 "$here/compose.py" "$tmp"
for mid in "$tmp"/*.mid; do
  name="$(basename "$mid" .mid)"
  fluidsynth -ni -q -g 0.5 -r "$rate" -F "$tmp/$name.raw.wav" "$font" "$mid" > /dev/null
  if [ -f "$tmp/$name.loop" ]; then
    seconds="$(cat "$tmp/$name.loop")"
    samples="$(python3 -c "print(round($seconds * $rate))")"
    channels="$(soxi -c "$tmp/$name.raw.wav")"
    sox "$tmp/$name.raw.wav" -t f32 "$tmp/$name.f32"
    python3 "$here/seam.py" "$tmp/$name.f32" "$tmp/$name.loop.f32" "$channels" "$samples"
    sox -t f32 -r "$rate" -c "$channels" "$tmp/$name.loop.f32" "$tmp/$name.wav" \
      $(presence "$name") norm -1.5
  else
    # A sting: its own start, its reverb tail trimmed where it has died away, a short fade.
    sox "$tmp/$name.raw.wav" "$tmp/$name.wav" reverse silence 1 0.01 -60d fade 0.3 reverse norm -1.5
  fi
  oggenc -Q -q 1 -o "$out/$name.ogg" "$tmp/$name.wav"
  cp "$mid" "$out/$name.mid"
done
