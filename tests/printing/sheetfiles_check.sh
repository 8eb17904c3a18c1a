#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# 「1 枚ずつのファイル」 through sheettool: 30 sheets with a key make 31 files, each a sound one-page PDF
# without a font. usage: sheetfiles_check.sh SHEETTOOL
set -eu
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$tool" --run Image16Click --seed 7 --sheets 30 --count 5 --answers key --school-form --grade 6 --class 2 \
  --large-print --files "$dir" --name 6年2組
count=$(ls "$dir" | wc -l)
[ "$count" -eq 31 ] || { echo "$count files, not 31"; ls "$dir"; exit 1; }
[ -f "$dir/6年2組-01.pdf" ] && [ -f "$dir/6年2組-30.pdf" ] && [ -f "$dir/6年2組-こたえ.pdf" ] || { ls "$dir"; exit 1; }
for f in "$dir"/*; do
  qpdf --check "$f" > /dev/null || { echo "qpdf finds fault with $f"; exit 1; }
  pages=$(pdfinfo "$f" | awk '/^Pages:/ { print $2 }')
  [ "$pages" = 1 ] || { echo "$f has $pages pages"; exit 1; }
  # pdffonts prints two heading lines and one line per font.
  [ "$(pdffonts "$f" | wc -l)" -eq 2 ] || { echo "$f uses a font"; pdffonts "$f"; exit 1; }
done
echo "31 one-page PDFs without a font"
