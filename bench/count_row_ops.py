#!/usr/bin/env python3
"""Counts the vector operations in the main loop of each shipped row function
of a build, per 32 pixels, from its object code (objdump).

    bench/count_row_ops.py BUILD [BUILD ...]

The classes follow what the pipes of the machine in RESULTS.md take: A runs
on two of its four vector pipes (saturating add and subtract, multiplies,
absolute value, sign, compares into AVX-512 masks), B on the other two
(shifts), S on two (shuffles, packs, blends, permutes, widening), C on all
four (plain add and subtract, minimum and maximum, logic, compares into
vectors, masked moves). An AVX-512 operation counts once but takes two
256-bit pipe slots. Loads count separate and folded ones; register copies
are not counted. The main loop is the longest loop of the function whose
body works on the path's own registers.
"""

import re
import subprocess
import sys

PATHS = [("avx512", "Avx512Lanes", 32, "zmm"), ("avx2", "Avx2Lanes", 16, "ymm"), ("sse41", "Sse41Lanes", 8, "xmm")]
ROWS = [
    ("loadLuma", r"loadLumaRow<.*::{lanes}, .*PackedLuma>"),
    ("smoothToDetail/binomial", r"smoothToDetailRow<.*::{lanes}, .*PackedLuma, .*Smoothing\)0, \(quillane::ShownStage\)5>"),
    ("smoothToDetail/box", r"smoothToDetailRow<.*::{lanes}, .*PackedLuma, .*Smoothing\)1, \(quillane::ShownStage\)5>"),
    ("smoothToDetail/cross", r"smoothToDetailRow<.*::{lanes}, .*PackedLuma, .*Smoothing\)2, \(quillane::ShownStage\)5>"),
    ("detailToFrame/output", r"detailToFrameRow<.*::{lanes}, .*PackedLuma, \(quillane::ShownStage\)5>"),
]
CLASS_A = ("paddsw", "psubsw", "pmullw", "pmulhw", "pmulhrsw", "pabsw", "psignw", "pmovw2m", "ptestmw")
CLASS_B = ("psraw", "psrlw", "psllw")
CLASS_S = ("perm", "palignr", "packuswb", "punpck", "pmovzxbw", "pblendvb", "pshufb", "pmovwb", "pmovuswb", "pshuf")
SCALAR = ("j", "mov", "lea", "add", "sub", "cmp", "inc", "dec", "cmov", "nop", "test", "shl", "sar", "and", "or",
          "xor", "push", "pop", "kmov", "cs", "prefetch")


def functions(obj):
    out = subprocess.run(["objdump", "-d", "--no-show-raw-insn", "-C", obj], capture_output=True, text=True).stdout
    funcs, current = {}, None
    for line in out.split("\n"):
        head = re.match(r"^[0-9a-f]+ <(.*)>:$", line)
        if head:
            current = funcs.setdefault(head.group(1), [])
            continue
        insn = re.match(r"^\s+([0-9a-f]+):\s+(.*)$", line)
        if insn and current is not None:
            current.append((int(insn.group(1), 16), insn.group(2).strip()))
    return funcs


def operation_class(insn):
    op = insn.split()[0]
    args = insn[len(op):].strip()
    unmasked = re.sub(r"\{%k\d\}(\{z\})?", "", args).strip()
    base = op[1:] if op.startswith("v") else op
    moves = re.match(r"v?(movdq|movap|movup|lddqu)", op)
    if op.startswith(SCALAR) and not moves and not op.startswith(("movq", "movd")):
        return None
    if moves:
        if "(" in args:
            return "store" if unmasked.endswith(")") else "load"
        return "C" if "{%k" in args else None  # a masked move is a blend; a plain copy is free
    if base.startswith("pmov") and unmasked.endswith(")"):
        return "store"
    if base.startswith("pcmp") and "%k" in unmasked.split(",")[-1]:
        return "A"
    for name, prefixes in (("A", CLASS_A), ("B", CLASS_B), ("S", CLASS_S)):
        if base.startswith(prefixes):
            return name
    return "C"


def main_loop(insns, register, lanes):
    backward = []
    for address, insn in insns:
        jump = re.match(r"j\w+\s+([0-9a-f]+)", insn)
        if jump and int(jump.group(1), 16) < address:
            backward.append((int(jump.group(1), 16), address))
    best = None
    for start, end in backward:
        # Innermost loops only: a jump back that spans another loop is not a loop body.
        if any(start <= s and e < end for s, e in backward if (s, e) != (start, end)):
            continue
        body = [i for a, i in insns if start <= a <= end]
        wider = [r for r, n in (("zmm", 32), ("ymm", 16)) if n > lanes]
        if register in " ".join(body) and not any(r in i for i in body for r in wider):
            if best is None or len(body) > len(best):
                best = body
    return best


def count(funcs, pattern, register, lanes):
    names = [n for n in funcs if re.search(pattern, n)]
    if not names:
        return None
    # A path that runs several registers a vector covers that many more samples a pass.
    unrolled = re.search(r"UnrolledLanes<[^<>]*, (\d+)ul>", names[0])
    if unrolled:
        lanes *= int(unrolled.group(1))
    body = main_loop(funcs[names[0]], register, lanes)
    if body is None:
        return None
    tally = dict.fromkeys(["A", "B", "S", "C", "load", "store"], 0)
    for insn in body:
        kind = operation_class(insn)
        if kind is None:
            continue
        tally[kind] += 1
        if kind in "ABSC" and "(" in insn:
            tally["load"] += 1
    return {k: v * 32 / lanes for k, v in tally.items()}  # three registers of 8 cover 24: not a divisor of 32


def figure(v):
    return "%d" % v if v == int(v) else "%.1f" % v


def main(builds):
    print("%-8s %-26s %4s %4s %4s %4s %6s %5s %6s  %s" % ("path", "row", "A", "B", "S", "C", "total", "loads", "stores", "build"))
    for path, lanes_type, lanes, register in PATHS:
        for build in builds:
            funcs = functions("%s/core/simd/CMakeFiles/quillane_simd.dir/row_functions_%s.cpp.o" % (build, path))
            for row, pattern in ROWS:
                c = count(funcs, pattern.format(lanes=lanes_type), register, lanes)
                if c:
                    total = c["A"] + c["B"] + c["S"] + c["C"]
                    print("%-8s %-26s %4s %4s %4s %4s %6s %5s %6s  %s" % (
                        path, row, *(figure(c[k]) for k in "ABSC"), figure(total), figure(c["load"]),
                        figure(c["store"]), build))


if __name__ == "__main__":
    main(sys.argv[1:] or ["build"])
