#!/usr/bin/python3
"""Reference tables for the precise model's tests, computed with astropy.

astropy is an independent implementation of the same astronomy (its own frames and
transformations on top of ERFA's primitives); geographiclib (Python) gives the geodesic
distances. Neither is needed to build or test the program: the tests read the tables.

Run on Debian 12 (packages python3-astropy and python3-geographiclib):

    /usr/bin/python3 tests/astro/reference/make_precise_reference.py

It writes, beside itself:
  sun_directions.csv   the sun's apparent topocentric azimuth and altitude (no refraction)
                       and distance for viewpoints and instants from 1990 to 2090;
  point_crossings.csv  a target point's azimuth, elevation angle (geometric and with
                       terrestrial refraction k d / 2R) and ground distance from the viewpoint,
                       and the instant the sun's refracted centre passes that apparent elevation,
                       rising or setting, solved by bisection to 0.01 s.

Both sides use the same models where the program makes a choice: UT1 = UTC, no polar
motion (astropy would read it from its IERS table and shift the directions by up to about
0.4", 0.39" for these tables; the script prints it), no download of IERS data, the program's refraction
formulas. Times are Japan Standard Time (UTC + 9 h).
"""
import csv
import math
import os
import random
import warnings

import numpy as np
from astropy import units as u
from astropy.coordinates import AltAz, EarthLocation, get_body
from astropy.time import Time
from astropy.utils import iers
from geographiclib.geodesic import Geodesic

iers.conf.auto_download = False
iers.conf.auto_max_age = None
iers.conf.iers_degraded_accuracy = "ignore"
warnings.simplefilter("ignore")

import astropy.coordinates.builtin_frames.intermediate_rotation_transforms as _irt
import astropy.coordinates.builtin_frames.utils as _frame_utils
import astropy.coordinates.erfa_astrom as _erfa_astrom

_with_polar_motion = _erfa_astrom.get_polar_motion


def _no_polar_motion(time):
    zeros = np.zeros(np.shape(time.jd1))
    return zeros, zeros


def set_polar_motion(on):
    for module in (_irt, _frame_utils, _erfa_astrom):
        module.get_polar_motion = _with_polar_motion if on else _no_polar_motion


set_polar_motion(False)

HERE = os.path.dirname(os.path.abspath(__file__))
SUMMIT = (35.362766265869140625, 138.7307891845703125, 3750.0)  # the float32 summit, WGS84
REFRACTION_RADIUS = 6371000.0


def jst_time(date, seconds):
    """astropy Time (UTC) of `seconds` after 0:00 JST of `date` ('YYYY/MM/DD')."""
    y, m, d = (int(x) for x in date.split("/"))
    t = Time(f"{y:04d}-{m:02d}-{d:02d}T00:00:00", scale="utc") + (seconds - 9 * 3600) * u.s
    t.delta_ut1_utc = 0.0
    return t


def sun_altaz(lat, lon, height, t):
    location = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, height * u.m)
    sun = get_body("sun", t, location)
    altaz = sun.transform_to(AltAz(obstime=t, location=location, pressure=0 * u.hPa))
    return altaz.az.deg, altaz.alt.deg, altaz.distance.to(u.au).value


def pressure(elevation):
    return 1013.25 * (1 - 2.25577e-5 * elevation) ** 5.25588


def refraction(true_altitude, elevation, temperature):
    h = max(true_altitude, -1.5)
    arcmin = 1.02 / math.tan(math.radians(h + 10.3 / (h + 5.11)))
    return arcmin / 60 * (pressure(elevation) / 1010) * (283 / (273 + temperature))


def target_direction(observer, target, k):
    """Azimuth, geometric and apparent elevation (degrees), ground distance (m)."""
    o = EarthLocation.from_geodetic(observer[1] * u.deg, observer[0] * u.deg, observer[2] * u.m)
    p = EarthLocation.from_geodetic(target[1] * u.deg, target[0] * u.deg, target[2] * u.m)
    v = np.array([(p.x - o.x).to_value(u.m), (p.y - o.y).to_value(u.m), (p.z - o.z).to_value(u.m)])
    phi, lam = math.radians(observer[0]), math.radians(observer[1])
    up = np.array([math.cos(phi) * math.cos(lam), math.cos(phi) * math.sin(lam), math.sin(phi)])
    north = np.array([-math.sin(phi) * math.cos(lam), -math.sin(phi) * math.sin(lam), math.cos(phi)])
    east = np.array([-math.sin(lam), math.cos(lam), 0.0])
    e, n, z = v @ east, v @ north, v @ up
    azimuth = math.degrees(math.atan2(e, n)) % 360
    elevation = math.degrees(math.atan2(z, math.hypot(e, n)))
    distance = Geodesic.WGS84.Inverse(observer[0], observer[1], target[0], target[1])["s12"]
    apparent = elevation + math.degrees(k * distance / (2 * REFRACTION_RADIUS))
    return azimuth, elevation, apparent, distance


# Viewpoints: near and far (15 to 250 km from the summit), both sides, low and high.
VIEWPOINTS = [
    ("Tanuki Lake", 35.345873, 138.558366, 669.0),
    ("Kugenuma", 35.315790, 139.465682, 4.0),
    ("Skytree", 35.710018, 139.810716, 456.0),
    ("Hirugatake", 35.48628, 139.1388, 1673.0),
    ("Takao", 35.6254, 139.2437, 599.0),
    ("Hijiri", 35.4225, 138.1392, 3013.0),
    ("Inubo", 35.7076, 140.8686, 20.0),
    ("Far west", 35.30, 136.00, 1500.0),
]


