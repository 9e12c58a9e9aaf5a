"""Speed of reading a transfer file into Python records, beside the C++
reader's on the same file: a benchmark, not a test.

    /usr/bin/python3 python/bench_read.py [BUILD_DIR] [--entities N] [--runs R]

Generates the file (jwc-generate --seed 1 --entities N, 1,000,000 by
default), reads it R times (3 by default) with tools/bench/reader_bench
--read-once and with se2arc.read plus every kind's records, each run in a
process of its own, and prints the best time of each with the steps of the
Python read:

    read     se2arc.read: the library reads the file into its store, and the
             header facts come across
    copy     se2arc_records for every kind: the records copied into one
             buffer per kind
    records  the buffers unpacked (struct.iter_unpack) into dataclasses,
             texts decoded from UTF-8
"""
import argparse
import os
import re
import resource
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPOSITORY = Path(__file__).resolve().parents[1]

# One Python read in a process of its own: prints the seconds of each step
# and the peak memory.
PYTHON_READ = """
import ctypes, resource, sys, time
sys.path.insert(0, sys.argv[2])
import se2arc
from se2arc import _capi, drawing as module
start = time.perf_counter()
d = se2arc.read(sys.argv[1])
read = time.perf_counter()
buffers = {}
for kind, (name, _) in se2arc.KINDS.items():
    count = d.count(kind)
    size = ctypes.sizeof(_capi.RECORD_TYPES[kind])
    buffer = bytearray(count * size)
    if count:
        target = (ctypes.c_char * len(buffer)).from_buffer(buffer)
        module.check(d.handle, _capi.lib.se2arc_records(d.handle, kind, 0, count, target, size))
        del target
    buffers[kind] = buffer
copied = time.perf_counter()
records = 0
with module._no_cycle_collection():
    for kind, buffer in buffers.items():
        records += len(module._CONVERTERS[kind](module._layout(_capi.RECORD_TYPES[kind]).iter_unpack(buffer)))
done = time.perf_counter()
usage = resource.getrusage(resource.RUSAGE_SELF)
print(records, read - start, copied - read, done - copied, usage.ru_maxrss / 1e3, usage.ru_utime + usage.ru_stime)
"""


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

        python_runs = []
        for _ in range(options.runs):
            started = time.perf_counter()
            out = subprocess.run(
                [sys.executable, "-c", PYTHON_READ, str(path), str(REPOSITORY / "python")],
                check=True, capture_output=True, text=True, env=environment,
            ).stdout.split()
            python_runs.append((int(out[0]), *map(float, out[1:]), time.perf_counter() - started))

    best = min(python_runs, key=lambda run: run[1] + run[2] + run[3])
    records, read, copy, convert, peak, _, _ = best
    cpp = min(cpp_times)
    total = read + copy + convert
    # Processor time counts the whole process (start, import, read, records)
    # and stays near its figure on a machine that others keep busy.
    python_cpu = min(run[5] for run in python_runs)
    print(f"file: {options.entities} entities, {size_mb:.1f} MB (jwc-generate --seed 1)")
    print(f"C++ reader (reader_bench --read-once): {cpp:.3f} s, peak memory {min(cpp_peaks):.0f} MB,"
          f" processor time of the process {min(cpp_cpu):.3f} s")
    print(f"Python into records: {total:.3f} s ({total / cpp:.2f}x the C++ read), {records} records,"
          f" peak memory {peak:.0f} MB, processor time of the process {python_cpu:.3f} s"
          f" ({python_cpu / min(cpp_cpu):.2f}x)")
    print(f"  read {read:.3f} s, copy {copy:.3f} s, records {convert:.3f} s")
    return 0


if __name__ == "__main__":
    sys.exit(main())
