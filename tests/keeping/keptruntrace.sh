#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# A kept run's pages, traced from its record, are the pages its run first printed; --history lists it.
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
    "$sheettool" --history --folder "$dir/$answers" 2>/dev/null | grep -q "^$id .* Image16Click  20x4  answers $answers "
done
echo "kept runs trace as first printed"
