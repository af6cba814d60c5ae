#!/usr/bin/env python3
"""The yields of a sites table under each site's weather file on a Dask cluster.

The table is read once, split into partitions, and each partition's sites run on a worker
through heliora.weather_yield; the result is the table heliora-cli yield --sites TABLE
--weather-dir DIR writes, line by line in the table's order:

    python3 examples/dask_sites.py --sites sites.csv --weather-dir weather --project p.heliora

Without --scheduler a local cluster of --workers processes is started; with it (an address
such as tcp://10.0.0.5:8786) the sites run on that cluster, whose workers import heliora.
"""

import argparse
import sys

import dask.bag
import distributed

import heliora


def site_lines(rows, weather_dir, project, kind, options):
    """The table's lines of the rows: each site's figures, or the message it failed with."""
    lines = []
    for row in rows:
        try:
            figures = heliora.weather_yield(row, weather_dir=weather_dir, project=project, kind=kind, **options)
            lines.append(heliora.site_line(row, figures))
        except (ValueError, OSError) as error:
            lines.append(heliora.site_line(row, message=str(error)))
    return lines


def sites_table(client, sites, weather_dir, project=None, kind="year", partitions=None, **options):
    """The whole table as text: the header, then a line a site in the table's order."""
    rows = heliora.read_sites(sites)
    count = partitions or max(1, min(len(rows), 4 * len(client.nthreads())))
    bag = dask.bag.from_sequence(rows, npartitions=count)
    lines = bag.map_partitions(site_lines, weather_dir, project, kind, options).compute()
    return heliora.SITES_HEADER + "".join(lines)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--sites", required=True, help="the sites table (CSV)")
    parser.add_argument("--weather-dir", required=True, help="the folder of the sites' weather files")
    parser.add_argument("--project", help="the project file of the other parameters (default: the default project)")
    parser.add_argument("--kind", default="year", choices=("day", "month", "year"))
    parser.add_argument("--scheduler", help="a running cluster's scheduler address")
    parser.add_argument("--workers", type=int, default=2, help="the local cluster's worker processes")
    args = parser.parse_args(argv)
    if args.scheduler:
        client = distributed.Client(args.scheduler)
    else:
        cluster = distributed.LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                                           dashboard_address=None)
        client = distributed.Client(cluster)
    with client:
        table = sites_table(client, args.sites, args.weather_dir, args.project, args.kind)
    sys.stdout.write(table)
    return 0 if all(line.split(",")[2] for line in table.splitlines()[1:]) else 1


if __name__ == "__main__":
    sys.exit(main())
