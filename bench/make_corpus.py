#!/usr/bin/env python3
"""Writes the benchmark's corpus: an engineering machine of the host runtime,
shaped like a real installation plus its project, the same bytes on every run.

  OUT/Corvane/            the program root: binaries, drivers, help, symbol
                          library (the largest directory), images, configuration
  OUT/Plant1/             the project root: units with their screens, tags and
                          scripts, users, recipes, reports, backups, history
  OUT/Engineering/CVPacket.prj
                          the list file naming every file of the program root
  OUT/floor/manifest.txt  directories and files (size, times, attributes) and
  OUT/floor/blob.bin      their bytes one after the other, for the floor program
  OUT/corpus.json         the figures of the corpus (files, bytes, directories)
  OUT/.stamp              generator version and scale, written last

At scale 1: about 9,750 files and 487 MB in about 610 directories; half the
bytes are in four history files. LUMVEX_BENCH_SCALE (or --scale) shrinks
counts and sizes for a quick try.

Usage: make_corpus.py OUT [--scale S] [--dry-run]
"""

import argparse
import array
import json
import math
import os
import random
import shutil
import struct
import sys

# Bump when the bytes change: the benchmark regenerates a corpus whose stamp
# differs.
GENERATOR_VERSION = 1
SEED = 0x4C564250

# Files per size class at scale 1, as measured on a real installation.
SIZE_CLASSES = [
    # (count, lowest size, highest size)
    (5022, 0, 511),
    (2655, 512, 4095),
    (1679, 4096, 65535),
    (339, 65536, 1048575),
    (50, 1048576, 16 * 1048576 - 1),
]
TOTAL_DIRECTORIES = 610
LARGEST_DIRECTORY = 1800
UNIT_SUBDIRECTORIES = ("Screens", "Tags", "Scripts", "Trends")

# What the files of each size class are, with weights.
KINDS = {
    0: [("tag", 55), ("ini", 28), ("user", 6), ("script", 5), ("flag", 2), ("help", 4)],
    1: [("symbol", 60), ("ini", 10), ("script", 10), ("pic", 8), ("help", 8), ("tag", 4)],
    2: [("symbol", 35), ("pic", 20), ("script", 10), ("help", 10), ("png", 8), ("pe", 8),
        ("report", 6), ("jpg", 3)],
    3: [("screen", 28), ("pe", 25), ("report", 12), ("jpg", 10), ("png", 8), ("zip", 7),
        ("gz", 5), ("pic", 5)],
    4: [("screen", 14), ("pe", 14), ("zip", 5), ("gz", 5), ("jpg", 5), ("report", 7)],
}

# Fragments of the names of the host's temporary and index files: the project
# scan leaves such files out, so no name of the corpus may hold one.
EXCLUDED_FRAGMENTS = (".al2", ".111", ".act", ".idx", ".tmp", ".std", ".ev")

BASE_TIME = 1735689600  # 2025-01-01 00:00:00 UTC
WORDS = ("pump valve motor tank level flow pressure temp feed drain mixer dryer boiler "
         "fan conveyor heater cooler filter press line batch recipe alarm trend limit "
         "setpoint output input status fault reset start stop auto manual local remote "
         "north south east west inlet outlet main backup primary secondary").split()
CHINESE = ("画面", "报警", "趋势", "配方", "总貌", "工艺", "锅炉", "水泵", "阀门", "料仓")


