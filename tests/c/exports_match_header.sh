#!/usr/bin/env bash
# The library exports exactly the functions that the public header declares: one missing from the
# version script would fail a host at link time, one too many would be an unplanned interface.
set -euo pipefail
header=$1
library=$2
declared=$(grep -o '^TARV_EXPORT [^(]*(' "$header" | sed -E 's/.*[ *]([A-Za-z_0-9]+)\($/\1/' | sort)
exported=$(nm -D --defined-only "$library" | awk '$2 == "T" { sub(/@.*/, "", $3); print $3 }' | sort)
if [[ $declared != "$exported" ]]; then
  echo "declared in the header (<) and exported by the library (>) differ:"
  diff <(echo "$declared") <(echo "$exported") || true
  exit 1
fi
echo "$(wc -l <<<"$declared") exports match the header"
