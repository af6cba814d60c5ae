"""What the Python tests share: heliora-cli, a year of weather, projects and a sites table."""

import datetime
import os
import subprocess
import tempfile
import unittest

CLI = os.environ.get("HELIORA_CLI", "heliora-cli")


def run_cli(*args, stdin="", env=None, check=True):
    """heliora-cli with the arguments: its standard output, or its failure."""
    result = subprocess.run([CLI, *args], input=stdin, capture_output=True, text=True,
                            env=None if env is None else {**os.environ, **env})
    if check and result.returncode != 0:
        raise AssertionError(f"heliora-cli {' '.join(args)}: {result.returncode} {result.stderr}")
    return result


def weather_year(warmer=0.0):
    """PVGIS CSV weather at Eglisau for 2019: light from 8:00 to 15:00 UTC, brighter from April
    to September, cloudier every third day, `warmer` kelvin warmer."""
    lines = ["Latitude (decimal degrees): 47.583", "Longitude (decimal degrees): 8.517", "Elevation (m): 400",
             "Irradiance Time Offset (h): 0.1667", "time(UTC),T2m,G(h),Gb(n),Gd(h),WS10m"]
    start = datetime.datetime(2019, 1, 1)
    for hour in range(8760):
        t = start + datetime.timedelta(hours=hour)
        summer = 4 <= t.month <= 9
        cloudy = t.timetuple().tm_yday % 3 == 0
        if 8 <= t.hour <= 15:
            ghi, dni, dhi = (700.0, 600.0, 150.0) if summer else (300.0, 200.0, 100.0)
            if cloudy:
                ghi, dni, dhi = ghi / 3, dni / 10, min(dhi * 1.2, ghi / 3)
        else:
            ghi = dni = dhi = 0.0
        lines.append(f"{t:%Y%m%d:%H%M},{10 + warmer + (8 if summer else 0):.1f},{ghi:.1f},{dni:.1f},{dhi:.1f},"
                     f"{1 + hour % 5:.1f}")
    return "\n".join(lines) + "\n"


class WorkFolder(unittest.TestCase):
    """A test with a folder of its own: a project p.heliora (the default one on 21 June 2019),
    weather files, and a sites table."""

    def setUp(self):
        self._folder = tempfile.TemporaryDirectory()
        self.folder = self._folder.name
        self.project = self.path("p.heliora")
        run_cli("project", "new", self.project, "--date", "2019-06-21")
        os.makedirs(self.path("weather"))
        self.write("weather/a.csv", weather_year())
        self.write("weather/b.csv", weather_year(8))

    def tearDown(self):
        self._folder.cleanup()

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as file:
            file.write(text)
        return self.path(name)

    def sites_table(self, count=24):
        """A sites table of `count` sites on the two weather files, their panels, rows and mounts
        varied, with one site that names no weather file and one tilted beyond 90°."""
        lines = ["name,latitude,longitude,elevation,time zone,weather,tilt,azimuth,rows,pitch,tracker"]
        for i in range(count):
            tracker = ["", "single", "dual", ""][i % 4]
            lines.append(f"Site {i},{47 + i * 0.05:.2f},{8 + i * 0.03:.2f},{400 + 10 * i},1,"
                         f"{'ab'[i % 2]}.csv,{20 + i * 0.5},{170 + i * 1.25},{1 + i % 3},{4 + i % 2},{tracker}")
        lines.append("Dry,47.5,8.5,400,1,,30,180,,,")
        lines.append("Steep,47.5,8.5,400,1,a.csv,95,180,,,")
        return self.write("sites.csv", "\n".join(lines) + "\n")
