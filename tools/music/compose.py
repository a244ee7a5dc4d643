#!/usr/bin/env python3
"""Writes the game's songs as standard MIDI files (assets/music/*.mid).

Every song is note data written here: a chord progression, a bass line, an accompaniment
pattern, a drum groove and a melody drawn from the chord tones with a fixed seed, so the same
script always writes the same files. render.sh turns them into the Ogg files the game plays.

Loops are written as the loop body played twice; render.sh keeps exactly the second pass, which
starts with the first pass's reverb tail, so the end runs into the start without a seam.
"""

import random
import struct
import sys
from pathlib import Path

TICKS = 480  # per quarter note

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
        "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}
QUALITY = {"": [0, 4, 7], "m": [0, 3, 7], "7": [0, 4, 7, 10], "maj7": [0, 4, 7, 11],
           "m7": [0, 3, 7, 10], "sus4": [0, 5, 7], "add9": [0, 4, 7, 14], "m9": [0, 3, 7, 14]}


def chord(name, octave=4):
    """MIDI notes of a chord name like 'F#m7' with its root in the given octave."""
    root = name[:2] if len(name) > 1 and name[1] in "#b" else name[:1]
    quality = name[len(root):]
    base = 12 * (octave + 1) + NOTE[root]
    return [base + i for i in QUALITY[quality]]


class Track:
    def __init__(self, channel, program, volume=100, pan=64, reverb=40, chorus=0):
        self.channel, self.program = channel, program
        self.volume, self.pan, self.reverb, self.chorus = volume, pan, reverb, chorus
        self.notes = []  # (start tick, length ticks, note, velocity)

    def add(self, start, length, note, velocity):
        self.notes.append((int(start), max(1, int(length)), int(note), max(1, min(127, int(velocity)))))

    def events(self):
        ev = [(0, 0, bytes([0xB0 | self.channel, 7, self.volume])),
              (0, 0, bytes([0xB0 | self.channel, 10, self.pan])),
              (0, 0, bytes([0xB0 | self.channel, 91, self.reverb])),
              (0, 0, bytes([0xB0 | self.channel, 93, self.chorus]))]
        if self.channel != 9:
            ev.append((0, 0, bytes([0xC0 | self.channel, self.program])))
        for start, length, note, vel in self.notes:
            ev.append((start, 2, bytes([0x90 | self.channel, note, vel])))
            ev.append((start + length, 1, bytes([0x80 | self.channel, note, 0])))
        ev.sort(key=lambda e: (e[0], e[1]))
        return ev


def varlen(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def write_midi(path, bpm, tracks, end_tick):
    tempo = int(60_000_000 / bpm)
    chunks = []
    meta = b"\x00\xff\x51\x03" + tempo.to_bytes(3, "big") + b"\x00\xff\x58\x04\x04\x02\x18\x08"
    meta += varlen(end_tick) + b"\xff\x2f\x00"
    chunks.append(meta)
    for t in tracks:
        data, now = b"", 0
        for tick, _, msg in t.events():
            data += varlen(tick - now) + msg
            now = tick
        data += varlen(max(0, end_tick - now)) + b"\xff\x2f\x00"
        chunks.append(data)
    out = b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), TICKS)
    for c in chunks:
        out += b"MTrk" + struct.pack(">I", len(c)) + c
    Path(path).write_bytes(out)


BAR = 4 * TICKS


