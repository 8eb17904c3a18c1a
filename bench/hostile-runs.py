#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A runs folder of three good runs and every kind of entry that once hung, flooded or bloated the list,
for measuring the list and a whole read against them:

    bench/hostile-runs.py build/default/tools/sheettool DIR
    /usr/bin/time -f '%e s, %M kB' build/default/tools/sheettool --history --folder DIR
    /usr/bin/time -f '%e s, %M kB' build/default/tools/sheettool --history-run absurd --folder DIR --trace

absurd.run is the 40 MB record with a right size and checksum whose count of rows asks for 64 bytes of
memory for every byte of it, absurd-4mb.run the same at the largest size read; fifo.run and zero.run are links to a FIFO and to /dev/zero, folder.run a
folder, gone.run a link to nothing, large.run a 64 MB file, later.run a later program's run."""

import os
import shutil
import struct
import subprocess
import sys


def varint(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        out.append(byte | (0x80 if value else 0))
        if not value:
            return bytes(out)


def zigzag(value):
    return (value << 1) ^ (value >> 63)


def fnv1a(data):
    value = 2166136261
    for byte in data:
        value = ((value ^ byte) * 16777619) & 0xFFFFFFFF
    return value


def sealed(body):
    """The record's bytes: magic, version 1, whole size, body, checksum."""
    size = 4 + 1 + 4 + len(body) + 4
    head = b"QVRN" + bytes([1]) + struct.pack("<I", size)
    # A zero byte only multiplies FNV-1a by its prime: the trailing zeros are folded in at once.
    zeros = len(body) - len(body.rstrip(b"\0"))
    value = fnv1a(head + body[:len(body) - zeros]) * pow(16777619, zeros, 1 << 32) & 0xFFFFFFFF
    return head + body + struct.pack("<I", value)


def absurd(size):
    # A sane header: 2025-12-15, the first type, 30 a sheet, one sheet asked, no places, no sheets; then the
    # count of distinct rows, as many as the bytes left, each an empty row of one byte.
    header = (varint(zigzag(1_765_800_000_000)) + varint(0) + varint(zigzag(36)) + varint(zigzag(25))
              + varint(2) + b"A4" + varint(4961) + varint(7016) + bytes([0]) + varint(30) + varint(1)
              + varint(30) + bytes([0]) + varint(0) + varint(0) + varint(0) + varint(0))
    rows = size - 9 - 4 - len(header) - 5
    count = varint(rows)
    return sealed(header + count + bytes(size - 9 - 4 - len(header) - len(count)))


def main(sheettool, folder):
    os.makedirs(folder, exist_ok=True)
    for seed in (1, 2, 3):
        subprocess.run([sheettool, "--run", "Image4Click", "--seed", str(seed), "--sheets", "30", "--count", "30",
                        "--answers", "strip", "--trace", "--keep", folder],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    good = sorted(name for name in os.listdir(folder) if name.endswith(".run"))[0]
    with open(os.path.join(folder, "absurd.run"), "wb") as out:
        out.write(absurd(40 * 1024 * 1024))
    with open(os.path.join(folder, "absurd-4mb.run"), "wb") as out:
        out.write(absurd(4 * 1024 * 1024))
    fifo = os.path.join(folder, "..", os.path.basename(folder) + ".fifo")
    if not os.path.exists(fifo):
        os.mkfifo(fifo)
    os.symlink(os.path.abspath(fifo), os.path.join(folder, "fifo.run"))
    os.symlink("/dev/zero", os.path.join(folder, "zero.run"))
    os.mkdir(os.path.join(folder, "folder.run"))
    os.symlink(os.path.join(folder, "no-such-file"), os.path.join(folder, "gone.run"))
    shutil.copy(os.path.join(folder, good), os.path.join(folder, "large.run"))
    os.truncate(os.path.join(folder, "large.run"), 64 * 1024 * 1024)
    shutil.copy(os.path.join(folder, good), os.path.join(folder, "later.run"))
    with open(os.path.join(folder, "later.run"), "r+b") as later:
        later.seek(4)
        later.write(bytes([2]))


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
