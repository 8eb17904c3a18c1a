#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A kept run's pages, traced from its record, are the pages its run first printed, and so are those of its
# file carried elsewhere; --history lists it. A file that is no run is refused.
# usage: keptruntrace.sh SHEETTOOL
set -eu
sheettool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
for answers in strip key; do
    "$sheettool" --run Image16Click --seed 11 --sheets 4 --count 20 --answers $answers --trace \
        --keep "$dir/$answers" >"$dir/first" 2>/dev/null
    id=$(ls "$dir/$answers" | sed 's/[.]run$//')
    "$sheettool" --history-run "$id" --folder "$dir/$answers" --trace >"$dir/again" 2>/dev/null
    cmp "$dir/first" "$dir/again"
    cp "$dir/$answers/$id.run" "$dir/carried.quorvel"
    "$sheettool" --history-run "$dir/carried.quorvel" --trace >"$dir/again" 2>/dev/null
    cmp "$dir/first" "$dir/again"
    "$sheettool" --history --folder "$dir/$answers" 2>/dev/null | grep -q "^$id .* Image16Click  20x4  answers $answers "
done
head -c 40 "$dir/carried.quorvel" >"$dir/cut.quorvel"
if "$sheettool" --history-run "$dir/cut.quorvel" --trace >/dev/null 2>"$dir/err"; then
    echo "a cut run file was traced"; exit 1
fi
grep -qx "sheettool: cannot read run file $dir/cut.quorvel: cut short or missing" "$dir/err"
echo "kept runs trace as first printed"