def melody(track, progression, bars, rng, octave, rhythm, vel=96, rest=0.15, offset=0):
    """A melody over the chords: chord tones on strong beats, scale steps between, phrases of
    four bars answered by a variation, so it sings rather than wanders."""
    phrase = []
    for bar in range(4):
        notes = []
        for step, length in rhythm[bar % len(rhythm)]:
            notes.append((step, length, rng.random() < rest, rng.randrange(0, 4)))
        phrase.append(notes)
    for bar in range(bars):
        tones = chord(progression[bar % len(progression)], octave)
        tones = tones + [n + 12 for n in tones[:2]]
        pattern = phrase[bar % 4]
        varied = (bar // 4) % 2 == 1
        prev = None
        for step, length, silent, pick in pattern:
            if silent and step != 0:
                continue
            idx = (pick + (1 if varied and step >= 2 else 0)) % len(tones)
            note = tones[idx]
            if prev is not None and abs(note - prev) > 7:
                note -= 12 if note > prev else -12
            prev = note
            accent = 1.0 if step in (0, 2) else 0.82
            track.add(offset + bar * BAR + step * TICKS, length * TICKS * 0.92, note, vel * accent)


def bass(track, progression, bars, pattern, octave=2, vel=100, offset=0):
    for bar in range(bars):
        root = chord(progression[bar % len(progression)], octave)
        for step, length, degree in pattern:
            note = root[0] + {0: 0, 5: 7, 8: 12, 3: root[1] - root[0]}[degree]
            track.add(offset + bar * BAR + step * TICKS, length * TICKS * 0.9, note, vel)


def comp(track, progression, bars, pattern, octave=4, vel=70, offset=0):
    for bar in range(bars):
        tones = chord(progression[bar % len(progression)], octave)
        for step, length, which in pattern:
            for n in (tones if which is None else [tones[which % len(tones)]]):
                track.add(offset + bar * BAR + step * TICKS, length * TICKS * 0.95, n, vel)


def drums(track, bars, groove, offset=0, fill_every=8):
    for bar in range(bars):
        for step, note, vel in groove:
            track.add(offset + bar * BAR + step * TICKS, TICKS / 4, note, vel)
        if fill_every and bar % fill_every == fill_every - 1:
            for i in range(4):
                track.add(offset + bar * BAR + (3 + i / 4) * TICKS, TICKS / 4, 38, 70 + 10 * i)


def loop_song(name, bpm, bars, build):
    """Writes the loop body twice over (see the module note) and a last bar for the tail."""
    tracks = build(bars)
    twice = []
    for t in tracks:
        copy = Track(t.channel, t.program, t.volume, t.pan, t.reverb, t.chorus)
        for start, length, note, vel in t.notes:
            copy.add(start, length, note, vel)
            copy.add(start + bars * BAR, length, note, vel)
        twice.append(copy)
    return twice, (2 * bars + 1) * BAR


EIGHTS = [(i / 2, 0.5) for i in range(8)]


def menu(bars):
    """Menu theme: a sunny, easy-going marimba tune in C major over soft electric piano."""
    rng = random.Random(11)
    prog = ["C", "Am7", "F", "G", "C", "Em", "F", "Gsus4"]
    lead, keys, bs, dr = Track(0, 12, 108, 52, 50), Track(1, 4, 78, 80, 60, 30), Track(2, 33, 100), Track(9, 0, 80, 64, 30)
    pad = Track(3, 48, 56, 64, 90)
    melody(lead, prog, bars, rng, 5, [[(0, 1), (1, 0.5), (1.5, 0.5), (2, 1.5)],
                                      [(0, 0.5), (0.5, 0.5), (1, 1), (2.5, 0.5), (3, 1)],
                                      [(0, 1.5), (1.5, 0.5), (2, 1), (3, 1)],
                                      [(0, 2), (2.5, 1.5)]])
    comp(keys, prog, bars, [(0, 1.5, None), (1.5, 1, None), (2.5, 1.5, None)], 4, 58)
    comp(pad, prog, bars, [(0, 4, None)], 3, 50)
    bass(bs, prog, bars, [(0, 1.5, 0), (1.5, 0.5, 5), (2, 1, 8), (3, 1, 5)])
    drums(dr, bars, [(0, 36, 90), (1, 42, 50), (1.5, 42, 40), (2, 38, 70), (2, 36, 60),
                     (3, 42, 50), (3.5, 42, 40), (0.5, 70, 35), (2.5, 70, 35)])
    return [lead, keys, pad, bs, dr]


def beach(bars):
    """Beach: bright and sunny, steel drums and nylon guitar in D major, a calypso beat."""
    rng = random.Random(23)
    prog = ["D", "G", "A7", "D", "Bm", "G", "Em7", "A7"]
    lead, gtr, bs, dr = Track(0, 114, 110, 48, 45), Track(1, 24, 84, 84, 40), Track(2, 32, 104), Track(9, 0, 86, 64, 25)
    melody(lead, prog, bars, rng, 5, [[(0, 0.5), (0.5, 0.5), (1.5, 0.5), (2, 1), (3, 0.5), (3.5, 0.5)],
                                      [(0, 1), (1, 0.5), (1.5, 1), (3, 1)],
                                      [(0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 2)],
                                      [(0, 1.5), (1.5, 0.5), (2, 0.5), (2.5, 1.5)]], rest=0.1)
    comp(gtr, prog, bars, [(0.5, 0.5, None), (1.5, 0.5, None), (2.5, 0.5, None), (3, 0.5, None), (3.5, 0.5, None)], 4, 64)
    bass(bs, prog, bars, [(0, 1.5, 0), (1.5, 0.5, 5), (2, 1, 8), (3, 0.5, 5), (3.5, 0.5, 3)])
    drums(dr, bars, [(0, 36, 96), (1.5, 36, 70), (2, 36, 90), (1, 39, 70), (3, 39, 70),
                     *[(i / 2, 70, 40 + 15 * (i % 2)) for i in range(8)], (2.5, 62, 60), (3.5, 63, 60)])
    return [lead, gtr, bs, dr]


def log(bars):
    """Log: woody and bouncy, xylophone and pizzicato over a tuba in G major, wood blocks."""
    rng = random.Random(37)
    prog = ["G", "C", "D7", "G", "Em", "C", "A7", "D7"]
    lead, pizz, bs, dr = Track(0, 13, 110, 44, 35), Track(1, 45, 90, 84, 40), Track(2, 58, 96), Track(9, 0, 88, 64, 25)
    bsn = Track(3, 70, 70, 30, 40)
    melody(lead, prog, bars, rng, 5, [[(0, 0.5), (0.5, 0.5), (1, 0.5), (1.5, 0.5), (2, 1), (3, 0.5)],
                                      [(0, 0.5), (1, 0.5), (1.5, 0.5), (2, 0.5), (3, 1)],
                                      [(0, 0.5), (0.5, 0.5), (1, 1), (2, 0.5), (2.5, 0.5), (3, 0.5), (3.5, 0.5)],
                                      [(0, 1), (1, 1), (2, 2)]], rest=0.05)
    comp(pizz, prog, bars, [(1, 0.5, None), (3, 0.5, None)], 4, 76)
    comp(bsn, prog, bars, [(0, 2, 1), (2, 2, 2)], 3, 60)
    bass(bs, prog, bars, [(0, 1, 0), (2, 1, 5)], 2, 104)
    drums(dr, bars, [(0, 36, 84), (2, 36, 80), (1, 76, 80), (3, 76, 80), (1.5, 77, 60),
                     (3.5, 77, 60), (0.5, 75, 55), (2.5, 75, 55)])
    return [lead, pizz, bsn, bs, dr]


def cave(bars):
    """Cave: dark and echoing, A minor, a slow celesta arpeggio in deep reverb over a warm pad,
    fretless bass and distant timpani; dripping high notes."""
    rng = random.Random(41)
    prog = ["Am", "F", "Dm", "E7", "Am", "C", "Dm", "E"]
    arp, pad, bs, tim = Track(0, 8, 96, 40, 120, 40), Track(1, 89, 80, 64, 120, 60), Track(2, 35, 100, 64, 70), Track(3, 47, 80, 64, 110)
    drip = Track(4, 11, 70, 96, 127)
    dr = Track(9, 0, 70, 64, 100)
    comp(arp, prog, bars, [(i / 2, 0.5, (0, 1, 2, 4, 2, 1, 0, 2)[i]) for i in range(8)], 4, 70)
    comp(pad, prog, bars, [(0, 4, None)], 3, 64)
    bass(bs, prog, bars, [(0, 2.5, 0), (2.5, 0.5, 5), (3, 1, 8)], 1, 96)
    for bar in range(bars):
        root = chord(prog[bar % len(prog)], 1)[0]
        tim.add(bar * BAR, TICKS, root + 12, 90 if bar % 2 == 0 else 70)
        if rng.random() < 0.6:
            note = rng.choice(chord(prog[bar % len(prog)], 6))
            drip.add(bar * BAR + rng.choice([1.5, 2.5, 3.5]) * TICKS, TICKS / 2, note, 60)
    drums(dr, bars, [(0, 35, 80), (2.5, 35, 60), (1, 44, 35), (3, 44, 35), (2, 40, 40)], fill_every=0)
    return [arp, pad, bs, tim, drip, dr]


def sting(kind):
    """Short stings: a brass fanfare for a win, a sliding trombone for a loss, bells and brass
    for an award. One bar of tail is left for the reverb."""
    if kind == "win":
        brass, timp = Track(0, 61, 110, 64, 60), Track(1, 47, 90, 64, 60)
        for start, length, notes in [(0, 0.33, [67]), (0.33, 0.33, [67]), (0.66, 0.33, [67]),
                                     (1, 1, [72, 64]), (2, 0.5, [70, 65]), (2.5, 0.5, [72, 67]),
                                     (3, 3, [76, 72, 67, 60])]:
            for n in notes:
                brass.add(start * TICKS, length * TICKS, n, 108)
        for t in (3, 3.25, 3.5, 3.75):
            timp.add(t * TICKS, TICKS / 4, 48, 80)
        timp.add(4 * TICKS, TICKS, 43, 110)
        return [brass, timp], 9 * TICKS, 132
    if kind == "loss":
        bone, tuba = Track(0, 57, 110, 64, 60), Track(1, 58, 90, 64, 50)
        for i, n in enumerate([62, 61, 60]):
            bone.add(i * TICKS, TICKS * 0.9, n, 100)
            tuba.add(i * TICKS, TICKS * 0.9, n - 24, 80)
        bone.add(3 * TICKS, 2.5 * TICKS, 59, 96)
        tuba.add(3 * TICKS, 2.5 * TICKS, 35, 80)
        return [bone, tuba], 8 * TICKS, 96
    bells, brass, cym = Track(0, 14, 100, 48, 90), Track(1, 61, 104, 80, 70), Track(9, 0, 90, 64, 60)
    for i, n in enumerate([72, 76, 79, 84, 88, 91]):
        bells.add(i * TICKS / 4, 2 * TICKS, n, 90)
    for start, notes in [(1.5, [67, 72, 76]), (2.5, [69, 74, 77]), (3.5, [72, 76, 79, 84])]:
        for n in notes:
            brass.add(start * TICKS, (2.5 if start > 3 else 0.9) * TICKS, n, 104)
    for i in range(8):
        cym.add(i * TICKS / 8, TICKS / 8, 38, 50 + 6 * i)
    cym.add(1.5 * TICKS, TICKS, 49, 110)
    return [bells, brass, cym], 9 * TICKS, 120


SONGS = {
    "menu": (112, 28, menu),
    "beach": (128, 32, beach),
    "log": (140, 36, log),
    "cave": (90, 24, cave),
}


def main(out_dir):
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    for name, (bpm, bars, build) in SONGS.items():
        tracks, end = loop_song(name, bpm, bars, build)
        write_midi(out / f"{name}.mid", bpm, tracks, end)
        # render.sh reads the loop's length in seconds from here.
        (out / f"{name}.loop").write_text(f"{bars * 240.0 / bpm:.6f}\n")
    for kind in ("win", "loss", "award"):
        tracks, end, bpm = sting(kind)
        write_midi(out / f"sting-{kind}.mid", bpm, tracks, end)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "music")
