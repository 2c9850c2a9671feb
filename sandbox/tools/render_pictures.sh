#!/usr/bin/env bash
# Renders the sandbox's pictures (sandbox/fixtures/pictures/**/*.svg) to the PNGs beside them,
# three times their drawn size for sharp pictures on dense screens. The PNGs are committed, so
# building needs no renderer; run this again after changing a drawing (rsvg-convert comes from
# librsvg2-bin, which scripts/bootstrap installs).
set -euo pipefail
dir=$(cd "$(dirname "$0")/../fixtures/pictures" && pwd)
count=0
while IFS= read -r -d '' svg; do
  rsvg-convert --zoom 3 --output "${svg%.svg}.png" "$svg"
  count=$((count + 1))
done < <(find "$dir" -name '*.svg' -print0 | sort -z)
echo "$count pictures"
