#!/usr/bin/env python3
"""Times lvp against native zip/unzip and against the floor of restoring files
under Wine, and measures lvp's peak memory for one very large file.

Called by scripts/bench.sh, which installs zip, unzip and pigz, makes the
Wine prefix and sets WINE, WINESERVER, WINEPREFIX, HOME and the locale.
Every pair is timed in the same run, A and B alternating, several rounds;
the table shows medians and their ratios, with PASS or FAIL against the
figures the programs are to reach. A FAIL is a result, not an error: the exit
code is 0 unless a program failed to run.
"""

import argparse
import datetime
import filecmp
import json
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

# The generator's layout and content functions, without a __pycache__ in the
# source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_corpus  # noqa: E402

TIMEOUT = 1800  # seconds for one program run
GNU_TIME = "/usr/bin/time"
# The large file of the memory figure: 1.5 GiB (LUMVEX_BENCH_BIG_MIB for a quick try).
BIG_FILE_SIZE = int(os.environ.get("LUMVEX_BENCH_BIG_MIB", "1536")) << 20
SMALL_FILE_SIZE = 1 << 20
PROFILE_SECTION = "Corvane50"
APP_PATHS_KEY = "HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Corvane6.51"

# Figures to reach: (ratio or MiB, comparison).
TARGET_PACK_ONE_THREAD = 1.1
TARGET_PACK_ALL_CORES = 0.65
TARGET_EXTRACT_FLOOR = 1.2
TARGET_MEMORY_MIB = 64


