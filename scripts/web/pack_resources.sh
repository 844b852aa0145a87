#!/usr/bin/env bash
# The browser build's data: scripts/web/pack_resources.sh RESOURCES OUT
# OUT/resources is RESOURCES with every SVG drawing rasterized by the desktop's librsvg at twice its
# size ("<name>.svg@2x.png"; the browser has no SVG library of ours), OUT/fonts the text font.
set -euo pipefail
resources=$1
out=$2
rm -rf "$out.new"
mkdir -p "$out.new/fonts"
cp -r "$resources" "$out.new/resources"
while IFS= read -r -d '' drawing; do
  rsvg-convert --zoom 2 --format png --output "$drawing@2x.png" "$drawing"
  rm "$drawing"
done < <(find "$out.new/resources" -name '*.svg' -print0)
font=${SIEGE_FONT:-$(fc-match --format '%{file}' 'DejaVu Sans')}
if [ ! -f "$font" ]; then
  echo "No DejaVu Sans font found (fonts-dejavu-core; or set SIEGE_FONT)" >&2
  exit 1
fi
cp "$font" "$out.new/fonts/DejaVuSans.ttf"
rm -rf "$out"
mv "$out.new" "$out"
