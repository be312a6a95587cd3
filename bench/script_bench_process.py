#!/usr/bin/env python3
"""Whole processes of the script interpreter beside Lua 5.4: script_bench --process runs one
program once (start-up, the parse of the bench's script or chunk, the run, the exit), in
alternating rounds, the two sides' order swapped each round. Prints the median and range of each
side's processor time (user + system) and wall time, and the ratio ours / Lua of the medians.

    bench/script_bench_process.py [--bench build/normal/bench/script_bench] [--rounds 9]
                                  [--cpu 7] [PROGRAM...]
"""
import argparse
import os
import statistics
import subprocess
import time

PROGRAMS = ["fib27", "intloop", "floatloop10", "calls"]


def run_once(command):
    start = time.perf_counter()
    process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        raise SystemExit(f"{' '.join(command)} exited with {status}")
    return usage.ru_utime + usage.ru_stime, wall


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", default="build/normal/bench/script_bench")
    parser.add_argument("--rounds", type=int, default=9)
    parser.add_argument("--cpu", help="pin every process to this core")
    parser.add_argument("programs", nargs="*", default=PROGRAMS)
    options = parser.parse_args()
    pin = ["taskset", "-c", options.cpu] if options.cpu else []
    sides = ["ours", "lua"]
    times = {(p, s): [] for p in options.programs for s in sides}
    for round_number in range(options.rounds):
        order = sides if round_number % 2 == 0 else sides[::-1]
        for program in options.programs:
            for side in order:
                command = pin + [options.bench, "--process", side, program]
                times[(program, side)].append(run_once(command))
    print(f"{'program':<12} {'side':<5} {'cpu ms (median, range)':<28} {'wall ms (median)':<16}")
    for program in options.programs:
        medians = {}
        for side in sides:
            cpu = [t[0] * 1000 for t in times[(program, side)]]
            wall = [t[1] * 1000 for t in times[(program, side)]]
            medians[side] = (statistics.median(cpu), statistics.median(wall))
            spread = f"{statistics.median(cpu):7.1f} ({min(cpu):.1f}-{max(cpu):.1f})"
            print(f"{program:<12} {side:<5} {spread:<28} {statistics.median(wall):7.1f}")
        cpu_ratio = medians["ours"][0] / medians["lua"][0]
        wall_ratio = medians["ours"][1] / medians["lua"][1]
        print(f"{program:<12} ours/lua cpu {cpu_ratio:.2f} wall {wall_ratio:.2f}")


if __name__ == "__main__":
    main()