class Corpus:
    """Lays out files and writes them with the floor's manifest and blob."""

    def __init__(self, out, scale, dry_run):
        self.out = out
        self.scale = scale
        self.dry_run = dry_run
        self.files = []  # (relative path parts, size, kind, seed)
        self.rng = random.Random(SEED)

    def scaled(self, count, least=1):
        return max(least, int(round(count * self.scale)))

    # -- layout --------------------------------------------------------

    def plan(self):
        rng = self.rng
        runtime = ["Corvane"]
        project = ["Plant1"]
        dirs = {}

        def add(key, *parts):
            dirs.setdefault(key, []).append(tuple(parts))

        # The program root's fixed folders.
        add("bin", "Corvane", "bin")
        add("driver", "Corvane", "driver")
        for lang in ("chs", "cht", "enu"):
            add("help", "Corvane", "help", lang)
        add("config", "Corvane", "config")
        add("config", "Corvane", "lang")
        add("images", "Corvane", "images")
        add("images", "Corvane", "fonts")
        add("symbols-main", "Corvane", "symbols")
        categories = self.scaled(30, 2)
        for i in range(categories):
            add("symbols", "Corvane", "symbols", "Library%02d" % i)
        for i in range(self.scaled(5)):
            add("templates", "Corvane", "templates", "Set%d" % i)
        # The project root's fixed folders.
        add("history", "Plant1", "History")
        add("daily", "Plant1", "History", "Daily")
        add("backup", "Plant1", "Backup")
        add("users", "Plant1", "Users")
        add("recipes", "Plant1", "Recipes")
        add("devices", "Plant1", "Devices")
        for month in range(1, self.scaled(12, 1) + 1):
            add("reports", "Plant1", "Reports", "2025-%02d" % month)
        fixed = sum(len(v) for v in dirs.values()) + 7  # roots and parents
        units = max(1, (self.scaled(TOTAL_DIRECTORIES, 12) - fixed) // (1 + len(UNIT_SUBDIRECTORIES)))
        for u in range(units):
            name = "Unit%03d" % (u + 1)
            add("unit", "Plant1", "Units", name)
            for sub in UNIT_SUBDIRECTORIES:
                add(sub.lower(), "Plant1", "Units", name, sub)
        self.dirs = dirs

        # Where each kind of file lives.
        homes = {
            "tag": ["tags"], "ini": ["config", "unit", "devices", "templates", "recipes", "trends"],
            "user": ["users"], "script": ["scripts"], "flag": ["unit", "devices"],
            "help": ["help"], "symbol": ["symbols"], "pic": ["screens", "templates"],
            "png": ["images", "screens"], "jpg": ["images", "screens"],
            "pe": ["bin", "driver"], "report": ["reports", "trends"],
            "screen": ["screens"], "zip": ["backup"], "gz": ["daily", "backup"],
        }

        planned = []
        for index, (count, low, high) in enumerate(SIZE_CLASSES):
            kinds = KINDS[index]
            names = [k for k, _ in kinds]
            weights = [w for _, w in kinds]
            for _ in range(self.scaled(count)):
                kind = rng.choices(names, weights)[0]
                size = self.pick_size(kind, index, low, high)
                planned.append((kind, size))

        # The symbol library's main folder holds the most files, as a real
        # one does; the rest of the symbols go to its category folders.
        largest = self.scaled(LARGEST_DIRECTORY)
        placed = []
        symbols_main = dirs["symbols-main"][0]
        counts = {}
        # Every folder gets a file before any gets a second one.
        unused = {key: list(reversed(value)) for key, value in dirs.items()}
        for kind, size in planned:
            if kind == "symbol" and counts.get(symbols_main, 0) < largest:
                where = symbols_main
            else:
                keys = homes[kind]
                key = keys[rng.randrange(len(keys))]
                if unused[key]:
                    where = unused[key].pop()
                else:
                    where = dirs[key][rng.randrange(len(dirs[key]))]
            counts[where] = counts.get(where, 0) + 1
            placed.append((where, kind, size))

        # The four history files: half the bytes.
        history = dirs["history"][0]
        big = [
            (history + ("Archive_2025H2.hdb",), int(100e6 * self.scale), "historian"),
            (history + ("Archive_2026H1.hdb",), int(64e6 * self.scale), "historian"),
            (dirs["trends"][0] + ("trend_2025.trd",), int(40e6 * self.scale), "trend"),
            (history + ("AlarmLog.csv",), int(40e6 * self.scale), "alarmlog"),
        ]

        used = set()
        for where, kind, size in placed:
            name = self.file_name(kind, where, used)
            self.files.append((where + (name,), size, kind, rng.getrandbits(32)))
        for parts, size, kind in big:
            used.add(parts)
            self.files.append((parts, size, kind, rng.getrandbits(32)))
        for parts, *_ in self.files:
            name = parts[-1]
            bad = [f for f in EXCLUDED_FRAGMENTS if f in name]
            assert not bad, "%s holds %s" % (name, bad)

    def pick_size(self, kind, index, low, high):
        rng = self.rng
        if kind == "flag":
            return 0
        if kind == "symbol":
            sides = [s for s in (16, 24, 32, 48, 64, 96, 128) if low <= bmp_size(s, s) <= high]
            side = rng.choice(sides)
            return bmp_size(side, side)
        if kind == "screen":
            shapes = [(w, h) for w, h in ((160, 120), (240, 180), (320, 240), (400, 300),
                                         (512, 384), (640, 480), (800, 600), (1024, 768),
                                         (1280, 1024), (1440, 900), (1920, 1080))
                      if low <= bmp_size(w, h) <= high]
            w, h = rng.choice(shapes)
            return bmp_size(w, h)
        if index == 4:
            # Most large files are a few MiB; a handful reach the top.
            return int(min(high, low * math.exp(rng.random() ** 4 * math.log(high / low))))
        if index == 0:
            return rng.randint(max(low, 40), high)
        if index == 3:
            return int(low * math.exp(rng.random() ** 1.8 * math.log(high / low)))
        return int(low * math.exp(rng.random() * math.log((high + 1) / low)))

    def file_name(self, kind, where, used):
        rng = self.rng
        ext = {"tag": ".tag", "ini": ".ini", "user": ".usr", "script": ".vbs", "flag": ".flg",
               "help": ".htm", "symbol": ".bmp", "pic": ".pic", "png": ".png", "jpg": ".jpg",
               "pe": ".dll", "report": ".csv", "screen": ".bmp", "zip": ".zip", "gz": ".gz"}[kind]
        for attempt in range(1000):
            word = rng.choice(WORDS)
            number = rng.randrange(10000)
            if kind == "pe":
                ext = ".exe" if rng.random() < 0.2 else ext
                stem = "%s%s%d" % ("cv", word, number % 100)
            elif kind in ("screen", "pic") and rng.random() < 0.12:
                stem = "%s%d" % (rng.choice(CHINESE), number % 1000)
            elif kind == "tag":
                stem = "%s_%s%04d" % (where[-2][-3:] if len(where) > 2 else "SYS", word.upper(),
                                      number)
            elif kind == "gz":
                stem = "day_2025%02d%02d.log" % (1 + number % 12, 1 + number % 28)
            else:
                stem = "%s_%d" % (word, number)
            name = stem + ext
            if (where + (name.lower(),)) not in used:
                used.add(where + (name.lower(),))
                return name
        raise RuntimeError("no free name in %s" % "/".join(where))

    # -- writing -------------------------------------------------------

    def write(self):
        total = sum(size for _, size, _, _ in self.files)
        directories = set()
        for parts, *_ in self.files:
            for i in range(1, len(parts)):
                directories.add(parts[:i])
        per_dir = {}
        for parts, *_ in self.files:
            per_dir[parts[:-1]] = per_dir.get(parts[:-1], 0) + 1
        summary = {
            "generator": GENERATOR_VERSION,
            "scale": self.scale,
            "files": len(self.files),
            "bytes": total,
            "directories": len(directories),
            "largest_directory": max(per_dir.values()),
            "size_classes": [sum(1 for _, s, _, _ in self.files if lo <= s <= hi)
                             for lo, hi in ((0, 511), (512, 4095), (4096, 65535),
                                            (65536, 1048575), (1048576, 16777215),
                                            (16777216, 1 << 62))],
            "largest_four_bytes": sum(sorted(s for _, s, _, _ in self.files)[-4:]),
        }
        if self.dry_run:
            print(json.dumps(summary, indent=1))
            return

        tmp = self.out + ".new"
        shutil.rmtree(tmp, ignore_errors=True)
        os.makedirs(os.path.join(tmp, "floor"))
        os.makedirs(os.path.join(tmp, "Engineering"))
        manifest = open(os.path.join(tmp, "floor", "manifest.txt"), "w", encoding="utf-8",
                        newline="\n")
        blob = open(os.path.join(tmp, "floor", "blob.bin"), "wb")
        for d in sorted(directories, key=lambda p: (len(p), p)):
            os.makedirs(os.path.join(tmp, *d), exist_ok=True)
            manifest.write("D\t%s\n" % "\\".join(d))
        # Write in a stable order: folder by folder.
        runtime_items = []
        for parts, size, kind, seed in sorted(self.files, key=lambda f: f[0]):
            rng = random.Random(seed)
            data = make_content(kind, size, rng)
            assert len(data) == size, (parts, kind, size, len(data))
            path = os.path.join(tmp, *parts)
            with open(path, "wb") as f:
                f.write(data)
            blob.write(data)
            mtime = BASE_TIME + rng.randrange(300 * 86400)
            atime = mtime + rng.randrange(30 * 86400)
            read_only = kind in ("ini", "pe") and rng.random() < 0.02
            os.utime(path, (atime, mtime))
            if read_only:
                os.chmod(path, 0o444)
            attributes = 0x20 | (0x01 if read_only else 0)
            manifest.write("F\t%d\t%d\t%d\t%d\t%s\n" %
                           (size, mtime, atime, attributes, "\\".join(parts)))
            if parts[0] == "Corvane":
                runtime_items.append(parts)
        manifest.close()
        blob.close()
        with open(os.path.join(tmp, "Engineering", "CVPacket.prj"), "wb") as f:
            f.write(list_file(runtime_items))
        with open(os.path.join(tmp, "corpus.json"), "w") as f:
            json.dump(summary, f, indent=1)
        if os.path.exists(self.out):
            make_writable(self.out)
            shutil.rmtree(self.out)
        os.rename(tmp, self.out)
        with open(os.path.join(self.out, ".stamp"), "w") as f:
            f.write(stamp_text(self.scale))
        print("corpus: %d files, %.1f MB, %d directories (largest %d files) in %s" %
              (summary["files"], total / 1e6, summary["directories"],
               summary["largest_directory"], self.out))


def stamp_text(scale):
    return "generator %d scale %g\n" % (GENERATOR_VERSION, scale)


def make_writable(root):
    for base, _, names in os.walk(root):
        for n in names:
            os.chmod(os.path.join(base, n), 0o644)


def string_prefix(n):
    if n < 0xFF:
        return bytes([n])
    if n < 0xFFFE:
        return b"\xff" + struct.pack("<H", n)
    return b"\xff\xff\xff" + struct.pack("<I", n)


def list_file(items):
    """The package list file: a 148-byte header, the count, then for each
    file its name, its logical directory and an empty command line."""
    header = bytearray(148)
    header[8] = 1
    header[16:16 + 29] = b"Corvane 6.51 run package list"
    out = bytearray(header)
    out += struct.pack("<i", len(items))
    for parts in items:
        name = parts[-1].encode("gbk")
        logical = "\\".join(("corvane",) + parts[1:-1]).encode("gbk")
        for text in (name, logical, b""):
            out += string_prefix(len(text)) + text
    return bytes(out)


# -- contents ----------------------------------------------------------


def bmp_size(w, h):
    return 54 + ((w * 3 + 3) & ~3) * h


def bmp(w, h, rng, style):
    stride = (w * 3 + 3) & ~3
    header = b"BM" + struct.pack("<IHHI", 54 + stride * h, 0, 0, 54)
    header += struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, stride * h, 2835, 2835, 0, 0)

    def color():
        return bytes(rng.choice((0, 32, 64, 128, 160, 192, 224, 255)) for _ in range(3))

    background = color()
    row = (background * w).ljust(stride, b"\0")
    image = bytearray(row * h)
    shapes = 8 + w * h // 12000 if style == "screen" else 2 + rng.randrange(4)
    for _ in range(shapes):
        rw, rh = rng.randint(1, max(1, w // 3)), rng.randint(1, max(1, h // 3))
        x, y = rng.randrange(w - rw + 1), rng.randrange(h - rh + 1)
        fill = color() * rw
        for yy in range(y, y + rh):
            image[yy * stride + x * 3:yy * stride + (x + rw) * 3] = fill
    # A picture, a trend or anti-aliased text: bytes that compress poorly.
    noisy = 0.08 if style == "screen" else 0.15
    for _ in range(max(1, int(h * noisy))):
        yy = rng.randrange(h)
        length = rng.randint(1, max(1, w // 2))
        x = rng.randrange(w - length + 1)
        image[yy * stride + x * 3:yy * stride + (x + length) * 3] = rng.randbytes(length * 3)
    return header + bytes(image)


def text_lines(size, rng, line):
    out = []
    total = 0
    i = 0
    while total < size:
        s = line(rng, i)
        out.append(s)
        total += len(s)
        i += 1
    return "".join(out).encode("gbk")[:size]


def tag_line(rng, i):
    w = rng.choice(WORDS)
    return rng.choice((
        "Name=%s_%s%03d\r\n" % (w.upper(), rng.choice(("PV", "SP", "OUT", "ST")), rng.randrange(1000)),
        "Type=%s\r\n" % rng.choice(("REAL", "INT", "BOOL", "DINT", "STRING")),
        "Device=PLC%02d\r\nAddress=DB%d.DBD%d\r\n" % (rng.randrange(20), rng.randrange(200), 4 * rng.randrange(500)),
        "Range=0,%d\r\nUnit=%s\r\n" % (rng.choice((100, 250, 1000, 1600)), rng.choice(("m3/h", "kPa", "degC", "%"))),
        "AlarmHigh=%d\r\nAlarmLow=%d\r\nDeadband=0.%d\r\n" % (rng.randrange(90, 100), rng.randrange(10), rng.randrange(10)),
        "Comment=%s %s %d\r\n" % (w, rng.choice(WORDS), i),
    ))


def ini_line(rng, i):
    if i % 9 == 0:
        return "[%s%d]\r\n" % (rng.choice(WORDS).capitalize(), i // 9)
    return "%s%s=%s\r\n" % (rng.choice(WORDS).capitalize(), rng.choice(WORDS).capitalize(),
                            rng.choice((str(rng.randrange(10000)), rng.choice(WORDS), "1", "0",
                                        "C:\\Corvane\\%s" % rng.choice(WORDS))))


def user_line(rng, i):
    return ("User=%s%d\r\nLevel=%d\r\nDigest=%s\r\nAreas=%s\r\n" %
            (rng.choice(("operator", "engineer", "admin", "shift")), rng.randrange(50),
             rng.randrange(1, 10), rng.randbytes(16).hex(), ",".join(str(rng.randrange(40)) for _ in range(3))))


def script_line(rng, i):
    w, v = rng.choice(WORDS), rng.choice(WORDS)
    return rng.choice((
        "If %s_%d.Value > %d Then\r\n" % (w, rng.randrange(100), rng.randrange(1000)),
        "    Tags(\"%s_%s\").Value = %d\r\n" % (w.upper(), v.upper(), rng.randrange(100)),
        "    Call ShowScreen(\"%s\")\r\n" % v,
        "End If\r\n",
        "' %s %s: %s\r\n" % (w, v, rng.choice(WORDS)),
        "Dim %s%d\r\n" % (v, i),
    ))


def pic_line(rng, i):
    return rng.choice((
        "rect %d %d %d %d fill=%06X line=%06X id=%d\r\n" % (rng.randrange(1920), rng.randrange(1080), rng.randrange(400), rng.randrange(300), rng.getrandbits(24), rng.getrandbits(24), i),
        "text %d %d \"%s %s\" font=SimSun,%d\r\n" % (rng.randrange(1920), rng.randrange(1080), rng.choice(WORDS), rng.choice(CHINESE), rng.choice((9, 10, 12, 14))),
        "link %s_%s%03d.Value -> obj%d.%s\r\n" % (rng.choice(WORDS).upper(), rng.choice(("PV", "SP")), rng.randrange(1000), i, rng.choice(("fill", "text", "visible", "x"))),
        "symbol Library%02d\\%s_%d.bmp %d %d\r\n" % (rng.randrange(30), rng.choice(WORDS), rng.randrange(10000), rng.randrange(1920), rng.randrange(1080)),
    ))


def help_line(rng, i):
    return rng.choice((
        "<p>%s</p>\r\n" % " ".join(rng.choice(WORDS) for _ in range(rng.randint(4, 20))),
        "<h2>%s %s</h2>\r\n" % (rng.choice(WORDS).capitalize(), rng.choice(WORDS)),
        "<a href=\"%s.htm\">%s</a><br>\r\n" % (rng.choice(WORDS), rng.choice(CHINESE)),
    ))


def report_line(rng, i):
    return "%s,%s,%s\r\n" % ("2025-%02d-%02d %02d:00" % (1 + i // 700 % 12, 1 + i // 24 % 28, i % 24),
                             rng.choice(WORDS).upper(),
                             ",".join("%.2f" % rng.uniform(0, 500) for _ in range(6)))


def alarm_line(rng, i):
    t = BASE_TIME + i * 7 + rng.randrange(7)
    return "%d,%03d,Unit%03d,%s_%s%03d,%s,%s,%s%d,%.2f,%s\r\n" % (
        t, rng.randrange(1000), 1 + rng.randrange(110), rng.choice(WORDS).upper(),
        rng.choice(("PV", "ST")), rng.randrange(1000),
        rng.choice(("HIHI", "HI", "LO", "LOLO", "DEV", "ROC", "EVENT")),
        rng.choice(("RAISE", "ACK", "CLEAR")), rng.choice(("operator", "system")),
        rng.randrange(20), rng.uniform(0, 200), rng.choice(WORDS))


def historian(size, rng):
    """Records of 24-byte samples: time (FILETIME), tag, value, quality,
    flags, sequence; each block one tag's samples in time order."""
    record = struct.Struct("<qIfHHI")
    out = []
    total = 0
    ticks = (BASE_TIME + 11644473600) * 10000000
    while total < size:
        tag = rng.randrange(4000)
        value = round(rng.uniform(0, 100), 1)
        step = rng.choice((10000000, 50000000, 100000000))
        samples = []
        for j in range(256):
            if rng.random() < 0.2:
                value = round(value + rng.choice((-0.2, -0.1, 0.1, 0.2)), 1)
            ticks += step
            samples.append(record.pack(ticks, tag, value, 192, 0, j))
        block = b"".join(samples)
        out.append(block)
        total += len(block)
    return b"".join(out)[:size]


def trend(size, rng):
    """Float samples of several channels, one channel after the other."""
    out = []
    total = 0
    while total < size:
        n = 1 << 16
        base, amplitude, period = rng.uniform(0, 500), rng.uniform(1, 50), rng.uniform(200, 5000)
        noise = rng.choice((0.0, 0.01, 0.5))
        values = array.array("f", (round(base + amplitude * math.sin(i / period) +
                                         (rng.gauss(0, noise) if noise else 0.0), 2)
                                   for i in range(n)))
        block = values.tobytes()
        out.append(block)
        total += len(block)
    return b"".join(out)[:size]


def code_bytes(size, rng):
    """Machine-code-like bytes: pieces from a small pool of instructions."""
    pool = [rng.randbytes(rng.randint(1, 7)) for _ in range(1500)]
    pool += [b"\x48\x89\x5c\x24\x08", b"\x48\x83\xec\x28", b"\xe8" + rng.randbytes(2) + b"\x00\x00",
             b"\xc3\xcc\xcc\xcc", b"\x48\x8b\x05", b"\x33\xc0", b"\x00\x00\x00\x00"] * 40
    out = b"".join(rng.choices(pool, k=size // 3 + 16))
    while len(out) < size:
        out += out
    return out[:size]


def pe(size, rng):
    stub = b"This program cannot be run in DOS mode.\r\r\n$"
    dos = bytearray(0x80)
    dos[0:2] = b"MZ"
    dos[0x3C:0x40] = struct.pack("<I", 0x80)
    dos[0x40:0x40 + len(stub)] = stub
    coff = b"PE\0\0" + struct.pack("<HHIIIHH", 0x8664, 4, 1700000000 + rng.randrange(10 ** 7), 0, 0,
                                   240, 0x22)
    optional = bytearray(240)
    optional[0:2] = struct.pack("<H", 0x20B)
    headers = bytes(dos) + coff + bytes(optional)
    headers = headers.ljust(0x400, b"\0")
    body = size - len(headers)
    if body <= 0:
        return headers[:size]
    text = code_bytes(int(body * 0.55), rng)
    words = " ".join(rng.choice(WORDS) for _ in range(body // 40 + 4)).encode()
    rdata = words.replace(b" ", b"\0")[:int(body * 0.25)]
    data = bytearray(int(body * 0.1))
    for _ in range(len(data) // 64):
        at = rng.randrange(max(1, len(data) - 4))
        data[at:at + 4] = rng.randbytes(4)
    relocations = b"".join(struct.pack("<H", 0xA000 | (i * 8 & 0xFFF)) for i in range(body // 10))
    return (headers + text + rdata + bytes(data) + relocations).ljust(size, b"\0")[:size]


def already_compressed(kind, size, rng):
    if kind == "png":
        head = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + \
            struct.pack(">IIBBBBB", 640, 480, 8, 2, 0, 0, 0) + rng.randbytes(4) + \
            struct.pack(">I", max(0, size - 57)) + b"IDAT"
        tail = b"\0\0\0\0IEND\xaeB`\x82"
    elif kind == "jpg":
        head = b"\xff\xd8\xff\xe0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00" + \
            b"\xff\xdb\x00\x43\x00" + rng.randbytes(64) + b"\xff\xda\x00\x0c\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00"
        tail = b"\xff\xd9"
    elif kind == "zip":
        name = b"%s.dat" % rng.choice(WORDS).encode()
        head = b"PK\x03\x04\x14\x00\x00\x00\x08\x00" + rng.randbytes(16) + \
            struct.pack("<HH", len(name), 0) + name
        tail = b"PK\x05\x06" + bytes(18)
    else:  # gz
        head = b"\x1f\x8b\x08\x00" + rng.randbytes(4) + b"\x00\x03"
        tail = rng.randbytes(8)
    if size < len(head) + len(tail):
        return (head + tail)[:size]
    return head + rng.randbytes(size - len(head) - len(tail)) + tail


def make_content(kind, size, rng):
    if size == 0:
        return b""
    if kind == "symbol" or kind == "screen":
        for w, h in ((16, 16), (24, 24), (32, 32), (48, 48), (64, 64), (96, 96), (128, 128),
                     (160, 120), (240, 180), (320, 240), (400, 300), (512, 384), (640, 480),
                     (800, 600), (1024, 768), (1280, 1024), (1440, 900), (1920, 1080)):
            if bmp_size(w, h) == size:
                return bmp(w, h, rng, kind)
        raise ValueError("no bitmap of %d bytes" % size)
    lines = {"tag": tag_line, "ini": ini_line, "user": user_line, "script": script_line,
             "pic": pic_line, "help": help_line, "report": report_line, "alarmlog": alarm_line}
    if kind in lines:
        return text_lines(size, rng, lines[kind])
    if kind == "pe":
        return pe(size, rng)
    if kind in ("png", "jpg", "zip", "gz"):
        return already_compressed(kind, size, rng)
    if kind == "historian":
        return historian(size, rng)
    if kind == "trend":
        return trend(size, rng)
    raise ValueError(kind)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("out")
    parser.add_argument("--scale", type=float,
                        default=float(os.environ.get("LUMVEX_BENCH_SCALE", "1")))
    parser.add_argument("--dry-run", action="store_true", help="print the figures, write nothing")
    args = parser.parse_args()
    out = os.path.abspath(args.out)
    stamp = os.path.join(out, ".stamp")
    if not args.dry_run and os.path.exists(stamp) and open(stamp).read() == stamp_text(args.scale):
        print("corpus: %s is up to date" % out)
        return 0
    corpus = Corpus(out, args.scale, args.dry_run)
    corpus.plan()
    corpus.write()
    return 0


if __name__ == "__main__":
    sys.exit(main())
