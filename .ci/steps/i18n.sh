#!/usr/bin/env bash
# Every translation file must pass gettext's own checks (msgfmt --check:
# syntax, header, format strings), as translators' tools will read them.
set -euo pipefail
cd "$(dirname "$0")/../.."

if ! command -v msgfmt >/dev/null 2>&1; then
  echo "i18n: msgfmt is missing (scripts/install-deps.sh installs gettext with PELLIMORE_CI=1)" >&2
  exit 1
fi
failed=0
count=0
for po in assets/i18n/*.po; do
  [ -e "$po" ] || continue
  count=$((count + 1))
  if ! msgfmt --check --output-file=/dev/null "$po"; then
    echo "i18n: $po fails msgfmt --check" >&2
    failed=1
  fi
done
if [ "$count" = 0 ]; then
  echo "i18n: no translation files in assets/i18n" >&2
  exit 1
fi
echo "i18n: $count translation file(s) pass msgfmt --check"
[ "$failed" = 0 ]