def winpath(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def remove(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


class ThreadsUnknown(Exception):
    """lvp pack refused --threads."""


class Run:
    """One program run: wall time, CPU time and peak resident set."""

    def __init__(self, seconds, cpu, peak_kib, hwm_kib, code):
        self.seconds = seconds
        self.cpu = cpu
        self.peak_kib = peak_kib  # maximum resident set, from GNU time
        self.hwm_kib = hwm_kib  # VmHWM polled from /proc while it ran
        self.code = code


def run_timed(command, log, cwd=None, env=None):
    """Runs command, its output into log; returns a Run.

    The peak memory is the maximum resident set GNU time reads from wait4()
    for the program it starts. It is not taken from this script's own wait:
    a child of Python carries Python's resident set into its high-water mark
    across exec (some 18 MiB), and GNU time's is about 2 MiB. Under Wine the
    process GNU time starts is the Windows program itself (the loader turns
    into the program in the same process; wineserver and Wine's services run
    apart and are not counted). The program's VmHWM, polled from /proc while
    it runs, is kept beside it as a check."""
    os.sync()
    peak_file = log + ".peak"
    with open(log, "ab") as out:
        out.write(("$ %s\n" % " ".join(command)).encode())
        out.flush()
        start = time.monotonic()
        process = subprocess.Popen([GNU_TIME, "-f", "%M", "-o", peak_file] + command, cwd=cwd,
                                   env=env, stdin=subprocess.DEVNULL, stdout=out,
                                   stderr=subprocess.STDOUT)
        hwm = [0]
        done = threading.Event()

        def poll():
            children = "/proc/%d/task/%d/children" % (process.pid, process.pid)
            while not done.wait(0.05):
                try:
                    with open(children) as f:
                        pids = f.read().split()
                    for pid in pids:
                        with open("/proc/%s/status" % pid) as f:
                            for line in f:
                                if line.startswith("VmHWM:"):
                                    hwm[0] = max(hwm[0], int(line.split()[1]))
                except OSError:
                    continue

        poller = threading.Thread(target=poll, daemon=True)
        poller.start()
        timer = threading.Timer(TIMEOUT, process.kill)
        timer.start()
        _, status, usage = os.wait4(process.pid, 0)
        seconds = time.monotonic() - start
        timer.cancel()
        done.set()
        poller.join()
        process.returncode = os.waitstatus_to_exitcode(status)
        peak = 0
        with open(peak_file) as f:
            for line in f:
                if line.strip().isdigit():
                    peak = int(line)
        os.remove(peak_file)
        out.write(("exit %d, %.2f s, peak %d KiB\n" % (process.returncode, seconds, peak)).encode())
    return Run(seconds, usage.ru_utime + usage.ru_stime, peak, hwm[0], process.returncode)


class Bench:
    def __init__(self, args):
        self.args = args
        self.build = os.path.abspath(args.build)
        self.work = os.path.abspath(args.work)
        self.source = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        self.lvp = os.path.join(self.build, "dist", "lvp.exe")
        self.floor = os.path.join(self.build, "bench", "RestoreFloor.exe")
        self.wine = os.environ["WINE"]
        self.wineserver = os.environ["WINESERVER"]
        self.prefix = os.environ["WINEPREFIX"]
        self.scale = args.scale
        self.corpus = os.path.join(self.work, "corpus")
        self.out = os.path.join(self.work, "out")
        self.logs = os.path.join(self.work, "logs")
        self.runs = {}  # name -> [Run]
        self.notes = []
        self.failures = []

    def say(self, text):
        print("bench: " + text, flush=True)

    # -- machine ---------------------------------------------------------

    def wine_output(self, *args):
        """Runs a Windows program; returns its exit code and output. The
        output goes through a file: Wine's services, started by the first
        program, would hold a pipe open for as long as they run."""
        with tempfile.TemporaryFile() as out:
            code = subprocess.run([self.wine] + list(args), stdin=subprocess.DEVNULL,
                                  stdout=out, stderr=subprocess.STDOUT).returncode
            out.seek(0)
            return code, out.read().decode("utf-8", "replace")

    def wine_quiet(self, *args):
        code, output = self.wine_output(*args)
        if code != 0:
            raise RuntimeError("wine %s exited with %d: %s" % (" ".join(args), code,
                                                               output.strip()))

    def set_program_root(self, path):
        self.wine_quiet("reg", "add", APP_PATHS_KEY, "/v", "Path", "/t", "REG_SZ", "/d",
                        winpath(path), "/f")

    def set_project_root(self, path):
        """The profile's project root: WIN.INI of the prefix, rewritten."""
        ini = os.path.join(self.prefix, "drive_c", "windows", "win.ini")
        lines = []
        if os.path.exists(ini):
            skipping = False
            for line in open(ini, "rb").read().decode("latin-1").splitlines():
                if line.startswith("["):
                    skipping = line.strip().lower() == "[%s]" % PROFILE_SECTION.lower()
                if not skipping:
                    lines.append(line)
        lines += ["[%s]" % PROFILE_SECTION, "ApplicationDirectory=%s\\" % winpath(path),
                  "ProjectName=Plant1", ""]
        with open(ini, "wb") as f:
            f.write("\r\n".join(lines).encode("latin-1"))

    def lvp_supports_threads(self):
        return "--threads" in self.wine_output(self.lvp, "help")[1]

    # -- the corpus ------------------------------------------------------

    def make_corpus(self):
        command = [sys.executable, os.path.join(self.source, "bench", "make_corpus.py"),
                   self.corpus, "--scale", str(self.scale)]
        subprocess.run(command, check=True)
        with open(os.path.join(self.corpus, "corpus.json")) as f:
            self.figures = json.load(f)

    def check_tree(self, restored, what):
        """Every corpus file below restored, with its bytes and times."""
        bad = []
        for top in ("Corvane", "Plant1"):
            for base, _, names in os.walk(os.path.join(self.corpus, top)):
                for name in names:
                    source = os.path.join(base, name)
                    copy = os.path.join(restored, os.path.relpath(source, self.corpus))
                    try:
                        a, b = os.stat(source), os.stat(copy)
                    except OSError:
                        bad.append(copy + ": missing")
                        continue
                    if a.st_size != b.st_size or int(a.st_mtime) != int(b.st_mtime):
                        bad.append(copy + ": size or time differs")
                    elif not filecmp.cmp(source, copy, shallow=False):
                        bad.append(copy + ": bytes differ")
        if bad:
            self.failures.append("%s: %d files differ from the corpus, e.g. %s" %
                                 (what, len(bad), bad[0]))
        else:
            self.say("%s restored every file of the corpus with its bytes and time" % what)

    # -- one timed program -----------------------------------------------

    def record(self, name, command, cwd=None, usage_error_ok=False):
        run = run_timed(command, os.path.join(self.logs, name + ".log"), cwd=cwd)
        if run.code == 2 and usage_error_ok:
            return None
        if run.code != 0:
            raise RuntimeError("%s exited with %d (log: %s)" %
                               (name, run.code, os.path.join(self.logs, name + ".log")))
        self.runs.setdefault(name, []).append(run)
        self.say("  %-22s %7.2f s  peak %5d MiB" % (name, run.seconds, run.peak_kib // 1024))
        return run

    def median(self, name):
        runs = self.runs.get(name)
        return statistics.median(r.seconds for r in runs) if runs else None

    # -- the rounds ------------------------------------------------------

    def time_corpus(self):
        rounds = self.args.rounds
        engineering = os.path.join(self.corpus, "Engineering")
        package_all = os.path.join(self.out, "pack-all")
        package_one = os.path.join(self.out, "pack-one")
        archive = os.path.join(self.out, "corpus.zip")
        tarball = os.path.join(self.out, "corpus.tar.gz")
        restored = os.path.join(self.out, "restored")
        self.set_program_root(os.path.join(self.corpus, "Corvane"))
        self.set_project_root(os.path.join(self.corpus, "Plant1"))
        threads = self.lvp_supports_threads()
        if not threads:
            self.notes.append("lvp.exe has no `--threads` option yet: `lvp pack` is the "
                              "one-thread program, the rows that need `--threads 1` are n/a.")

        def zip_():
            remove(archive)
            self.record("zip -6 -r", ["zip", "-6", "-r", "-q", archive, "Corvane", "Plant1"],
                        cwd=self.corpus)

        def pigz():
            remove(tarball)
            self.record("tar | pigz -6", ["bash", "-c", "tar -cf - Corvane Plant1 | pigz -6 > '%s'"
                                          % tarball], cwd=self.corpus)

        def pack_all():
            remove(package_all)
            self.record("lvp pack", [self.wine, self.lvp, "pack", winpath(package_all)],
                        cwd=engineering)

        def pack_one():
            remove(package_one)
            if not self.record("lvp pack --threads 1", [self.wine, self.lvp, "pack",
                                                        winpath(package_one), "--threads", "1"],
                               cwd=engineering, usage_error_ok=True):
                raise ThreadsUnknown()

        def unzip():
            remove(restored)
            self.record("unzip -q", ["unzip", "-q", archive, "-d", restored])
            remove(restored)

        def extract():
            remove(restored)
            self.record("lvp extract", [
                self.wine, self.lvp, "extract", winpath(os.path.join(package_all, "Lumvex.lvp")),
                "--program-root", winpath(os.path.join(restored, "Corvane")),
                "--project-root", winpath(os.path.join(restored, "Plant1"))])
            if len(self.runs["lvp extract"]) == 1:
                self.check_tree(restored, "lvp extract")
            remove(restored)

        def floor():
            remove(restored)
            self.record("floor", [
                self.wine, self.floor, winpath(os.path.join(self.corpus, "floor", "manifest.txt")),
                winpath(os.path.join(self.corpus, "floor", "blob.bin")), winpath(restored)])
            if len(self.runs["floor"]) == 1:
                self.check_tree(restored, "the floor program")
            remove(restored)

        packing = [zip_, pack_all] + ([pack_one] if threads else []) + [pigz]
        restoring = [unzip, extract, floor]
        self.identical = None if not threads else True
        for r in range(rounds):
            self.say("round %d of %d" % (r + 1, rounds))
            for step in list(packing if r % 2 == 0 else packing[::-1]):
                try:
                    step()
                except ThreadsUnknown:
                    # The usage text named the option but lvp refused it.
                    threads = False
                    packing.remove(pack_one)
                    self.identical = None
                    self.runs.pop("lvp pack --threads 1", None)
                    self.notes.append("lvp.exe refused `--threads 1` (usage error): the rows "
                                      "that need it are n/a.")
            if threads:
                same = filecmp.cmp(os.path.join(package_all, "Lumvex.lvp"),
                                   os.path.join(package_one, "Lumvex.lvp"), shallow=False)
                self.identical = self.identical and same
            for step in (restoring if r % 2 == 0 else restoring[::-1]):
                step()
        self.sizes = {
            "zip -6 -r": os.path.getsize(archive),
            "tar | pigz -6": os.path.getsize(tarball),
            "lvp pack": os.path.getsize(os.path.join(package_all, "Lumvex.lvp")),
        }
        for path in (archive, tarball, package_all, package_one):
            remove(path)

    # -- peak memory -----------------------------------------------------

    def write_history_file(self, path, size):
        """Historian-like records that compress quickly: a few blocks of
        24-byte samples, each repeated for a MiB."""
        rng = random.Random(make_corpus.SEED)
        blocks = [make_corpus.historian(24 * 1024, rng) for _ in range(8)]
        mib = 1 << 20
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            written = 0
            while written < size:
                block = blocks[(written // mib) % len(blocks)]
                chunk = (block * (mib // len(block) + 1))[:min(mib, size - written)]
                f.write(chunk)
                written += len(chunk)

    def measure_memory(self):
        mem = os.path.join(self.work, "memory")
        remove(mem)
        engineering = os.path.join(mem, "Engineering")
        os.makedirs(engineering)
        with open(os.path.join(engineering, "CVPacket.prj"), "wb") as f:
            f.write(make_corpus.list_file([]))
        os.makedirs(os.path.join(mem, "Corvane"))
        self.set_program_root(os.path.join(mem, "Corvane"))
        self.memory = {}
        try:
            for label, size in (("1 MiB", SMALL_FILE_SIZE), (size_label(BIG_FILE_SIZE), BIG_FILE_SIZE)):
                tree = os.path.join(mem, "tree")
                remove(tree)
                self.say("peak memory: a project of one %s file" % label)
                source = os.path.join(tree, "Plant1", "History", "Archive.hdb")
                self.write_history_file(source, size)
                self.set_project_root(os.path.join(tree, "Plant1"))
                output = os.path.join(mem, "package")
                pack = self.record("lvp pack " + label, [self.wine, self.lvp, "pack",
                                                         winpath(output)], cwd=engineering)
                remove(tree)
                restored = os.path.join(mem, "restored")
                extract = self.record("lvp extract " + label, [
                    self.wine, self.lvp, "extract", winpath(os.path.join(output, "Lumvex.lvp")),
                    "--program-root", winpath(os.path.join(restored, "Corvane")),
                    "--project-root", winpath(os.path.join(restored, "Plant1"))])
                got = os.path.getsize(os.path.join(restored, "Plant1", "History", "Archive.hdb"))
                if got != size:
                    self.failures.append("the %s file came back with %d bytes" % (label, got))
                self.memory[label] = (pack, extract)
                remove(restored)
                remove(output)
        finally:
            remove(mem)

    # -- the report ------------------------------------------------------

    def code_version(self):
        def git(*args):
            return subprocess.run(["git", "-C", self.source] + list(args),
                                  capture_output=True, text=True).stdout.strip()
        commit = git("rev-parse", "--short", "HEAD") or "unknown"
        dirty = " with local changes" if git("status", "--porcelain", "--untracked-files=no") else ""
        return "%s (%s)%s" % (commit, git("rev-parse", "--abbrev-ref", "HEAD"), dirty)

    def report(self):
        def seconds(v):
            return "n/a" if v is None else "%.2f s" % v

        def ratio(a, b):
            """The median of the rounds' own ratios: A and B of one round ran
            one after the other, so a load that changes between rounds
            (the machine may be shared) moves both."""
            first, second = self.runs.get(a), self.runs.get(b)
            if not first or not second:
                return None
            return statistics.median(x.seconds / y.seconds for x, y in zip(first, second))

        def verdict(value, limit):
            if value is None:
                return "n/a"
            return "PASS" if value <= limit else "FAIL"

        def times(v):
            return "n/a" if v is None else "%.2f×" % v

        zip_time = self.median("zip -6 -r")
        pack_all = self.median("lvp pack")
        pack_one = self.median("lvp pack --threads 1")
        unzip_time = self.median("unzip -q")
        extract = self.median("lvp extract")
        floor = self.median("floor")
        rows = []
        all_ratio = ratio("lvp pack", "zip -6 -r")
        rows.append(("`lvp pack` (all cores) vs `zip -6 -r`", seconds(pack_all), seconds(zip_time),
                     times(all_ratio), "≤ %.2f×" % TARGET_PACK_ALL_CORES,
                     verdict(all_ratio, TARGET_PACK_ALL_CORES)))
        one_ratio = ratio("lvp pack --threads 1", "zip -6 -r")
        rows.append(("`lvp pack --threads 1` vs `zip -6 -r`", seconds(pack_one),
                     seconds(zip_time), times(one_ratio), "≤ %.1f×" % TARGET_PACK_ONE_THREAD,
                     verdict(one_ratio, TARGET_PACK_ONE_THREAD)))
        identical = {None: "n/a", True: "PASS", False: "FAIL"}[self.identical]
        rows.append(("`lvp pack` all cores vs `--threads 1`", seconds(pack_all), seconds(pack_one),
                     times(ratio("lvp pack", "lvp pack --threads 1")), "byte-identical packages",
                     identical + ("" if self.identical is None else
                                  " (identical)" if self.identical else " (differ)")))
        rows.append(("`lvp extract` vs `unzip -q`", seconds(extract), seconds(unzip_time),
                     times(ratio("lvp extract", "unzip -q")), "—", ""))
        floor_ratio = ratio("lvp extract", "floor")
        rows.append(("`lvp extract` vs floor (`RestoreFloor.exe`)", seconds(extract),
                     seconds(floor), times(floor_ratio), "≤ %.1f×" % TARGET_EXTRACT_FLOOR,
                     verdict(floor_ratio, TARGET_EXTRACT_FLOOR)))
        for index, what in ((0, "lvp pack"), (1, "lvp extract")):
            big = self.memory[size_label(BIG_FILE_SIZE)][index].peak_kib / 1024
            small = self.memory["1 MiB"][index].peak_kib / 1024
            rows.append(("peak memory `%s`, %s file vs 1 MiB file" % (what, size_label(BIG_FILE_SIZE)),
                         "%.0f MiB" % big, "%.0f MiB" % small, "+%.0f MiB" % (big - small),
                         "≤ +%d MiB" % TARGET_MEMORY_MIB,
                         verdict(big - small, TARGET_MEMORY_MIB)))

        f = self.figures
        lines = [
            "Measured %s on %s (%d cores), %s; lvp at %s." % (
                datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC"),
                cpu_model(), os.cpu_count(), wine_version(self.wine), self.code_version()),
            "Corpus: %s files, %.1f MB, %d directories (largest %s files), scale %g; "
            "%d rounds, A and B alternating; times are medians, ratios the median of the "
            "rounds' ratios. Load average %s at the start, %s at the end." % (
                format(f["files"], ","), f["bytes"] / 1e6, f["directories"],
                format(f["largest_directory"], ","), f["scale"], self.args.rounds,
                self.load_at_start, load_average()),
            "",
            "| figure | A | B | A / B | target | result |",
            "|---|---:|---:|---:|---|---|",
        ]
        lines += ["| %s |" % " | ".join(row) for row in rows]
        lines += ["", "| program | median | fastest | slowest | CPU (median) | peak memory (median) |",
                  "|---|---:|---:|---:|---:|---:|"]
        for name in ("zip -6 -r", "tar | pigz -6", "lvp pack", "lvp pack --threads 1",
                     "unzip -q", "lvp extract", "floor"):
            runs = self.runs.get(name)
            if not runs:
                continue
            s = [r.seconds for r in runs]
            label = "`%s`" % name if name != "floor" else "floor (`RestoreFloor.exe`)"
            if name == "tar | pigz -6":
                label = "`tar \\| pigz -6` (reference only)"  # a bare | would end the cell
            lines.append("| %s | %.2f s | %.2f s | %.2f s | %.2f s | %.0f MiB |" % (
                label, statistics.median(s), min(s), max(s),
                statistics.median(r.cpu for r in runs),
                statistics.median(r.peak_kib for r in runs) / 1024))
        for label in ("1 MiB", size_label(BIG_FILE_SIZE)):
            pack, extract_run = self.memory[label]
            for name, run in (("lvp pack", pack), ("lvp extract", extract_run)):
                lines.append("| `%s`, one %s file | %.2f s | | | %.2f s | %.0f MiB (polled %.0f) |" % (
                    name, label, run.seconds, run.cpu, run.peak_kib / 1024, run.hwm_kib / 1024))
        lines += ["", "Sizes: " + ", ".join("%s %.1f MB" % (k, v / 1e6) for k, v in self.sizes.items())
                  + "."]
        for note in self.notes:
            lines += ["", note]
        for failure in self.failures:
            lines += ["", "**Error:** " + failure]
        text = "\n".join(lines) + "\n"
        with open(os.path.join(self.work, "results.md"), "w") as out:
            out.write(text)
        print()
        print(text)
        self.say("table written to %s" % os.path.join(self.work, "results.md"))

    def main(self):
        started = time.monotonic()
        for path in (self.lvp, self.floor):
            if not os.path.exists(path):
                self.say("%s is missing: build the tree first (make build64)" % path)
                return 1
        remove(self.out)
        remove(self.logs)
        os.makedirs(self.out)
        os.makedirs(self.logs)
        self.make_corpus()
        self.load_at_start = load_average()
        # One Wine server for the whole run, so no program pays its start.
        subprocess.run([self.wineserver, "-p"], check=True)
        try:
            self.wine_quiet("cmd", "/c", "exit")
            self.time_corpus()
            self.measure_memory()
        finally:
            subprocess.run([self.wineserver, "-k"])
            remove(self.out)
        self.report()
        self.say("done in %.0f s" % (time.monotonic() - started))
        return 1 if self.failures else 0


def size_label(size):
    if size >= 1 << 30:
        return "%g GiB" % (size / (1 << 30))
    return "%g MiB" % (size / (1 << 20))


def load_average():
    with open("/proc/loadavg") as f:
        return f.read().split()[0]


def cpu_model():
    try:
        for line in open("/proc/cpuinfo"):
            if line.startswith("model name"):
                return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "an unknown CPU"


def wine_version(wine):
    result = subprocess.run([wine, "--version"], capture_output=True, text=True)
    return result.stdout.strip() or "Wine"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--build", default="build/win64")
    parser.add_argument("--work", default="build/win64/bench")
    parser.add_argument("--rounds", type=int, default=int(os.environ.get("LUMVEX_BENCH_ROUNDS", "3")))
    parser.add_argument("--scale", type=float,
                        default=float(os.environ.get("LUMVEX_BENCH_SCALE", "1")))
    args = parser.parse_args()
    try:
        return Bench(args).main()
    except RuntimeError as error:
        print("bench: %s" % error, file=sys.stderr)
        return 1


if __name__ == "__main__":
    sys.exit(main())
