"""Speed and memory of reading a transfer file into Python records, beside
the C++ reader's on the same file: a benchmark, not a test.

    /usr/bin/python3 python/bench_read.py [BUILD_DIR] [--entities N] [--runs R]

Generates the file (jwc-generate --seed 1 --entities N, 1,000,000 by
default), reads it R times (3 by default) with tools/bench/reader_bench
--read-once and with se2arc.read, each run in a process of its own, and
prints the best of each: processor time of the whole process (start,
import, read, records), which stays near its figure on a machine that
others keep busy, and peak memory. The Python read touches every record's
coordinates, in two steps:

    read     se2arc.read: the library reads the file into its store, and the
             header facts come across
    records  for every kind, every record made and its coordinates read
             (a line's x1, y1, x2, y2, a circle's cx, cy, ...)

and, where numpy is installed, the same coordinates as one array per kind.
"""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[1]

# One Python read in a process of its own: prints the records, the
# processor seconds of each step, the peak memory and the processor time of
# the whole process. argv[3] is "records" or "numpy".
PYTHON_READ = """
import resource, sys, time
from operator import attrgetter
sys.path.insert(0, sys.argv[2])
import se2arc
from se2arc.sequences import COORDINATES
start = time.process_time()
d = se2arc.read(sys.argv[1])
read = time.process_time()
records = 0
for kind in se2arc.KINDS:
    if sys.argv[3] == "numpy":
        records += len(d.records(kind).coordinates())
        continue
    coordinates = attrgetter(*COORDINATES[kind])
    for record in d.records(kind):
        coordinates(record)
        records += 1
done = time.process_time()
usage = resource.getrusage(resource.RUSAGE_SELF)
print(records, read - start, done - read, usage.ru_maxrss / 1e3, usage.ru_utime + usage.ru_stime)
"""


def python_runs(path: Path, mode: str, runs: int, environment) -> list:
    results = []
    for _ in range(runs):
        out = subprocess.run(
            [sys.executable, "-c", PYTHON_READ, str(path), str(REPOSITORY / "python"), mode],
            check=True, capture_output=True, text=True, env=environment,
        ).stdout.split()
        results.append((int(out[0]), *map(float, out[1:])))
    return results


def has_numpy() -> bool:
    return subprocess.run([sys.executable, "-c", "import numpy"], capture_output=True).returncode == 0


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", default=str(REPOSITORY / "build" / "native"))
    parser.add_argument("--entities", type=int, default=1_000_000)
    parser.add_argument("--runs", type=int, default=3)
    options = parser.parse_args()
    build = Path(options.build).resolve()
    environment = dict(os.environ, SE2ARC_LIBRARY=str(build / "capi" / "libse2arc.so"))

    with tempfile.TemporaryDirectory() as folder:
        path = Path(folder) / "bench.txt"
        generate = build / "tools" / "generate" / "jwc-generate"
        subprocess.run([str(generate), "--seed", "1", "--entities", str(options.entities), str(path)], check=True)
        size_mb = path.stat().st_size / 1e6

        cpp_times, cpp_peaks, cpp_cpu = [], [], []
        for _ in range(options.runs):
            before = resource.getrusage(resource.RUSAGE_CHILDREN)
            out = subprocess.run(
                [str(build / "tools" / "bench" / "reader_bench"), "--read-once", str(path)],
                check=True, capture_output=True, text=True,
            ).stdout
            cpp_times.append(float(re.search(r"read in ([0-9.]+) s", out).group(1)))
            cpp_peaks.append(float(re.search(r"peak memory ([0-9.]+) MB", out).group(1)))
            after = resource.getrusage(resource.RUSAGE_CHILDREN)
            cpp_cpu.append(after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime)

        records_runs = python_runs(path, "records", options.runs, environment)
        numpy_runs = python_runs(path, "numpy", options.runs, environment) if has_numpy() else []

    cpu = min(cpp_cpu)
    print(f"file: {options.entities} entities, {size_mb:.1f} MB (jwc-generate --seed 1), load average"
          f" {os.getloadavg()[0]:.1f} on {os.cpu_count()} processors, {sys.executable}")
    print(f"C++ reader (reader_bench --read-once): {min(cpp_times):.3f} s, processor time of the process"
          f" {cpu:.3f} s, peak memory {min(cpp_peaks):.0f} MB")
    for name, runs in (("records", records_runs), ("numpy", numpy_runs)):
        if not runs:
            print(f"Python, {name}: numpy is not installed")
            continue
        records, read, touch, peak, process = min(runs, key=lambda run: run[4])
        print(f"Python, {name}: processor time of the process {process:.3f} s ({process / cpu:.2f}x the C++ read),"
              f" peak memory {min(run[3] for run in runs):.0f} MB ({min(run[3] for run in runs) / min(cpp_peaks):.2f}x),"
              f" {records} records; read {read:.3f} s, {name} {touch:.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
