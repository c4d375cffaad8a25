#!/usr/bin/env python3
"""Prints the colour of PNG pixels: png-pixels.py FILE X,Y [X,Y ...]

One line "R G B" per point, in the order given. Reads 8-bit RGB and RGBA
images without interlacing (what headless Chromium writes); only the
standard library is used. Exit status 2 for a file it cannot read.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise ValueError('not a PNG file')
    pos, idat, header = 8, [], None
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat.append(body)
        elif kind == b'IEND':
            break
        pos += 12 + length
    if header is None:
        raise ValueError('no image header')
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        raise ValueError('only 8-bit RGB or RGBA without interlacing')
    raw = zlib.decompress(b''.join(idat))
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 0xff
            elif kind == 2:
                line[i] = (line[i] + b) & 0xff
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 0xff
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 0xff
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        width, height, channels, rows = read_png(argv[1])
    except (OSError, ValueError, zlib.error, struct.error) as e:
        print('png-pixels: %s: %s' % (argv[1], e), file=sys.stderr)
        return 2
    for point in argv[2:]:
        try:
            x, y = (int(v) for v in point.split(','))
        except ValueError:
            print('png-pixels: bad point %r' % point, file=sys.stderr)
            return 2
        if not (0 <= x < width and 0 <= y < height):
            print('png-pixels: point %d,%d outside the %dx%d image' % (x, y, width, height), file=sys.stderr)
            return 2
        i = x * channels
        print('%d %d %d' % tuple(rows[y][i:i + 3]))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
