#!/bin/sh
# Records the virtual register's journal of a screenshot run, a full export
# and an import of that export, for every profile in profiles/.
#
#   scripts/record-journals.sh BINDIR OUTDIR
#
# BINDIR holds ecr-wizard (e.g. build/bin). The clock's Day ... Second reads
# are dropped, as they differ from run to run. To see whether a change alters
# what the dialog asks of the register, record a tree before and after the
# change into two directories and compare them with `diff -r`.
set -eu
bin=$1
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
export QT_QPA_PLATFORM=offscreen
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

withoutClock() {
    grep -Ev '^get (Day|Month|Year|Hour|Minute|Second) ' "$1" > "$2" || true
}

for profile in "$root"/profiles/*.xch; do
    name=$(basename "$profile" .xch)
    rm -rf "$work"/*
    mkdir -p "$work/shots"
    "$bin/ecr-wizard" --screenshot "$work/shots" --journal "$work/screenshot" --profile "$profile" >/dev/null 2>&1 \
        || echo "screenshot run failed: $name" >&2
    withoutClock "$work/screenshot" "$out/$name.screenshot"
    "$bin/ecr-wizard" export "$work/export.xch" --journal "$work/export" --profile "$profile" >/dev/null 2>&1 \
        || echo "export failed: $name" >&2
    withoutClock "$work/export" "$out/$name.export"
    if [ -f "$work/export.xch" ]; then
        "$bin/ecr-wizard" import "$work/export.xch" --journal "$work/import" --profile "$profile" >/dev/null 2>&1 \
            || echo "import failed: $name" >&2
        withoutClock "$work/import" "$out/$name.import"
    fi
done