def write(name, header, rows, notes):
    path = os.path.join(HERE, name)
    with open(path, "w", newline="") as f:
        for note in notes:
            f.write(f"# {note}\n")
        writer = csv.writer(f, lineterminator="\n")
        writer.writerow(header)
        writer.writerows(rows)
    print(f"wrote {path}: {len(rows)} rows")


def sun_directions():
    rng = random.Random(20270101)
    rows, shifts = [], []
    for index in range(48):
        name, lat, lon, height = VIEWPOINTS[index % len(VIEWPOINTS)]
        year = 1990 + (index * 100) // 47
        date = f"{year:04d}/{rng.randint(1, 12):02d}/{rng.randint(1, 28):02d}"
        # Mostly near sunrise and sunset (the hours that matter), some in the day.
        seconds = rng.choice([rng.uniform(4.5, 7.5), rng.uniform(16, 19.5), rng.uniform(7.5, 16)]) * 3600
        seconds = float(round(seconds))  # whole seconds, as the command line takes them
        t = jst_time(date, seconds)
        az, alt, dist = sun_altaz(lat, lon, height, t)
        set_polar_motion(True)
        az_pm, alt_pm, _ = sun_altaz(lat, lon, height, jst_time(date, seconds))
        set_polar_motion(False)
        shifts.append(max(abs(az_pm - az) * math.cos(math.radians(alt)), abs(alt_pm - alt)) * 3600)
        rows.append([f"{lat:.6f}", f"{lon:.6f}", f"{height:.1f}", date, f"{seconds:.3f}",
                     f"{az:.9f}", f"{alt:.9f}", f"{dist:.12f}"])
    print(f"polar motion from astropy's IERS table moves the sun by up to {max(shifts):.3f} arcsec")
    write("sun_directions.csv",
          ["latitude", "longitude", "height", "date", "jstSeconds", "azimuth", "altitude", "distanceAu"],
          rows,
          ["The sun's apparent topocentric direction (no refraction), astropy " + __import__("astropy").__version__
           + " with UT1 = UTC and no polar motion.",
           "Made by make_precise_reference.py; jstSeconds are seconds after 0:00 JST of the date."])


def crossing(viewpoint, target, date, side, k, temperature):
    """JST seconds of the sun's refracted centre meeting the target's apparent elevation."""
    _, lat, lon, height = viewpoint
    _, _, apparent, _ = target_direction((lat, lon, height), target, k)

    def miss(seconds):
        _, alt, _ = sun_altaz(lat, lon, height, jst_time(date, seconds))
        return alt + refraction(alt, height, temperature) - apparent

    # Sunrise in the morning, sunset in the afternoon: scan in 20-minute steps for the bracket.
    start, end, step = (3 * 3600, 12 * 3600, 1200) if side == "rising" else (12 * 3600, 21 * 3600, 1200)
    low = start
    f_low = miss(low)
    while True:
        high = low + step
        f_high = miss(high)
        if (f_low < 0) != (f_high < 0):
            break
        low, f_low = high, f_high
        if high > end:
            raise RuntimeError(f"no crossing for {viewpoint[0]} on {date}")
    while high - low > 0.01:
        mid = (low + high) / 2
        f_mid = miss(mid)
        if (f_mid < 0) == (f_low < 0):
            low, f_low = mid, f_mid
        else:
            high = mid
    seconds = (low + high) / 2
    az, alt, _ = sun_altaz(lat, lon, height, jst_time(date, seconds))
    return seconds, az, alt + refraction(alt, height, temperature)


def point_crossings():
    rng = random.Random(17760)
    rows = []
    targets = [SUMMIT, (35.3606, 138.7274, 3776.0)]
    for index in range(24):
        viewpoint = VIEWPOINTS[index % len(VIEWPOINTS)]
        _, lat, lon, height = viewpoint
        target = targets[index % 2]
        side = "setting" if lon > target[1] else "rising"
        year = 1990 + (index * 100) // 23
        date = f"{year:04d}/{rng.randint(1, 12):02d}/{rng.randint(1, 28):02d}"
        k = [0.13, 0.0, 0.2][index % 3]
        temperature = [10.0, -5.0, 25.0][(index // 3) % 3]
        seconds, az, alt = crossing(viewpoint, target, date, side, k, temperature)
        t_az, t_el, t_apparent, t_distance = target_direction((lat, lon, height), target, k)
        rows.append([f"{lat:.6f}", f"{lon:.6f}", f"{height:.1f}", f"{target[0]:.15f}", f"{target[1]:.15f}",
                     f"{target[2]:.1f}", f"{k}", f"{temperature}", f"{t_az:.9f}", f"{t_el:.9f}",
                     f"{t_apparent:.9f}", f"{t_distance:.4f}", date, side, f"{seconds:.3f}", f"{az:.9f}",
                     f"{alt:.9f}"])
    write("point_crossings.csv",
          ["latitude", "longitude", "height", "targetLatitude", "targetLongitude", "targetHeight", "k",
           "temperature", "targetAzimuth", "targetElevation", "targetApparentElevation", "groundDistance", "date",
           "side", "jstSeconds", "azimuth", "apparentAltitude"],
          rows,
          ["The sun's refracted centre meets a target point's apparent elevation: astropy "
           + __import__("astropy").__version__ + ", UT1 = UTC, no polar motion, bisection to 0.01 s.",
           "Made by make_precise_reference.py; jstSeconds are seconds after 0:00 JST of the date."])


if __name__ == "__main__":
    sun_directions()
    point_crossings()
