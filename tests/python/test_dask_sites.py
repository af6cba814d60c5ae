"""examples/dask_sites.py on a local Dask cluster of two worker processes gives the table of
heliora-cli yield --sites --weather-dir, line by line."""

import os
import sys
import unittest

import distributed

from fixtures import WorkFolder, run_cli

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "examples"))
import dask_sites  # noqa: E402


class DaskSites(WorkFolder):
    def test_two_worker_processes_give_the_batchs_table(self):
        table = self.sites_table(24)
        expected = run_cli("yield", "--year", "--sites", table, "--weather-dir", self.path("weather"), self.project,
                           check=False).stdout
        with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                      dashboard_address=None) as cluster, distributed.Client(cluster) as client:
            self.assertEqual(len(client.nthreads()), 2)
            got = dask_sites.sites_table(client, table, self.path("weather"), self.project, partitions=6)
        self.assertEqual(got.splitlines(), expected.splitlines())
        self.assertIn("The site names no weather file.", got)


if __name__ == "__main__":
    unittest.main()
