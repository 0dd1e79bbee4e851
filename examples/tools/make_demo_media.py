#!/usr/bin/env python3
"""Rebuilds the pictures and the sound of the demo site (examples/site).

The files are checked in; this recipe records how they were made, so they can
be made again byte for byte. Needs Debian's python3-pil.
Usage: python3 examples/tools/make_demo_media.py examples/site
"""
import math
import struct
import sys
import wave

from PIL import Image, ImageDraw


def logo(path):
    # 160 x 60, a few flat colours: a GIF with a small palette.
    im = Image.new("P", (160, 60), 0)
    im.putpalette([192, 192, 192, 0, 0, 128, 255, 255, 255, 200, 40, 40] + [0] * (252 * 3))
    d = ImageDraw.Draw(im)
    d.rectangle([4, 4, 155, 55], fill=1)
    d.ellipse([12, 12, 48, 48], fill=3)
    d.text((60, 22), "PELLIX", fill=2)
    im.save(path, optimize=False)


def sunset(path):
    # 120 x 80 true-colour gradient: a 24-bit BMP.
    im = Image.new("RGB", (120, 80))
    px = im.load()
    for y in range(80):
        for x in range(120):
            px[x, y] = (255 - y * 2, 120 + x // 2, 60 + y * 2)
    d = ImageDraw.Draw(im)
    d.ellipse([40, 30, 80, 70], fill=(255, 220, 0))
    im.save(path)


def shapes(path):
    # 240 x 100, three regions for the image map: a rectangle, a circle, a triangle.
    im = Image.new("P", (240, 100), 0)
    im.putpalette([255, 255, 255, 40, 120, 40, 40, 40, 160, 180, 30, 30] + [0] * (252 * 3))
    d = ImageDraw.Draw(im)
    d.rectangle([10, 20, 70, 80], fill=1)
    d.ellipse([90, 20, 150, 80], fill=2)
    d.polygon([(170, 80), (200, 20), (230, 80)], fill=3)
    im.save(path, interlace=True)


def chime(path):
    # A short two-note chime, 8-bit mono at 11025 Hz.
    rate = 11025
    frames = bytearray()
    for freq, length in ((880.0, 0.15), (1320.0, 0.25)):
        n = int(rate * length)
        for i in range(n):
            fade = 1.0 - i / n
            frames.append(int(128 + 100 * fade * math.sin(2 * math.pi * freq * i / rate)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


def main():
    site = sys.argv[1]
    logo(site + "/pictures/logo.gif")
    sunset(site + "/pictures/sunset.bmp")
    shapes(site + "/pictures/shapes.gif")
    chime(site + "/sounds/chime.wav")


if __name__ == "__main__":
    main()
