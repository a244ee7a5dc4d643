#!/usr/bin/env bash
# A player's desktop window, run as a player runs it (no --script, no --headless) under Xvfb:
# the window carries the desktop file's class and the game's icon, its size, place and full
# screen survive a restart (a size too large for the screen is clamped), a virtual game
# controller plays the menus in the window, full screen without a
# window manager covers the screen (F11 toggles it with xdotool there), the terminal shows
# only the game's one-line notice when no sound device answers, and with no display the game
# says so and exits 2.
#   window-desktop.sh BANANA_RACER_BINARY SOURCE_DIR
set -euo pipefail
game="$1"
source_dir="$2"
if ! command -v xvfb-run > /dev/null || ! command -v xprop > /dev/null ||
  ! command -v xwininfo > /dev/null; then
  echo "xvfb-run, xprop or xwininfo is not installed: skipped"
  exit 0
fi
if [ -z "${IN_XVFB:-}" ]; then
  # Its own range of display numbers: two xvfb-runs looking for a free one at once can pick the
  # same, and this run would then lose its display when the other test's server ends.
  IN_XVFB=1 exec xvfb-run -a -n 140 -s '-screen 0 1280x1024x24' bash "$0" "$@"
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_STATE_HOME="$work/state"
# No sound device answers: ALSA finds no card in an empty configuration, and says so loudly.
: > "$work/asound.conf"
export ALSOFT_DRIVERS=alsa ALSA_CONFIG_PATH="$work/asound.conf"
memory="$XDG_CONFIG_HOME/banana-racer/window.json"
fail() { echo "FAIL: $*"; exit 1; }

# Starts the game with the arguments and waits for its window: its X id in $id.
pid=""
id=""
start() {
  "$game" --data-dir "$work/data" "$@" > "$work/terminal.txt" 2>&1 &
  pid=$!
  for _ in $(seq 1 100); do
    id="$(xwininfo -root -children 2> /dev/null | awk '/"Banana Racer"/ {print $1; exit}')"
    if [ -n "$id" ]; then
      # Let the first frames and the full-screen switch settle.
      sleep 1
      return
    fi
    sleep 0.1
  done
  fail "no window within 10 s: $(cat "$work/terminal.txt")"
}
# Closes the window as the desktop would, and waits for the game to end.
stop() {
  if ! kill -TERM "$pid" 2> /dev/null; then
    code=0
    wait "$pid" || code=$?
    fail "the game ended before it was closed (exit $code): $(tail -5 "$work/terminal.txt")"
  fi
  wait "$pid" || fail "the game did not end cleanly on close: $(tail -5 "$work/terminal.txt")"
}
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}'
}

# 1. The class the desktop file names, an icon, a quiet terminal.
start --window=600x900
class="$(grep '^StartupWMClass=' "$source_dir/dist/org.bananaracer.BananaRacer.desktop" | cut -d= -f2)"
[ -n "$class" ] || fail "the desktop file names no StartupWMClass"
xprop -id "$id" WM_CLASS | grep -q "\"$class\"" || fail "class: $(xprop -id "$id" WM_CLASS)"
icon="$(xprop -id "$id" _NET_WM_ICON)"
[[ "$icon" == *"Icon ("* ]] || fail "the window has no icon: ${icon:0:200}"
first="$(geometry "$id")"
stop
[ "$(cat "$work/terminal.txt")" = "banana-racer: sound: no sound output, the game runs silent" ] ||
  fail "the terminal showed more than the notice: $(cat "$work/terminal.txt")"
grep -q "^seed: " "$XDG_STATE_HOME/banana-racer/log.txt" || fail "no full log in the state folder"
grep -q '"width": 600' "$memory" || fail "window.json: $(cat "$memory")"
echo "first run: $first, class $class, icon, quiet terminal"
# --verbose: the whole log on the terminal as well as in the file.
start --verbose
stop
grep -q "^seed: " "$work/terminal.txt" || fail "--verbose showed no log: $(cat "$work/terminal.txt")"
grep -q "^seed: " "$XDG_STATE_HOME/banana-racer/log.txt" || fail "--verbose wrote no log file"

# 2. Without options the next run opens as the last one ended, at the same place.
start
[ "$(geometry "$id")" = "$first" ] || fail "reopened at $(geometry "$id"), not $first"
stop
echo "second run: $first again"

# 3. Full screen is remembered too, and the window size under it is kept.
start --fullscreen
stop
grep -q '"fullscreen": true' "$memory" || fail "full screen not remembered: $(cat "$memory")"
grep -q '"width": 600' "$memory" || fail "the windowed size was lost: $(cat "$memory")"
start
# Xvfb has no window manager: the window itself covers the screen, the whole frame in it.
case "$(geometry "$id")" in 1280x1024+0+0) ;; *) fail "not full screen: $(geometry "$id")" ;; esac
if command -v xdotool > /dev/null; then
  # F11 goes back to the remembered window, and into full screen again.
  xdotool key --window "$id" F11
  sleep 0.5
  case "$(geometry "$id")" in 600x900+*) ;; *) fail "F11 left $(geometry "$id")" ;; esac
  xdotool key --window "$id" F11
  sleep 0.5
  case "$(geometry "$id")" in 1280x1024+0+0) ;; *) fail "F11: $(geometry "$id")" ;; esac
fi
stop
# --window wins over a remembered full screen.
start --window 540x960
case "$(geometry "$id")" in 540x960+*) ;; *) fail "--window lost: $(geometry "$id")" ;; esac
stop
echo "full screen remembered; --window wins"

# 4. A size that no longer fits the screen is clamped to it.
printf '{"width": 5000, "height": 9000, "x": 4000, "y": 10, "fullscreen": false}\n' > "$memory"
start
read -r w h < <(geometry "$id" | sed 's/[x+]/ /g' | awk '{print $1, $2}')
[ "$w" -le 1280 ] && [ "$h" -le 1024 ] || fail "not clamped: ${w}x${h}"
stop
echo "clamped to ${w}x${h}"

# 5. A game controller plugged in through SDL (its virtual one) plays the menus to a paused
# race and back in the window, as the headless runs do through the same input.
(cd "$work" && "$game" --data-dir "$work/pad-data" --seed 3 --window 450x800 --verbose \
  --script "$source_dir/tests/scripts/gamepad-menus.script" > "$work/pad.txt" 2>&1) ||
  fail "the controller's script failed in a window: $(grep 'script:' "$work/pad.txt")"
grep -q "controller: .* plugged in" "$work/pad.txt" || fail "no controller was plugged in"
echo "a virtual controller played the menus in the window"

# 6. No display: one line that says how to play headless, exit 2.
set +e
message="$(env -u DISPLAY -u WAYLAND_DISPLAY "$game" --data-dir "$work/data" 2>&1)"
code=$?
set -e
[ "$code" -eq 2 ] || fail "no display: exit $code"
[ "$(printf '%s\n' "$message" | wc -l)" -eq 1 ] || fail "no display: more than one line: $message"
printf '%s' "$message" | grep -q -- "--headless" || fail "no display: $message"
echo "no display: $message"
echo "1 passed, 0 failed"
