#!/usr/bin/env python3
"""Measures the mix's loudness (EBU R128, ffmpeg's ebur128) and each cue's spectrum (sox) from
recordings made through OpenAL's wave writer, and prints the tables of docs/sound.md.

    tools/music/loudness.py [--record] [DIR]

--record first records every file into DIR (default build-test/loudness) with
tools/music/record.sh (the game in a window under Xvfb, real time, a fresh data folder, seed 1;
the recordings run side by side, about a minute and a half in all), then measures them:

  menu.wav                   the main menu's theme (tools/music/menu.script)
  race-first.wav             the newcomer's first race, beach level 1 (race-first.script)
  race.wav                   a full field, beach level 10 (race.script)
  race-first-music-only.wav  the first race with the effects unheard: the loss sting alone
  award-music-only.wav       a won tenth level, effects unheard: the win and the award stings
  cues.wav                   every cue alone, music and engines off (cues.script)
  cues-loss.wav              a lost first race, music and engines off: the loss jingle

Beds: the menu over its whole recording; a race from the grid to the player's finish (the
recording less its last five seconds, which the end card fills). Stings: the loudest stretch of
a sting's own length in the music-only recordings. Cues: the sounds of cues.wav, told apart by
the silences between them; a cue's momentary peak is the loudest 400 ms of it as heard.
"""
import array
import os
import re
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
MUSIC = os.path.join(ROOT, "assets", "music")

RECORDINGS = [
    ("menu", "menu.script", []),
    ("race-first", "race-first.script", ["--race", "0", "1"]),
    ("race", "race.script", ["--race", "0", "10"]),
    ("race-first-music-only", "race-first-music-only.script", ["--race", "0", "1"]),
    ("award-music-only", "award-music-only.script", []),
    ("cues", "cues.script", []),
    ("cues-loss", "cues-loss.script", []),
]

# The order of the sounds in cues.wav, as cues.script plays them.
CUE_ORDER = ["click (options button)", "click (back)", "click (start button)",
             "coins (engine step bought)", "click (play button)",
             "count", "count", "count", "go"]


def record(out_dir):
    os.makedirs(out_dir, exist_ok=True)

    def one(entry):
        name, script, args = entry
        path = os.path.join(out_dir, name + ".wav")
        with open(os.path.join(out_dir, name + ".log"), "w") as log:
            subprocess.run([os.path.join(HERE, "record.sh"), path, os.path.join(HERE, script),
                            "--seed", "1"] + args, stdout=log, stderr=subprocess.STDOUT, check=True)

    with ThreadPoolExecutor(len(RECORDINGS)) as pool:
        list(pool.map(one, RECORDINGS))


def length(path):
    return float(subprocess.run(["sox", "--i", "-D", path], capture_output=True, text=True,
                                check=True).stdout)


