#!/usr/bin/env python3
"""Checks the rune stone pictures: every style folder (style1, style2, ...
as many as DATA_DIR/styles holds, with no gap) holds rune00.gif ..
rune40.gif, each a GIF89a of 120 x 160 pixels with one frame, a global
colour table of 16 to 128 colours and one transparent colour that is used
round the stone (its corners) and not in its middle.

    tools/runeart/verify_gifs.py [DATA_DIR]

Exit status 0 when all pictures pass; the faults found are printed.
"""
import os
import struct
import sys

STATES = 41
WIDTH, HEIGHT = 120, 160


def sub_blocks(data, pos):
    """Concatenated data sub-blocks starting at pos; returns (bytes, next pos)."""
    out = bytearray()
    while True:
        if pos >= len(data):
            raise ValueError("data ends inside a block")
        n = data[pos]
        pos += 1
        if n == 0:
            return bytes(out), pos
        out += data[pos:pos + n]
        pos += n


def lzw_decode(min_size, data, count):
    clear = 1 << min_size
    end = clear + 1
    size = min_size + 1
    table = [bytes([i]) for i in range(clear)] + [b"", b""]
    out = bytearray()
    prev = None
    # Codes are packed from the least significant bit up; bytes are fed into
    # a small accumulator as the codes need them.
    acc = 0
    held = 0
    pos = 0
    while True:
        while held < size and pos < len(data):
            acc |= data[pos] << held
            held += 8
            pos += 1
        if held < size:
            break
        code = acc & ((1 << size) - 1)
        acc >>= size
        held -= size
        if code == clear:
            table = table[:clear + 2]
            size = min_size + 1
            prev = None
            continue
        if code == end:
            break
        if prev is None:
            entry = table[code]
        elif code < len(table):
            entry = table[code]
            table.append(prev + entry[:1])
        elif code == len(table):
            entry = prev + prev[:1]
            table.append(entry)
        else:
            raise ValueError("bad LZW code")
        out += entry
        prev = entry
        if len(table) == (1 << size) and size < 12:
            size += 1
        if len(out) >= count:
            break
    return bytes(out[:count])


def check_gif(path):
    """Returns a list of faults (empty when the picture is right)."""
    faults = []
    with open(path, "rb") as f:
        data = f.read()
    if data[:6] != b"GIF89a":
        return ["signature is %r, not GIF89a" % data[:6]]
    w, h, packed, _bg, _aspect = struct.unpack("<HHBBB", data[6:13])
    if (w, h) != (WIDTH, HEIGHT):
        faults.append("screen is %dx%d" % (w, h))
    if not packed & 0x80:
        return faults + ["no global colour table"]
    colours = 2 << (packed & 7)
    if not 16 <= colours <= 128:
        faults.append("global colour table has %d colours" % colours)
    pos = 13 + 3 * colours
    frames = 0
    gce = []
    pixels = None
    while pos < len(data):
        tag = data[pos]
        pos += 1
        if tag == 0x3B:
            break
        if tag == 0x21:
            label = data[pos]
            block, pos = sub_blocks(data, pos + 1)
            if label == 0xF9:
                if len(block) != 4:
                    faults.append("graphics control block of %d bytes" % len(block))
                else:
                    gce.append((block[0] & 1, block[3]))
        elif tag == 0x2C:
            frames += 1
            left, top, iw, ih, ipacked = struct.unpack("<HHHHB", data[pos:pos + 9])
            pos += 9
            if ipacked & 0x80:
                faults.append("frame has a local colour table")
                pos += 3 * (2 << (ipacked & 7))
            if ipacked & 0x40:
                faults.append("frame is interlaced")
            if (left, top, iw, ih) != (0, 0, WIDTH, HEIGHT):
                faults.append("frame is %dx%d at %d,%d" % (iw, ih, left, top))
            min_size = data[pos]
            raw, pos = sub_blocks(data, pos + 1)
            if frames == 1:
                pixels = lzw_decode(min_size, raw, iw * ih)
                if len(pixels) != iw * ih:
                    faults.append("frame holds %d of %d pixels" % (len(pixels), iw * ih))
        else:
            faults.append("unknown block 0x%02x" % tag)
            break
    else:
        faults.append("no trailer")
    if frames != 1:
        faults.append("%d frames" % frames)
    transparent = [index for flag, index in gce if flag]
    if len(transparent) != 1:
        faults.append("%d transparent colours" % len(transparent))
    elif pixels and len(pixels) == WIDTH * HEIGHT:
        t = transparent[0]
        if t >= colours:
            faults.append("transparent index %d outside the table" % t)
        corners = [pixels[0], pixels[WIDTH - 1], pixels[(HEIGHT - 1) * WIDTH], pixels[-1]]
        if any(c != t for c in corners):
            faults.append("a corner is not transparent")
        middle = pixels[(HEIGHT // 2) * WIDTH + WIDTH // 2]
        if middle == t:
            faults.append("the middle of the stone is transparent")
        used = set(pixels)
        if max(used) >= colours:
            faults.append("pixel index outside the colour table")
        if len(used) < 16:
            faults.append("only %d colours used" % len(used))
    return faults


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    data_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "data")
    bad = 0
    checked = 0
    styles_dir = os.path.join(data_dir, "styles")
    folders = sorted(os.listdir(styles_dir)) if os.path.isdir(styles_dir) else []
    styles = 0
    while "style%d" % (styles + 1) in folders:
        styles += 1
    for name in folders:
        if name not in ["style%d" % k for k in range(1, styles + 1)]:
            print("%s: not a style folder of the row style1 .. style%d" % (os.path.join(styles_dir, name), styles))
            bad += 1
    if styles == 0:
        print("%s: no style folders" % styles_dir)
        bad += 1
    for style in range(1, styles + 1):
        for state in range(STATES):
            path = os.path.join(data_dir, "styles", "style%d" % style, "rune%02d.gif" % state)
            if not os.path.isfile(path):
                print("%s: missing" % path)
                bad += 1
                continue
            checked += 1
            try:
                faults = check_gif(path)
            except (ValueError, IndexError, struct.error) as e:
                faults = ["cannot be read: %s" % e]
            for fault in faults:
                print("%s: %s" % (path, fault))
                bad += 1
    print("%d pictures checked, %d faults" % (checked, bad))
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
