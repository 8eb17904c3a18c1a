#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# sheettool keeps a run whichever way it came out, with where its sheets went, or fails saying why; and its
# list of a runs folder ends whatever else is there, naming each entry that is no run.
# usage: keepcheck.sh SHEETTOOL
set -eu
sheettool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
run="--run Image4Click --seed 7 --sheets 2 --count 5 --answers off"

"$sheettool" $run --render "$dir/out.pdf" --keep "$dir/runs" 2>/dev/null
mkdir "$dir/files"
"$sheettool" $run --files "$dir/files" --name s --keep "$dir/runs" 2>/dev/null
"$sheettool" --history --folder "$dir/runs" >"$dir/list"
grep -q "  to $dir/out.pdf  unprinted -\$" "$dir/list"
grep -q "  to $dir/files  unprinted -\$" "$dir/list"

touch "$dir/file"
if "$sheettool" $run --trace --keep "$dir/file/runs" >/dev/null 2>"$dir/err"; then
    echo "a run that could not be kept ended well"; exit 1
fi
grep -q "^sheettool: cannot keep the run in $dir/file/runs: ." "$dir/err"

# A FIFO's open would wait for a writer for ever; a later program's run is no damaged one.
mkfifo "$dir/fifo"
ln -s "$dir/fifo" "$dir/runs/fifo.run"
cp "$(ls "$dir"/runs/2*.run | head -n 1)" "$dir/runs/later.run"
printf '\377' | dd of="$dir/runs/later.run" bs=1 seek=4 conv=notrunc 2>/dev/null
timeout 60 "$sheettool" --history --folder "$dir/runs" >"$dir/list"
test "$(grep -c '  Image4Click  ' "$dir/list")" -eq 2
grep -qx "unreadable fifo.run (not a regular file)" "$dir/list"
grep -qx "newer later.run (made by a newer Quorvel)" "$dir/list"
echo "runs kept and listed"
