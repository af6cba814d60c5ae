"""The heliora module gives heliora-cli's figures to the last printed digit, refuses what
heliora-cli refuses, and gives the same results from two threads at once."""

import csv
import io
import json
import os
import threading
import unittest

import numpy as np

import heliora
from fixtures import WorkFolder, run_cli

# 17 October 2003, Golden, Colorado (the SPA report's example) and other instants and sites.
CASES = [  # UTC, latitude, longitude, elevation, pressure, temperature, delta_t
    ("2003-10-17T19:30:30", 39.742476, -105.1786, 1830.14, 820, 11, 67),
    ("2019-06-21T11:10:00", 47.583, 8.517, 400, 1020, 15, 0),
    ("1850-01-01T00:00:00", -33.9, 18.4, 0, 1013, 20, 7),
    ("2100-12-31T23:59:59", 78.2, 15.6, 10, 1000, -10, 120),
]


def spa_table(cases):
    """heliora-cli spa's figures of the cases: zenith, azimuth, eot as it prints them."""
    lines = ["year\tmonth\tday\thour\tminute\tsecond\tlatitude\tlongitude\televation\tpressure\ttemperature\tdelta_t"]
    for when, *site in cases:
        date, time = when.split("T")
        lines.append("\t".join(date.split("-") + time.split(":") + [repr(float(v)) for v in site]))
    out = run_cli("spa", stdin="\n".join(lines) + "\n").stdout.splitlines()
    header = out[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in out[1:]]


def g17(value):
    return "%.17g" % value


class SolarPosition(unittest.TestCase):
    def test_the_figures_of_heliora_cli_spa(self):
        times = np.array([c[0] for c in CASES], dtype="datetime64[s]")
        columns = list(zip(*[c[1:] for c in CASES]))
        sun = heliora.solar_position(times, *[np.array(c) for c in columns])
        for i, expected in enumerate(spa_table(CASES)):
            self.assertEqual(g17(sun["zenith"][i]), expected["zenith"])
            self.assertEqual(g17(sun["azimuth"][i]), expected["azimuth"])
            self.assertEqual(g17(sun["eot"][i]), expected["eot"])
            self.assertEqual(sun["elevation"][i], 90 - sun["zenith"][i])
        # The report's worked example.
        self.assertAlmostEqual(sun["zenith"][0], 50.111622, places=6)
        self.assertAlmostEqual(sun["azimuth"][0], 194.340241, places=6)
        self.assertAlmostEqual(sun["eot"][0], 14.6415, places=4)

    def test_times_of_any_unit_seconds_and_broadcasting(self):
        seconds = np.datetime64("2019-06-21T11:10:00", "s")
        reference = heliora.solar_position(seconds, 47.583, 8.517)["zenith"]
        for times in (seconds.astype("datetime64[ns]"), seconds.astype("datetime64[ms]"),
                      float(seconds.astype(np.int64))):
            self.assertEqual(heliora.solar_position(times, 47.583, 8.517)["zenith"], reference)
        grid = heliora.solar_position(np.array([seconds, seconds + 3600]), np.array([[40.0], [50.0], [60.0]]), 8.5)
        self.assertEqual(grid["azimuth"].shape, (3, 2))
        self.assertEqual(heliora.solar_position(seconds, 47.583, 8.517)["zenith"].shape, ())

    def test_refused_inputs_raise_value_error(self):
        for args in ((0, 91, 0), (0, float("nan"), 0), (np.datetime64("NaT"), 45, 0), (0, 45, 0, 0, -1),
                     (1e13, 45, 0)):
            with self.assertRaises(ValueError, msg=repr(args)):
                heliora.solar_position(*args)


class TrackerAndOptics(unittest.TestCase):
    def test_the_rotations_of_heliora_cli_tracker(self):
        cases = [(30, 100, 0, 180, 60, 1, 0.35, 0), (60, 250, 10, 170, 45, 1, 0.5, 5), (85, 80, 0, 180, 90, 0, 0.4, 0),
                 (95, 80, 0, 180, 60, 1, 0.35, 0)]
        table = "zenith\tazimuth\taxis_tilt\taxis_azimuth\tmax_angle\tbacktrack\tgcr\tcross_axis_tilt\n" + "".join(
            "\t".join(repr(float(v)) for v in case) + "\n" for case in cases)
        out = list(csv.reader(io.StringIO(run_cli("tracker", stdin=table).stdout), delimiter="\t"))[1:]
        result = heliora.tracker(*[np.array(c, dtype=float) for c in zip(*cases)])
        for i, line in enumerate(out):
            for key, expected in zip(("tracker_theta", "aoi", "surface_tilt", "surface_azimuth"), line[8:]):
                value = result[key][i]
                self.assertEqual("NA" if np.isnan(value) else g17(value), expected, key)
        with self.assertRaises(ValueError):
            heliora.tracker(30, 100, axis_tilt=50)

    def test_the_stack_of_heliora_cli_optics(self):
        angles = np.arange(91.0)
        for physical, args in ((True, ["--physical"]), (False, [])):
            out = run_cli("optics", *args).stdout.splitlines()
            expected = [line.split("\t")[2] for line in out]
            got = heliora.stack_transmission(angles, physical=physical)
            self.assertEqual([g17(v) for v in got], expected)
        with self.assertRaises(ValueError):
            heliora.stack_transmission([95])
        with self.assertRaises(OSError):
            heliora.stack_transmission([10], project="/nonexistent/p.heliora")