def ebur128(path, start=0.0, duration=None):
    """Integrated loudness (LUFS) and the momentary loudness every 100 ms [(t, M)]."""
    cut = ["-ss", "%.3f" % start] + (["-t", "%.3f" % duration] if duration else [])
    out = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-v", "verbose"] + cut +
                         ["-i", path, "-filter_complex", "ebur128", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    moments = [(start + float(t), float(m)) for t, m in
               re.findall(r"t: *([\d.]+) +TARGET:.*?M: *(-?[\d.]+)", out)]
    integrated = float(re.findall(r"I: *(-?[\d.]+) LUFS", out)[-1])
    return integrated, moments


def envelope(path, hop=0.01):
    """RMS of each `hop` seconds, mono, as a list of linear values."""
    rate = 8000
    raw = subprocess.run(["sox", path, "-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-r",
                          str(rate), "-"], capture_output=True, check=True).stdout
    samples = array.array("h", raw)
    n = int(rate * hop)
    env = []
    for i in range(0, len(samples) - n, n):
        block = samples[i:i + n]
        env.append((sum(v * v for v in block) / n) ** 0.5 / 32768.0)
    return env


def segments(path, floor_db=-55.0, gap=0.25, hop=0.01):
    """(start, end) seconds of every stretch louder than `floor_db`, joined over short gaps."""
    floor = 10 ** (floor_db / 20)
    out = []
    for i, v in enumerate(envelope(path, hop)):
        if v < floor:
            continue
        t = i * hop
        if out and t - out[-1][1] <= gap:
            out[-1][1] = t + hop
        else:
            out.append([t, t + hop])
    # The first second holds the device's own start.
    return [(a, b) for a, b in out if b - a >= 0.02 and a >= 1.0]


def band_rms(path, start, duration):
    """RMS in dBFS below 150 Hz, 150 Hz-2 kHz, 2-8 kHz and above 8 kHz (sox sinc filters)."""
    result = []
    for band in ["-150", "150-2000", "2000-8000", "8000"]:
        out = subprocess.run(["sox", path, "-n", "trim", "%.3f" % start, "%.3f" % duration,
                              "sinc", band, "stats"], capture_output=True, text=True).stderr
        found = re.search(r"RMS lev dB *(-?[\d.]+|-inf)", out)
        result.append(found.group(1) if found else "?")
    return result


def centroid(path, start, duration):
    """The spectral centroid in Hz, the mean of ffmpeg's aspectralstats over the stretch."""
    out = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-ss", "%.3f" % start, "-t",
                          "%.3f" % duration, "-i", path, "-af",
                          "pan=mono|c0=0.5*c0+0.5*c1,aspectralstats,"
                          "ametadata=print:key=lavfi.aspectralstats.1.centroid:file=-",
                          "-f", "null", "-"], capture_output=True, text=True).stdout
    values = [float(v) for v in re.findall(r"centroid=([\d.]+)", out) if float(v) > 0.0]
    return sum(values) / len(values) if values else float("nan")


def loudest_stretch(moments, seconds, after=0.0, avoid=()):
    """Start of the `seconds` long stretch whose mean momentary loudness is highest."""
    best, best_t = None, None
    step = 0.1
    frames = max(1, int(seconds / step))
    for i in range(len(moments) - frames):
        t0 = moments[i][0] - 0.4
        if t0 < after or any(abs(t0 - a) < seconds for a in avoid):
            continue
        mean = sum(m for _, m in moments[i:i + frames]) / frames
        if best is None or mean > best:
            best, best_t = mean, t0
    return best_t


def peak_momentary(moments, start, end):
    """The loudest momentary value (400 ms window) of a stretch [start, end]."""
    inside = [m for t, m in moments if start + 0.1 <= t <= end + 0.4]
    return max(inside) if inside else float("-inf")


