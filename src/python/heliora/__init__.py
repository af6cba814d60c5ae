"""Heliora's solar geometry, panel optics and yields for NumPy arrays.

Angles are in degrees, azimuths from north through east (180 south), times UTC,
irradiance in W/m², energies in kWh, as in heliora-cli's tables. Every function
releases the interpreter lock while it computes, so that threads run in parallel.
Refused inputs raise ValueError with the program's message; files that cannot be
read raise OSError.
"""

import datetime as _datetime
import os as _os

import numpy as _np

from . import _heliora

__all__ = ["solar_position", "tracker", "stack_transmission", "read_weather", "read_sites",
           "weather_yield", "clear_sky_yield", "site_line", "SITES_HEADER"]

SITES_HEADER = _heliora.SITES_HEADER


def _utc_seconds(times):
    """Whole seconds since 1970 and their fractions, from datetime64 of any unit or seconds."""
    times = _np.asarray(times)
    if times.dtype.kind in "USO":  # ISO texts ("2024-06-21T10:00") or datetime objects, UTC
        times = times.astype("datetime64[us]")
    if _np.issubdtype(times.dtype, _np.datetime64):
        if _np.any(_np.isnat(times)):
            raise ValueError("solar_position: the times hold NaT")
        micro = times.astype("datetime64[us]").astype(_np.int64)
        whole = _np.floor_divide(micro, 1_000_000)
        return whole.astype(_np.float64), (micro - whole * 1_000_000) / 1e6
    seconds = _np.asarray(times, dtype=_np.float64)
    whole = _np.floor(seconds)
    return whole, seconds - whole


def _flat(*arrays):
    """The arrays broadcast to one shape, flattened as float64, and that shape."""
    broadcast = _np.broadcast_arrays(*[_np.asarray(a, dtype=_np.float64) for a in arrays])
    shape = broadcast[0].shape
    return [_np.ascontiguousarray(a).ravel() for a in broadcast], shape


def solar_position(times_utc, latitude, longitude, elevation=0, pressure=1020, temperature=15, delta_t=0):
    """The sun by the NREL Solar Position Algorithm, as heliora-cli spa computes it.

    times_utc: datetime64 of any unit, ISO texts or datetime objects, or seconds since 1970 (UTC). latitude, longitude:
    degrees (negative south and west); elevation: metres; pressure: mbar; temperature: °C;
    delta_t: TT − UT1 in seconds. Inputs broadcast. Returns a dict of arrays: zenith and
    elevation (apparent, refraction included), azimuth, eot (equation of time, minutes).
    """
    whole, fraction = _utc_seconds(times_utc)
    flat, shape = _flat(whole, fraction, latitude, longitude, elevation, pressure, temperature, delta_t)
    zenith, azimuth, eot = _heliora.solar_position(*flat)
    zenith = zenith.reshape(shape)
    return {"zenith": zenith, "azimuth": azimuth.reshape(shape), "elevation": 90 - zenith, "eot": eot.reshape(shape)}


def tracker(zenith, azimuth, axis_tilt=0, axis_azimuth=180, max_angle=60, backtrack=True, gcr=0.35,
            cross_axis_tilt=0):
    """A single-axis tracker's rotation for the sun's apparent zenith angle and azimuth, as
    heliora-cli tracker gives it. Inputs broadcast. Returns a dict of arrays tracker_theta,
    aoi, surface_tilt, surface_azimuth (NaN with the sun down)."""
    flat, shape = _flat(zenith, azimuth, axis_tilt, axis_azimuth, max_angle, _np.asarray(backtrack, dtype=float), gcr,
                        cross_axis_tilt)
    theta, aoi, tilt, surface_azimuth = _heliora.tracker(flat)
    return {"tracker_theta": theta.reshape(shape), "aoi": aoi.reshape(shape), "surface_tilt": tilt.reshape(shape),
            "surface_azimuth": surface_azimuth.reshape(shape)}


def _path(path):
    if path is None:
        return None
    text = _os.fsdecode(_os.fspath(path))
    if "\0" in text:
        raise ValueError("embedded null byte in the path %r" % text)
    return text


def stack_transmission(aoi, project=None, physical=True, absorption=0.008):
    """The panel's layer stack's transmission (0 … 1) at the angles of incidence, degrees:
    the physical thin-film model with the glass's absorption K·L, or (physical=False) the
    coating factors' model of the refraction chart; the stack of the project file, or of the
    default project."""
    angles = _np.asarray(aoi, dtype=_np.float64)
    flat = _np.ascontiguousarray(angles).ravel()
    return _heliora.stack_transmission(flat, _path(project), bool(physical), float(absorption)).reshape(angles.shape)


