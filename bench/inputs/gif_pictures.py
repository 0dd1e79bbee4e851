#!/usr/bin/python3
"""The six GIF pictures the GIF benchmarks decode, made from fixed seeds.

  photo256_2000x1500.gif      256 colours, photo-like, Floyd-Steinberg dithered
  photo256_2000x1500_il.gif   the same pixels, interlaced
  dither16_2000x1500.gif      the same photo dithered to 16 colours
  flat16_2000x1500.gif        16 colours, flat boxes, wires and text runs, no dither
  lineart2_4000x3000.gif      2 colours, a line drawing (LZW minimum code size 2)
  anim256_1000x750x12.gif     12 full frames of 256 colours (the benchmarks decode the first)

The pictures are drawn with Pillow (python3-pil) and written by the GIF
writer below, which gives each file the smallest colour table and LZW code
size: Pillow's own writer always starts at code size 8, which no 2- or
16-colour file in the wild does. The same Pillow version makes the same
bytes on every run.

Usage: bench/inputs/gif_pictures.py OUTDIR
"""
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFilter, ImageOps

LETTERS = "abcdefghijklmnopqrstuvwxyz"


# ------------------------------------------------------------- pictures ---

def noise_field(rng, size, cell):
    """Random grey levels on a grid of cell-sized squares, smoothed up to size."""
    w, h = size
    grid = (max(2, w // cell), max(2, h // cell))
    coarse = Image.frombytes("L", grid, rng.randbytes(grid[0] * grid[1]))
    return coarse.resize(size, Image.BICUBIC)


def photo_channel(rng, size):
    """One colour channel: large soft shapes with finer detail laid over them."""
    channel = noise_field(rng, size, 500)
    for cell, weight in ((160, 0.45), (50, 0.30), (12, 0.18)):
        channel = Image.blend(channel, noise_field(rng, size, cell), weight)
    return ImageOps.autocontrast(channel, cutoff=1)


def draw_shapes(rng, picture):
    """Forty translucent ellipses and pentagons, like objects in a scene."""
    w, h = picture.size
    pen = ImageDraw.Draw(picture, "RGBA")
    for _ in range(40):
        cx = rng.randrange(w)
        cy = rng.randrange(h)
        rx = rng.randrange(w // 40, w // 6)
        ry = rng.randrange(h // 40, h // 6)
        colour = tuple(rng.randrange(256) for _ in range(3)) + (rng.randrange(90, 200),)
        if rng.random() < 0.5:
            pen.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=colour)
        else:
            corners = []
            for _ in range(5):
                x = cx + rng.randrange(-rx, rx + 1)
                y = cy + rng.randrange(-ry, ry + 1)
                corners.append((x, y))
            pen.polygon(corners, fill=colour)


def photo(w, h, seed):
    """An RGB picture with the gradients, edges and grain of a photograph."""
    rng = random.Random(seed)
    size = (w, h)
    picture = Image.merge("RGB", [photo_channel(rng, size) for _ in range(3)])
    draw_shapes(rng, picture)
    picture = picture.filter(ImageFilter.GaussianBlur(1.6))
    grain = Image.merge("RGB", [Image.frombytes("L", size, rng.randbytes(w * h)) for _ in range(3)])
    return Image.blend(picture, grain, 0.06)


def to_palette(picture, colours):
    """picture in colours entries (median cut), Floyd-Steinberg dithered.

    Pillow dithers only against a palette of 256 entries, so the table of
    colours entries is repeated to fill one and the indexes are folded back
    into 0..colours-1 afterwards."""
    table = picture.quantize(colours, method=Image.Quantize.MEDIANCUT).getpalette()[:3 * colours]
    filled = Image.new("P", (1, 1))
    filled.putpalette((table * (256 // colours + 1))[:768])
    dithered = picture.quantize(palette=filled, dither=Image.Dither.FLOYDSTEINBERG)
    fold = bytes(i % colours for i in range(256))
    folded = Image.frombytes("P", dithered.size, dithered.tobytes().translate(fold))
    folded.putpalette(table)
    return folded


def random_word(rng):
    length = rng.randrange(2, 9)
    return "".join(rng.choice(LETTERS) for _ in range(length))


def flat_diagram(w, h, seed):
    """16 flat colours: boxes, wires of a few widths and rows of word-like text."""
    rng = random.Random(seed)
    colours = [(rng.randrange(256), rng.randrange(256), rng.randrange(256)) for _ in range(16)]
    picture = Image.new("P", (w, h), 0)
    picture.putpalette([level for colour in colours for level in colour])
    pen = ImageDraw.Draw(picture)
    for _ in range(300):
        x = rng.randrange(w)
        y = rng.randrange(h)
        box = (x, y, x + rng.randrange(20, 400), y + rng.randrange(10, 250))
        fill = rng.randrange(16)
        pen.rectangle(box, fill=fill, outline=rng.randrange(16))
    for _ in range(600):
        ends = tuple(rng.randrange(limit) for limit in (w, h, w, h))
        colour = rng.randrange(16)
        pen.line(ends, fill=colour, width=rng.choice((1, 1, 2, 3)))
    for y in range(0, h, 14):
        x = rng.randrange(0, 200)
        while x < w - 50 and rng.random() < 0.97:
            word = random_word(rng)
            pen.text((x, y), word, fill=rng.randrange(16))
            x += 7 * len(word) + 6
            if rng.random() < 0.05:
                break
    return picture


def line_drawing(w, h, seed):
    """Black on white in two colours: a grid, lines, circles and labels."""
    rng = random.Random(seed)
    drawing = Image.new("1", (w, h), 1)
    pen = ImageDraw.Draw(drawing)
    for x in range(0, w, 100):
        pen.line((x, 0, x, h), fill=0)
    for y in range(0, h, 100):
        pen.line((0, y, w, y), fill=0)
    for _ in range(600):
        ends = tuple(rng.randrange(limit) for limit in (w, h, w, h))
        pen.line(ends, fill=0, width=rng.choice((1, 1, 1, 2, 4)))
    for _ in range(200):
        x = rng.randrange(w)
        y = rng.randrange(h)
        r = rng.randrange(5, 300)
        pen.ellipse((x - r, y - r, x + r, y + r), outline=0, width=rng.choice((1, 2)))
    for y in range(20, h, 60):
        pen.text((rng.randrange(0, 300), y), "LINE ART %d  0123456789 ABCDEFGH" % y, fill=0)
    # Index 0 white, 1 black.
    indexed = drawing.convert("L").point(lambda level: 0 if level else 1).convert("P")
    indexed.putpalette([255, 255, 255, 0, 0, 0])
    return indexed


def moving_ball(w, h, seed, count):
    """count frames of one photo with a ball moving across it, on one palette."""
    still = photo(w, h, seed)
    palette = to_palette(still, 256)
    frames = []
    for i in range(count):
        frame = still.copy()
        x = 40 + i * 70
        ImageDraw.Draw(frame).ellipse((x, 300, x + 180, 480), fill=(250, 40 + 15 * i, 30))
        frames.append(frame.quantize(palette=palette, dither=Image.Dither.FLOYDSTEINBERG))
    return frames


# ----------------------------------------------------------- GIF writer ---

class CodeWriter:
    """LZW codes packed least significant bit first, as GIF stores them."""

    def __init__(self):
        self.data = bytearray()
        self.bits = 0
        self.count = 0

    def put(self, code, width):
        self.bits |= code << self.count
        self.count += width
        while self.count >= 8:
            self.data.append(self.bits & 0xFF)
            self.bits >>= 8
            self.count -= 8

    def finish(self):
        if self.count:
            self.data.append(self.bits & 0xFF)
        return bytes(self.data)


def lzw(indexes, min_code_size):
    """The LZW stream of indexes. Codes widen when the next code needs another
    bit; when the table holds 4095 codes a clear code starts it again (the
    encoder policy of the common GIF libraries)."""
    clear = 1 << min_code_size
    end = clear + 1
    writer = CodeWriter()
    width = min_code_size + 1
    next_code = clear + 2
    codes = {}
    writer.put(clear, width)
    pixels = iter(indexes)
    run = next(pixels)
    for index in pixels:
        key = (run << 8) | index
        known = codes.get(key)
        if known is not None:
            run = known
            continue
        writer.put(run, width)
        if next_code < 4095:
            codes[key] = next_code
            next_code += 1
            if next_code - 1 >= (1 << width) and width < 12:
                width += 1
        else:
            writer.put(clear, width)
            codes.clear()
            width = min_code_size + 1
            next_code = clear + 2
        run = index
    writer.put(run, width)
    writer.put(end, width)
    return writer.finish()


def interlaced(rows, w, h):
    """The rows in GIF's four-pass interlaced order."""
    order = [y for start, step in ((0, 8), (4, 8), (2, 4), (1, 2)) for y in range(start, h, step)]
    return b"".join(rows[y * w:(y + 1) * w] for y in order)


def blocks(data):
    """data as GIF data sub-blocks of up to 255 bytes, with the terminator."""
    out = bytearray()
    for at in range(0, len(data), 255):
        chunk = data[at:at + 255]
        out.append(len(chunk))
        out += chunk
    out.append(0)
    return bytes(out)


def u16(value):
    return value.to_bytes(2, "little")


def gif_bytes(frames, colours, interlace=False, delay=8):
    """A GIF89a of frames ('P' pictures on the first one's palette) with a
    global table of colours entries rounded up to a power of two. More than
    one frame: a looping animation, each frame left in place for delay
    hundredths of a second."""
    bits = max(1, (colours - 1).bit_length())
    min_code_size = max(2, bits)
    w, h = frames[0].size
    table = (frames[0].getpalette() or [])[:3 * colours]
    table += [0] * (3 * (1 << bits) - len(table))
    out = bytearray(b"GIF89a" + u16(w) + u16(h))
    out += bytes([0x80 | ((bits - 1) << 4) | (bits - 1), 0, 0]) + bytes(table)
    animated = len(frames) > 1
    if animated:
        out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01" + u16(0) + b"\x00"
    for frame in frames:
        if animated:
            out += b"\x21\xf9\x04" + bytes([1 << 2]) + u16(delay) + b"\x00\x00"
        out += b"\x2c" + u16(0) + u16(0) + u16(w) + u16(h) + bytes([0x40 if interlace else 0])
        indexes = frame.tobytes()
        if interlace:
            indexes = interlaced(indexes, w, h)
        out.append(min_code_size)
        out += blocks(lzw(indexes, min_code_size))
    out += b"\x3b"
    return bytes(out)


def write(outdir, name, data):
    with open(os.path.join(outdir, name), "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 2 or sys.argv[1] in ("-h", "--help"):
        print(__doc__.strip())
        return 0 if len(sys.argv) == 2 else 2
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    still = photo(2000, 1500, 1)
    photo256 = to_palette(still, 256)
    write(outdir, "photo256_2000x1500.gif", gif_bytes([photo256], 256))
    write(outdir, "photo256_2000x1500_il.gif", gif_bytes([photo256], 256, interlace=True))
    write(outdir, "dither16_2000x1500.gif", gif_bytes([to_palette(still, 16)], 16))
    write(outdir, "flat16_2000x1500.gif", gif_bytes([flat_diagram(2000, 1500, 2)], 16))
    write(outdir, "lineart2_4000x3000.gif", gif_bytes([line_drawing(4000, 3000, 3)], 2))
    write(outdir, "anim256_1000x750x12.gif", gif_bytes(moving_ball(1000, 750, 4, 12), 256))
    return 0


if __name__ == "__main__":
    sys.exit(main())
