"""examples/slurm_array.sh run as each task of a Slurm array (its variables set by hand):
the shards together are the single run's table, and a task run again replaces its file."""

import glob
import os
import subprocess
import unittest

from fixtures import CLI, WorkFolder, run_cli

SCRIPT = os.path.join(os.path.dirname(__file__), "..", "..", "examples", "slurm_array.sh")


class SlurmArray(WorkFolder):
    def run_task(self, task, count, again=False):
        environment = {**os.environ, "HELIORA_CLI": CLI, "SLURM_ARRAY_TASK_ID": str(task),
                       "SLURM_ARRAY_TASK_COUNT": str(count), "SLURM_ARRAY_TASK_MIN": "0",
                       "SLURM_ARRAY_TASK_MAX": str(count - 1)}
        if again:
            # sbatch --array=TASK alone: Slurm's array is that one task; the first size is given.
            environment.update(SLURM_ARRAY_TASK_COUNT="1", SLURM_ARRAY_TASK_MIN=str(task),
                               SLURM_ARRAY_TASK_MAX=str(task), HELIORA_SHARD_COUNT=str(count))
        return subprocess.run(["bash", SCRIPT, self.path("sites.csv"), self.path("weather"), self.project,
                               self.path("results")], env=environment, capture_output=True, text=True)

    def test_the_tasks_outputs_joined_are_the_single_run(self):
        table = self.sites_table(10)
        single = run_cli("yield", "--year", "--sites", table, "--weather-dir", self.path("weather"), self.project,
                         check=False).stdout.splitlines()
        for task in range(4):
            result = self.run_task(task, 4)
            # (1 for the shards that hold the table's two sites without a yield)
            self.assertIn(result.returncode, (0, 1), result.stderr)
            self.assertEqual(result.stdout, "")
        parts = sorted(glob.glob(self.path("results/part-*.csv")))
        self.assertEqual(len(parts), 4)
        lines = []
        for part in parts:
            with open(part, encoding="utf-8") as file:
                part_lines = file.read().splitlines()
            self.assertEqual(part_lines[0], single[0])
            lines += part_lines[1:]
        self.assertEqual([single[0]] + sorted(lines, key=lambda line: int(line.split(",")[0])), single)
        # A task run again alone replaces its own file whole, with its own lines.
        before = open(parts[1], encoding="utf-8").read()
        os.remove(parts[1])
        self.assertIn(self.run_task(1, 4, again=True).returncode, (0, 1))
        self.assertEqual(open(parts[1], encoding="utf-8").read(), before)
        self.assertEqual(sorted(glob.glob(self.path("results/*"))), parts), "no file left beside them"


if __name__ == "__main__":
    unittest.main()