def sting_length(name):
    return length(os.path.join(MUSIC, "sting-%s.ogg" % name))


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    out_dir = args[0] if args else os.path.join(ROOT, "build-test", "loudness")
    if "--record" in sys.argv:
        record(out_dir)
    wav = lambda name: os.path.join(out_dir, name + ".wav")  # noqa: E731

    rows = []
    menu_i, _ = ebur128(wav("menu"))
    rows.append(("menu (main menu theme)", menu_i))
    beds = {"menu": menu_i}
    for name, label in [("race-first", "race, beach level 1 (2 riders), grid to finish"),
                        ("race", "race, beach level 10 (11 riders), grid to finish")]:
        i, _ = ebur128(wav(name), 0.0, length(wav(name)) - 5.0)
        rows.append((label, i))
        beds[name] = i

    stings = []
    _, moments = ebur128(wav("race-first-music-only"))
    loss = sting_length("loss")
    t = loudest_stretch(moments, loss)
    stings.append(("loss", wav("race-first-music-only"), t, loss))
    _, moments = ebur128(wav("award-music-only"))
    win, award = sting_length("win"), sting_length("award")
    first = loudest_stretch(moments, win)
    second = loudest_stretch(moments, award, avoid=[first])
    t_win, t_award = sorted([first, second])
    stings.append(("win", wav("award-music-only"), t_win, win))
    stings.append(("award", wav("award-music-only"), t_award, award))
    for name, path, t0, seconds in stings:
        i, _ = ebur128(path, t0, seconds)
        rows.append(("sting: %s (%.1f s from %.1f s)" % (name, seconds, t0), i))

    # With the music off the jingles stand in for the stings: the finish of a won race (the
    # fireworks, the win jingle and the till), the award's jingle and the finish of a lost race.
    cues = wav("cues")
    found = segments(cues)
    long_ones = [s for s in found[len(CUE_ORDER):] if s[1] - s[0] > 1.0]
    jingles = []
    if len(long_ones) >= 2:
        jingles.append(("finish of a won race, music off (fireworks, win jingle, till)",
                        cues, long_ones[-2]))
        jingles.append(("award jingle, music off", cues, long_ones[-1]))
    lost = [s for s in segments(wav("cues-loss")) if s[1] - s[0] > 1.0]
    if lost:
        jingles.append(("finish of a lost race, music off (fireworks, loss jingle)",
                        wav("cues-loss"), lost[-1]))
    for label, path, (a, b) in jingles:
        i, _ = ebur128(path, a, b - a)
        rows.append(("%s (%.1f s)" % (label, b - a), i))

    print("| recording | integrated loudness |")
    print("|---|---|")
    for label, i in rows:
        print("| %s | %.1f LUFS |" % (label, i))
    values = [i for _, i in rows]
    print("\nspread of the integrated loudness: %.1f LU (%.1f to %.1f LUFS)\n"
          % (max(values) - min(values), min(values), max(values)))

    _, moments = ebur128(cues)
    race_bed = min(beds["race-first"], beds["race"])
    print("| cue | seconds | momentary peak | bed | peak - bed | centroid | "
          "<150 Hz / 150 Hz-2 kHz / 2-8 kHz / >8 kHz |")
    print("|---|---|---|---|---|---|---|")
    named = list(zip(CUE_ORDER, found))
    # The go starts a count's step after the third count; the riders' first bumps may follow it
    # closely, so it is measured over its own length.
    count3 = named[-2][1][0]
    named[-1] = ("go", (count3 + 0.8, count3 + 0.8 + 0.95))
    # The finish: the last long stretch before the next button's click, and the award's jingle
    # after it.
    if len(long_ones) >= 2:
        named.append(("finish (fireworks, win jingle, till)", long_ones[-2]))
        named.append(("award jingle", long_ones[-1]))
    starts = sorted(a for a, _ in found)
    for label, (a, b) in named:
        # The 400 ms windows of a cue end before the next sound starts.
        later = [t for t in starts if t > a + 0.05]
        b_heard = min(b + 0.4, later[0]) if later else b + 0.4
        on_menu = "click" in label or "coins" in label or "award" in label
        bed_name, bed = ("menu", menu_i) if on_menu else ("race", race_bed)
        peak = peak_momentary(moments, a, b_heard - 0.4)
        bands = band_rms(cues, a, b - a)
        print("| %s | %.2f | %.1f LUFS | %s %.1f | %+.1f LU | %.0f Hz | %s |" % (
            label, b - a, peak, bed_name, bed, peak - bed, centroid(cues, a, b - a),
            " / ".join(bands)))
    # The same moments in the full mix, music and engines playing: the countdown of a race (its
    # first five seconds, to just after the go) and the finish with the end card's sting (the
    # last five and a half seconds).
    print("\nIn the full mix:\n")
    print("| moment | momentary peak | bed | peak - bed |")
    print("|---|---|---|---|")
    for name, label in [("race-first", "first race"), ("race", "full field")]:
        _, mix = ebur128(wav(name))
        end = length(wav(name))
        for moment, a, b in [("countdown and go", 0.0, 5.0), ("finish and sting", end - 5.5, end)]:
            peak = max(m for t, m in mix if a + 0.4 <= t <= b)
            print("| %s, %s | %.1f LUFS | race %.1f | %+.1f LU |" % (
                moment, label, peak, beds[name], peak - beds[name]))
    print("\n(%d stretches found in cues.wav: %s)" % (
        len(found), ", ".join("%.2f-%.2f" % s for s in found)))


if __name__ == "__main__":
    main()
