#!/usr/bin/env python3
"""The Python module's overhead: a year of hourly solar_position through heliora, its median of
five runs, over the same computation in C++ (the "solar position year:" line of heliora_bench's
output, given on standard input). Prints "python overhead: R"."""

import re
import sys
import time

import numpy as np

import heliora


def median_seconds(runs=5, calls=20):
    times = np.arange(np.datetime64("2019-01-01T00:00"), np.datetime64("2020-01-01T00:00"), np.timedelta64(1, "h"))
    heliora.solar_position(times, 47.583, 8.517)
    medians = []
    for _ in range(runs):
        start = time.perf_counter()
        for _ in range(calls):
            heliora.solar_position(times, 47.583, 8.517)
        medians.append((time.perf_counter() - start) / calls)
    return float(np.median(medians))


def main():
    native = None
    for line in sys.stdin:
        sys.stdout.write(line)
        found = re.match(r"solar position year: ([0-9.eE+-]+) s", line)
        if found:
            native = float(found.group(1))
    if not native:
        sys.stderr.write("python overhead: not measured, heliora_bench printed no 'solar position year:'\n")
        return 1
    print(f"python overhead: {median_seconds() / native:.3f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
