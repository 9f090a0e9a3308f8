#!/usr/bin/env bash
# Writes the map class tables of assets/levels/README.md from the game's own
# registry (`pellimore levels classes`), between the classes:begin/end marks.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$here/build/src/app/pellimore}"
readme="$here/assets/levels/README.md"
tables="$("$bin" levels classes)"
python3 - "$readme" "$tables" <<'PY'
import sys
path, tables = sys.argv[1], sys.argv[2]
text = open(path, encoding="utf-8").read()
begin, end = "<!-- classes:begin -->\n", "<!-- classes:end -->"
a, b = text.index(begin) + len(begin), text.index(end)
open(path, "w", encoding="utf-8").write(text[:a] + tables.rstrip("\n") + "\n" + text[b:])
PY
