#!/usr/bin/python3
"""Writes the tile-map fixtures of the TMX loader tests: one 9 x 4 level in every data encoding
(the same tiles, flipped ones included) and the broken maps the loader must refuse clearly.
Run it from anywhere: /usr/bin/python3 tests/data/tmx/make_fixtures.py"""

import base64
import gzip
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

H, V, D, R = 0x80000000, 0x40000000, 0x20000000, 0x10000000

# Raw global ids with their flag bits, top row first (what TmxMapTest expects).
LEVEL = [
    [1, 2, 3, 4, 5, 6, 7, 0, 40],
    [0, 8 | H, 9 | V, 10 | D, 11 | R, 12 | H | V | D, 0, 0, 0],
    [0, 0, 0, 0, 0, 0, 0, 0, 0],
    [13, 0, 0, 0, 0, 0, 0, 0, 14 | H],
]
# A layer before "Layer", so that finding by name is not finding the first one.
BACKGROUND = [[0] * 9 for _ in range(4)]
BACKGROUND[0][0] = 41

TILESET = """ <tileset firstgid="1" name="bubbles" tilewidth="47" tileheight="47" tilecount="40" columns="8">
  <image source="bubbles.png" width="376" height="235"/>
 </tileset>
"""


def flat(rows):
    return [v for row in rows for v in row]


def packed(rows):
    return struct.pack("<%dI" % len(flat(rows)), *flat(rows))


def csv(rows):
    return "\n" + ",\n".join(",".join(str(v) for v in row) for row in rows) + "\n"


def data_element(rows, encoding, compression=None, body=None):
    if encoding == "xml":
        tiles = "".join('   <tile gid="%d"/>\n' % v if v else "   <tile/>\n" for v in flat(rows))
        return "  <data>\n%s  </data>\n" % tiles
    attrs = ' encoding="%s"' % encoding
    if compression:
        attrs += ' compression="%s"' % compression
    if body is None:
        if encoding == "csv":
            body = csv(rows)
        else:
            raw = packed(rows)
            if compression == "zlib":
                raw = zlib.compress(raw, 9)
            elif compression == "gzip":
                raw = gzip.compress(raw, 9, mtime=0)
            body = "\n   " + base64.b64encode(raw).decode() + "\n  "
    return "  <data%s>%s</data>\n" % (attrs, body)


def layer(name, rows, encoding, compression=None, body=None):
    layer_id = 1 if name == "Background" else 2
    return ' <layer id="%d" name="%s" width="%d" height="%d">\n%s </layer>\n' % (
        layer_id, name, len(rows[0]), len(rows), data_element(rows, encoding, compression, body))


def tmx(body, tilesets=TILESET, extra=""):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<map version="1.10" orientation="orthogonal" renderorder="right-down" width="9" height="4"'
            ' tilewidth="47" tileheight="47" infinite="0"%s>\n%s%s</map>\n' % (extra, tilesets, body))


def level(encoding, compression=None):
    return tmx(layer("Background", BACKGROUND, "csv") + layer("Layer", LEVEL, encoding, compression))


def write(name, text):
    with open(os.path.join(HERE, name), "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    # The same level in each encoding.
    write("level_csv.tmx", level("csv"))
    write("level_base64.tmx", level("base64"))
    write("level_zlib.tmx", level("base64", "zlib"))
    write("level_gzip.tmx", level("base64", "gzip"))
    write("level_xml.tmx", level("xml"))

    # Tile sets: an external .tsx and a second embedded set, layers inside a group, properties.
    write("tiles.tsx",
          '<?xml version="1.0" encoding="UTF-8"?>\n'
          '<tileset version="1.10" name="bubbles" tilewidth="47" tileheight="47" spacing="1" margin="2"'
          ' tilecount="40" columns="8">\n <image source="art/bubbles.png" width="400" height="250"/>\n</tileset>\n')
    write("tilesets.tmx", tmx(
        ' <group name="board">\n' + layer("Layer", LEVEL, "csv") + ' </group>\n',
        tilesets=' <tileset firstgid="1" source="tiles.tsx"/>\n'
                 ' <tileset firstgid="41" name="marks" tilewidth="16" tileheight="16"/>\n',
        extra="").replace('infinite="0">\n',
                          'infinite="0">\n <properties>\n  <property name="speed" type="float" value="1.5"/>\n'
                          '  <property name="title" value="First"/>\n </properties>\n'))

    # Maps the loader must refuse, each with one fault.
    write("no_layer.tmx", tmx(layer("Background", BACKGROUND, "csv")))
    short = flat(LEVEL)[:-1]
    write("truncated_csv.tmx", level("csv").replace(csv(LEVEL), "\n" + ",".join(map(str, short)) + "\n"))
    write("overlong_csv.tmx", level("csv").replace(csv(LEVEL), csv(LEVEL + [[0]])))
    write("overlong_zlib.tmx", tmx(layer("Layer", LEVEL, "base64", "zlib",
                                         body=base64.b64encode(zlib.compress(packed(LEVEL + [[0]]), 9)).decode())))
    # A layer said to be a billion rows tall, with the data of four: refused before any room is made for it.
    write("huge_layer.tmx", tmx(layer("Layer", LEVEL, "csv").replace('height="4"', 'height="1000000000"')))
    cut = base64.b64encode(packed(LEVEL)[:-4]).decode()
    write("truncated_base64.tmx", tmx(layer("Layer", LEVEL, "base64", body=cut)))
    cut_zlib = base64.b64encode(zlib.compress(packed(LEVEL), 9)[:-10]).decode()
    write("truncated_zlib.tmx", tmx(layer("Layer", LEVEL, "base64", "zlib", body=cut_zlib)))
    bad = base64.b64encode(packed(LEVEL)).decode()
    write("bad_base64.tmx", tmx(layer("Layer", LEVEL, "base64", body=bad[:10] + "!" + bad[11:])))
    write("bad_zlib.tmx", tmx(layer("Layer", LEVEL, "base64", "zlib", body=base64.b64encode(packed(LEVEL)).decode())))
    write("bad_csv.tmx", level("csv").replace(",40,", ",4O,"))
    write("unknown_encoding.tmx", tmx(layer("Layer", LEVEL, "hex", body="00")))
    write("unknown_compression.tmx", tmx(layer("Layer", LEVEL, "base64", "zstd", body="AAAA")))
    write("no_map.tmx", '<?xml version="1.0"?>\n<tileset name="x" tilewidth="1" tileheight="1"/>\n')
    write("not_xml.tmx", "this is not a map\n")
    write("unclosed.tmx", level("csv").replace("</map>\n", ""))
    write("escaping_tileset.tmx", tmx(layer("Layer", LEVEL, "csv"),
                                      tilesets=' <tileset firstgid="1" source="../fnt/tiles.tsx"/>\n'))
    write("missing_tileset.tmx", tmx(layer("Layer", LEVEL, "csv"),
                                     tilesets=' <tileset firstgid="1" source="absent.tsx"/>\n'))


if __name__ == "__main__":
    main()
