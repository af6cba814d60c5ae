#!/usr/bin/env bash
# The yields of a sites table split over a Slurm job array: each task runs its shard (the
# lines whose number is its index + 1 modulo the array's size) and writes it to its own file,
# which appears only when the shard is complete, so that a failed task is simply run again.
#
#   sbatch --array=0-31 examples/slurm_array.sh sites.csv weather/ p.heliora results/
#
# Tasks that failed run again with the array's first size (their shards are their own IDs):
#
#   sbatch --array=5,17 --export=ALL,HELIORA_SHARD_COUNT=32 examples/slurm_array.sh sites.csv weather/ p.heliora results/
#
# and, when all tasks are done, the table in its order:
#
#   (head -n1 results/part-0.csv; tail -q -n+2 results/part-*.csv | sort -t, -k1,1n) > yields.csv
#
#SBATCH --job-name=heliora-sites
#SBATCH --cpus-per-task=4
#SBATCH --time=01:00:00
set -euo pipefail

sites=${1:?the sites table}
weather=${2:?the folder of weather files}
project=${3:?the project file}
results=${4:?the folder of the results}
cli=${HELIORA_CLI:-heliora-cli}

mkdir -p "$results"
count=()
if [ -n "${HELIORA_SHARD_COUNT:-}" ]; then count=(--shard-count "$HELIORA_SHARD_COUNT"); fi
exec "$cli" yield --year --quiet --sites "$sites" --weather-dir "$weather" --shard auto "${count[@]}" \
    --out "$results/part-${SLURM_ARRAY_TASK_ID:?not a Slurm array task}.csv" "$project"