def read_weather(path, columns=None, time_zone=None, label=None, site=None):
    """A weather file of any format heliora-cli reads (PVGIS typical year or hourly series,
    EPW, TMY3, TMY2, NSRDB PSM, SolarAnywhere, CAMS radiation), read and checked as heliora-cli
    reads it: a dict of arrays times (datetime64[s], UTC), sun_times (the instant each
    record's sun is taken at), ghi, dni, dhi, temp_air, wind_speed, albedo (NaN where the file
    gives none), those of pressure (hPa), precipitable_water (cm), relative_humidity (%),
    temp_dew (°C), precipitation (mm), snow_depth (cm) the file gives, and location
    (latitude, longitude, elevation), format, step_minutes, typical (months from different
    years), label and warnings. A measured table is read by columns ("time=TIMESTAMP,ghi=GHI,
    dni=DNI,dhi=DHI[,temp_air=…][,wind_speed=…][,albedo=…]"), time_zone (hours east of UTC), label
    ("start", "middle" or "end") and site ((latitude, longitude, elevation)), all four given.
    weather_yield takes it back."""
    weather = _heliora.read_weather(_path(path), columns, None if time_zone is None else float(time_zone), label,
                                    None if site is None else [float(v) for v in site])
    weather["times"] = _np.round(weather["seconds"]).astype("datetime64[s]")
    weather["sun_times"] = _np.round(weather["sun_seconds"]).astype("datetime64[s]")
    return weather


def read_sites(path):
    """A sites table, read as heliora-cli yield --sites --weather-dir reads it: a dict a site
    with line, name, error (why the line cannot be read, or None), latitude, longitude,
    elevation, time_zone, and where the table gives them azimuth, tilt, pitch, rows, panels,
    pmpp, weather, horizon, tracker (else None)."""
    return _heliora.read_sites(_path(path))


def _option_text(name, value):
    if isinstance(value, bool):
        return "1" if value else "0"
    if isinstance(value, (list, tuple, _np.ndarray)):
        return ",".join(_option_text(name, v) for v in value)
    if isinstance(value, (int, _np.integer)):
        return str(int(value))
    if isinstance(value, (float, _np.floating)):
        return repr(float(value))
    return str(value)


def _options(options):
    """The keywords as the options' texts: a flag (bifacial) given when true."""
    texts = {}
    for name, value in options.items():
        if value is None:
            continue
        if name == "bifacial":
            if not isinstance(value, (bool, _np.bool_)):
                raise TypeError("bifacial takes True or False, not %r" % (value,))
            if value:
                texts[name] = ""
            continue
        texts[name] = _option_text(name, value)
    return texts


def _date(date):
    if date is None:
        return None
    if isinstance(date, str):
        date = _datetime.date.fromisoformat(date)
    return [date.year, date.month, date.day]


def weather_yield(settings=None, weather=None, *, weather_dir=None, project=None, kind="year", date=None, dst=None,
                  hourly=False, no_settings=False, **options):
    """The yield under a typical year's hourly weather, as heliora-cli yield --weather gives it.

    settings: a project file, or a site's row (a dict as read_sites gives it: the site,
    its panels, rows, horizon and tracker on the project's other parameters), or None for
    the default project. weather: a weather file, or read_weather's dict; or None with
    weather_dir, for a row naming its file there. project: the project file under a row.
    kind: "day", "month" or "year" (of the project's date, or date). The keywords are
    heliora-cli's weather options with underscores: sky, albedo, loss, gamma, optics, u0,
    u1, tracker, axis_tilt, axis_azimuth, max_angle, backtrack, cross_axis_tilt, bifacial,
    bifaciality, height_above_ground, rear_loss, module, cell_type, dc_loss (P or
    [S, W, M, O]), dc_ac, collector ([η0, a1, a2]), fluid_temperature.

    The project file's settings kept beside it (NAME.heliora-weather: the mount, the weather
    and model choices) are read as the windows read them, the keywords applying on them;
    no_settings=True reads none.

    Returns a dict with the JSON's figures (yield_kwh, bars_kwh, ghi_kwh_m2,
    poa_global_kwh_m2, …, losses for photovoltaic fields) and warning; with hourly=True also
    hourly, a dict of arrays with the columns of --hourly.
    """
    row = settings if isinstance(settings, dict) else None
    project_path = _path(project) if row is not None else _path(settings)
    weather_path = weather_arrays = None
    if isinstance(weather, dict):
        weather_arrays = weather
    elif weather is not None:
        weather_path = _path(weather)
    if project_path is None and date is None:
        date = _datetime.date.today()
    result = _heliora.weather_yield(project_path, row, weather_path, weather_arrays, _path(weather_dir),
                                    _options(options), kind, _date(date), dst, bool(hourly), not no_settings)
    if "hourly" in result:
        for column in ("time_utc", "sun_time_utc"):
            result["hourly"][column] = result["hourly"][column].astype("datetime64[s]")
    return result


def clear_sky_yield(project=None, kind="year", date=None, no_settings=False, **options):
    """The yield of the clear-sky model with the months' relative sunshine, as heliora-cli
    yield --day, --month or --year gives it, on the project file (or the default project on
    date, today where none is given); the keywords are the tracker's (tracker, axis_tilt, …).
    Returns a dict: kind, yield_kwh, text, unit, calibration, day_length, bars (in bars_unit)
    and bars_raw. The mount of the project's settings kept beside it is read as the windows
    read it (no_settings=True: none)."""
    if project is None and date is None:
        date = _datetime.date.today()
    return _heliora.clear_sky_yield(_path(project), kind, _date(date), _options(options), not no_settings)


def site_line(row, figures=None, message=""):
    """The line of heliora-cli yield --sites --weather-dir's table for the row: with its
    figures (weather_yield's) or the message it failed with."""
    if figures is not None:
        return _heliora.site_line(row, figures["yield_kwh"], figures["poa_global_kwh_m2"], figures.get("warning", ""))
    return _heliora.site_line(row, None, None, message)
