#!/usr/bin/env python3
"""Cuts a loop out of a render of its body played twice, so that its end runs into its start.

The second pass (samples L .. 2L) is kept: it begins with the first pass's reverb and releases,
just as a third pass would. Its last few milliseconds are blended into the last milliseconds of
the first pass, which run straight on into the second pass's start: after the blend the end of
the file continues into its own first sample without a step, even where the synthesiser's
chorus and vibrato have drifted between the passes.

Usage: seam.py IN.f32 OUT.f32 CHANNELS LOOP_FRAMES [BLEND_FRAMES]   (raw 32-bit float, native order)
"""
import array
import sys


def main():
    src, dst, channels, loop = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
    blend = int(sys.argv[5]) if len(sys.argv) > 5 else 1323
    x = array.array("f")
    with open(src, "rb") as f:
        x.frombytes(f.read())
    if len(x) < 2 * loop * channels:
        sys.exit(f"seam.py: {src} holds fewer than two passes of {loop} frames")
    out = x[loop * channels:2 * loop * channels]
    for i in range(blend):
        w = (i + 1) / blend
        at = (loop - blend + i) * channels
        for c in range(channels):
            out[at + c] = (1.0 - w) * out[at + c] + w * x[at + c]
    with open(dst, "wb") as f:
        out.tofile(f)


main()