class Yields(WorkFolder):
    def test_a_weather_run_gives_heliora_clis_json_and_hourly_table(self):
        weather = self.path("weather/a.csv")
        for options, args in (({}, []), ({"module": "huld", "dc_loss": [2, 2, 2, 3], "dc_ac": 1.4, "bifacial": True,
                                          "tracker": "single", "backtrack": False},
                                         ["--module", "huld", "--dc-loss", "2,2,2,3", "--dc-ac", "1.4", "--bifacial",
                                          "--tracker", "single", "--backtrack", "0"])):
            expected = json.loads(run_cli("yield", self.project, "--year", "--weather", weather, *args).stdout)
            got = heliora.weather_yield(self.project, weather, **options)
            for key, value in expected.items():
                if key == "losses":
                    self.assertEqual(got[key], value)
                elif key == "bars_kwh":
                    self.assertEqual(list(got[key]), value)
                else:
                    self.assertEqual(got[key], value, key)
        # From read_weather's records the same; the hours as --hourly writes them.
        records = heliora.read_weather(weather)
        self.assertEqual(records["times"][0], np.datetime64("2019-01-01T00:00:00"))
        self.assertEqual(len(records["ghi"]), 8760)
        hourly = heliora.weather_yield(self.project, records, kind="month", hourly=True)
        table = list(csv.DictReader(io.StringIO(
            run_cli("yield", self.project, "--month", "--weather", weather, "--hourly").stdout)))
        self.assertEqual(len(table), len(hourly["hourly"]["zenith"]))
        for i in (0, 11, len(table) - 1):
            for column, text in table[i].items():
                value = hourly["hourly"][column][i]
                if column.endswith("time_utc"):
                    self.assertEqual(np.datetime_as_string(value) + "Z", text)
                elif column == "group":
                    self.assertEqual(value, text)
                else:
                    self.assertEqual("NA" if np.isnan(value) else "%.10g" % value, text, column)

    def test_the_clear_sky_yield_of_heliora_cli(self):
        for kind in ("day", "year"):
            expected = json.loads(run_cli("yield", self.project, "--" + kind).stdout)
            got = heliora.clear_sky_yield(self.project, kind=kind)
            self.assertEqual(got["yield_kwh"], expected["yield_kwh"])
            self.assertEqual(list(got["bars"]), [bar["energy"] for bar in expected["series"]["bars"]])

    def test_a_sites_row_gives_its_line_of_the_batch(self):
        table = self.sites_table(6)
        expected = run_cli("yield", "--year", "--sites", table, "--weather-dir", self.path("weather"), self.project,
                           check=False).stdout.splitlines()
        lines = [heliora.SITES_HEADER.rstrip("\n")]
        for row in heliora.read_sites(table):
            try:
                figures = heliora.weather_yield(row, weather_dir=self.path("weather"), project=self.project)
                lines.append(heliora.site_line(row, figures).rstrip("\n"))
            except (ValueError, OSError) as error:
                lines.append(heliora.site_line(row, message=str(error)).rstrip("\n"))
        self.assertEqual(lines, expected)

    def test_refused_inputs_and_files(self):
        weather = self.path("weather/a.csv")
        for options in ({"sky": "cloudy"}, {"albedo": 2}, {"loss": 0.14}, {"cell_type": "cis"}, {"colour": "red"},
                        {"dc_loss": [1, 2]}):
            with self.assertRaises(ValueError, msg=repr(options)):
                heliora.weather_yield(self.project, weather, **options)
        with self.assertRaises(ValueError):
            heliora.weather_yield(self.project, weather, kind="week")
        with self.assertRaises(OSError):
            heliora.weather_yield(self.project, self.path("nowhere.csv"))
        with self.assertRaises(OSError):
            heliora.read_weather(self.path("nowhere.csv"))
        with self.assertRaises(ValueError):
            heliora.read_weather(self.write("notes.csv", "some,notes\n"))
        records = heliora.read_weather(weather)
        records["ghi"] = records["ghi"].copy()
        records["ghi"][5] = float("nan")
        with self.assertRaises(ValueError):
            heliora.weather_yield(self.project, records)

    def test_wrong_types_and_empty_options_are_refused_naming_them(self):
        weather = self.path("weather/a.csv")
        records = heliora.read_weather(weather)
        # Each a TypeError naming the key, never a crash of the interpreter.
        for bad in ("abc", object(), [[1, 2], [3]], None, [1.0, "x"]):
            given = dict(records, seconds=bad)
            with self.assertRaisesRegex(TypeError, "'seconds'", msg=repr(bad)):
                heliora.weather_yield(self.project, given)
        with self.assertRaisesRegex(ValueError, "'ghi' holds 3 values"):
            heliora.weather_yield(self.project, dict(records, ghi=[1.0, 2.0, 3.0]))
        with self.assertRaisesRegex(TypeError, "'latitude' is no number"):
            heliora.weather_yield(self.project, dict(records, location={"latitude": "47", "longitude": 8,
                                                                        "elevation": 400}))
        with self.assertRaisesRegex(ValueError, "at most 8784"):
            heliora.weather_yield(self.project, dict(records, seconds=np.zeros(10 ** 6)))
        # The documented times in place of the seconds (the sun's instants to the whole second).
        by_times = {k: v for k, v in records.items() if k not in ("seconds", "sun_seconds")}
        self.assertAlmostEqual(heliora.weather_yield(self.project, by_times)["yield_kwh"],
                               heliora.weather_yield(self.project, records)["yield_kwh"], delta=1e-3)
        # Empty texts are values, refused as heliora-cli refuses them; a flag is True or False.
        for name in ("tracker", "module", "sky", "optics", "gamma", "albedo", "cell_type", "dc_loss", "collector"):
            with self.assertRaises(ValueError, msg=name):
                heliora.weather_yield(self.project, weather, **{name: ""})
        with self.assertRaises(TypeError):
            heliora.weather_yield(self.project, weather, bifacial="no")
        # A row names its site: none is no site at 0 N 0 E.
        with self.assertRaisesRegex(ValueError, "no 'latitude'"):
            heliora.weather_yield({}, weather)
        with self.assertRaisesRegex(TypeError, "'rows' is no number"):
            heliora.weather_yield({"latitude": 47.6, "longitude": 8.5, "elevation": 400, "time_zone": 1, "rows": "3"},
                                  weather)
        with self.assertRaisesRegex(ValueError, "null byte"):
            heliora.read_weather(weather + "\0.csv")

    def test_the_settings_beside_the_project_are_read(self):
        weather = self.path("weather/a.csv")
        self.write("p.heliora-weather", '{"format_version": 3, "albedo": 0.5, "mount": {"type": "single"}}\n')
        with_settings = heliora.weather_yield(self.project, weather)["yield_kwh"]
        self.assertEqual(with_settings, json.loads(run_cli("yield", self.project, "--year", "--weather", weather)
                                                   .stdout)["yield_kwh"])
        self.assertEqual(with_settings, heliora.weather_yield(self.project, weather, no_settings=True, albedo=0.5,
                                                              tracker="single")["yield_kwh"])
        self.assertEqual(heliora.clear_sky_yield(self.project, kind="day")["yield_kwh"],
                         heliora.clear_sky_yield(self.project, kind="day", no_settings=True, tracker="single")["yield_kwh"])

    def test_every_format_and_a_measured_table_are_read(self):
        samples = os.path.join(os.path.dirname(__file__), "..", "data", "weather-samples")
        nsrdb = os.path.join(samples, "nsrdb_psm3_sample.csv")
        records = heliora.read_weather(nsrdb)
        self.assertEqual((records["format"], records["step_minutes"], records["typical"]), ("NSRDB PSM", 30.0, False))
        row = {"latitude": 40.53, "longitude": -108.54, "elevation": 2168, "time_zone": -7}
        # Its records and its file give one figure, as heliora-cli gives it.
        self.assertEqual(heliora.weather_yield(row, records, date="2017-06-21")["yield_kwh"],
                         heliora.weather_yield(row, nsrdb, date="2017-06-21")["yield_kwh"])
        table = self.write("table.csv", "time,g,b,d\n" + "".join(
            "2019-06-21 %02d:%02d,%d,%d,%d\n" % (m // 60, m % 60, 500, 400, 100) for m in range(0, 240, 10)))
        measured = heliora.read_weather(table, columns="time=time,ghi=g,dni=b,dhi=d", time_zone=1, label="end",
                                        site=(47.58, 8.52, 400))
        self.assertEqual((measured["format"], measured["step_minutes"], len(measured["ghi"])), ("table", 10.0, 24))
        self.assertIn("no air temperature", measured["warnings"][0])
        with self.assertRaisesRegex(ValueError, "together"):
            heliora.read_weather(table, columns="time=time,ghi=g,dni=b,dhi=d")

    def test_two_threads_at_once_give_what_one_gives(self):
        weather = self.path("weather/a.csv")
        alone = heliora.weather_yield(self.project, weather, tracker="single")
        times = np.arange(np.datetime64("2019-01-01T00:00"), np.datetime64("2020-01-01T00:00"), np.timedelta64(1, "h"))
        sun = heliora.solar_position(times, 47.583, 8.517)
        results = {}

        def work(name):
            results[name] = (heliora.weather_yield(self.project, weather, tracker="single"),
                             heliora.solar_position(times, 47.583, 8.517))

        threads = [threading.Thread(target=work, args=(n,)) for n in range(2)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        for figures, position in results.values():
            self.assertEqual(figures["yield_kwh"], alone["yield_kwh"])
            self.assertTrue(np.array_equal(position["zenith"], sun["zenith"]))


if __name__ == "__main__":
    unittest.main()
