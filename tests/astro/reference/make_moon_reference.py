#!/usr/bin/python3
"""Reference tables of the moon for the precise model's tests, computed with astropy.

Beside make_precise_reference.py, whose settings and helpers it shares: UT1 = UTC, no polar
motion, no download of IERS data, the program's refraction formulas, Japan Standard Time.
astropy's built-in ephemeris takes the moon from ERFA's moon98 and the Earth from epv00, as
the program does; the light time (iterated), the observer's place, the aberration, the frames
and the horizon are astropy's own.

Run on Debian 12 (packages python3-astropy and python3-geographiclib):

    /usr/bin/python3 tests/astro/reference/make_moon_reference.py

It writes, beside itself:
  moon_directions.csv  the moon's apparent topocentric azimuth, altitude (no refraction) and
                       distance, its illuminated fraction and bright limb's position angle (from
                       the sun's and the moon's topocentric places), the sun's altitude, and the
                       moon's age (days since the moon's and the sun's apparent geocentric
                       ecliptic longitudes were equal), for viewpoints and instants of 1990-2090;
  moon_crossings.csv   the instant the moon's refracted centre passes a target point's apparent
                       elevation, rising or setting, solved by bisection to 0.01 s;
  moon_horizon.csv     moonrise and moonset: the refracted upper limb on the sea horizon's dip
                       (2.12' times the square root of the height), each to 0.01 s, or empty on a
                       date without one.
"""
import math
import random

import numpy as np
from astropy import units as u
from astropy.coordinates import AltAz, EarthLocation, GeocentricTrueEcliptic, get_body

from make_precise_reference import (SUMMIT, VIEWPOINTS, jst_time, refraction, target_direction, write)

MOON_RADIUS_KM = 1737.4
AU_KM = 149597870.7
SYNODIC_RATE = 360 / 29.530589  # degrees a day


def altaz(body, lat, lon, height, t):
    location = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, height * u.m)
    c = get_body(body, t, location).transform_to(AltAz(obstime=t, location=location, pressure=0 * u.hPa))
    return c


def moon_state(lat, lon, height, t):
    """Azimuth, altitude (degrees), distance (km), semidiameter (degrees) of the moon's centre."""
    m = altaz("moon", lat, lon, height, t)
    distance = m.distance.to_value(u.km)
    return m.az.deg, m.alt.deg, distance, np.degrees(np.arcsin(MOON_RADIUS_KM / distance))


def phase(lat, lon, height, t):
    """Illuminated fraction, bright limb angle (from the zenith's direction toward increasing
    azimuth, degrees), the sun's altitude (degrees)."""
    m = altaz("moon", lat, lon, height, t)
    s = altaz("sun", lat, lon, height, t)
    psi = m.separation(s).rad
    r_moon = m.distance.to_value(u.km)
    r_sun = s.distance.to_value(u.km)
    i = math.atan2(r_sun * math.sin(psi), r_moon - r_sun * math.cos(psi))
    # In the AltAz frame a position angle runs from the zenith's direction toward increasing azimuth.
    chi = m.position_angle(s).deg % 360
    return (1 + math.cos(i)) / 2, chi, s.alt.deg


def longitude_difference(t):
    """The moon's apparent geocentric ecliptic longitude minus the sun's, degrees in [-180, 180)."""
    frame = GeocentricTrueEcliptic(equinox=t)
    moon = get_body("moon", t).transform_to(frame).lon.deg
    sun = get_body("sun", t).transform_to(frame).lon.deg
    return (moon - sun + 180) % 360 - 180


def age(t):
    """Days since the last new moon, by bisection to about 0.1 s."""
    elongation = longitude_difference(t) % 360
    guess = t - (elongation / SYNODIC_RATE) * u.day
    low, high = guess - 1.5 * u.day, guess + 1.5 * u.day
    if high > t:
        high = t
    if longitude_difference(low) >= 0 or longitude_difference(high) < 0:
        raise RuntimeError(f"no new moon bracketed before {t.iso}")
    while (high - low).to_value(u.s) > 0.1:
        mid = low + (high - low) / 2
        if longitude_difference(mid) < 0:
            low = mid
        else:
            high = mid
    return (t - (low + (high - low) / 2)).to_value(u.day)


def spread_case(rng, index, count):
    """The viewpoint and a random date of case `index` of `count`, the years spread over 1990-2090."""
    _, lat, lon, height = VIEWPOINTS[index % len(VIEWPOINTS)]
    year = 1990 + (index * 100) // (count - 1)
    return lat, lon, height, f"{year:04d}/{rng.randint(1, 12):02d}/{rng.randint(1, 28):02d}"


def moon_directions():
    rng = random.Random(20270520)
    rows = []
    for index in range(48):
        lat, lon, height, date = spread_case(rng, index, 48)
        seconds = float(rng.randint(0, 86399))
        t = jst_time(date, seconds)
        az, alt, distance, _ = moon_state(lat, lon, height, t)
        illuminated, chi, sun_altitude = phase(lat, lon, height, t)
        rows.append([f"{lat:.6f}", f"{lon:.6f}", f"{height:.1f}", date, f"{seconds:.3f}", f"{az:.9f}", f"{alt:.9f}",
                     f"{distance:.4f}", f"{illuminated:.6f}", f"{chi:.5f}", f"{sun_altitude:.6f}", f"{age(t):.6f}"])
    write("moon_directions.csv",
          ["latitude", "longitude", "height", "date", "jstSeconds", "azimuth", "altitude", "distanceKm", "illuminated",
           "brightLimbAngle", "sunAltitude", "age"],
          rows,
          ["The moon's apparent topocentric direction (no refraction) and phase, astropy "
           + __import__("astropy").__version__ + " (moon98, epv00) with UT1 = UTC and no polar motion.",
           "Made by make_moon_reference.py; jstSeconds are seconds after 0:00 JST of the date; age in days."])


def bisect(f, low, high, f_low):
    while high - low > 0.01:
        mid = (low + high) / 2
        f_mid = f(mid)
        if (f_mid < 0) == (f_low < 0):
            low, f_low = mid, f_mid
        else:
            high = mid
    return (low + high) / 2


def day_crossing(miss, date_samples, rising):
    """The first crossing of zero in the day's direction: rising - to +, setting + to -."""
    seconds, values = date_samples
    for k in range(len(seconds) - 1):
        a, b = values[k], values[k + 1]
        if (rising and a < 0 <= b) or (not rising and a >= 0 > b):
            return bisect(miss, seconds[k], seconds[k + 1], a)
    return None


def sampled_day(lat, lon, height, date, value):
    """`value(alt, semidiameter)` every 20 minutes through the JST date (both ends)."""
    seconds = np.arange(0, 86400 + 1, 1200.0)
    location = EarthLocation.from_geodetic(lon * u.deg, lat * u.deg, height * u.m)
    t = jst_time(date, 0.0) + seconds * u.s
    t.delta_ut1_utc = 0.0
    m = get_body("moon", t, location).transform_to(AltAz(obstime=t, location=location, pressure=0 * u.hPa))
    distance = m.distance.to_value(u.km)
    semidiameter = np.degrees(np.arcsin(MOON_RADIUS_KM / distance))
    return seconds, [value(a, s) for a, s in zip(m.alt.deg, semidiameter)]


def moon_crossings():
    rng = random.Random(3776)
    rows = []
    targets = [SUMMIT, (35.3606, 138.7274, 3776.0)]
    while len(rows) < 24:
        lat, lon, height, date = spread_case(rng, len(rows), 24)
        target = targets[len(rows) % 2]
        side = "setting" if lon > target[1] else "rising"
        k = [0.13, 0.0, 0.2][len(rows) % 3]
        temperature = [10.0, -5.0, 25.0][(len(rows) // 3) % 3]
        t_az, _, t_apparent, _ = target_direction((lat, lon, height), target, k)

        def miss_of(alt, semidiameter):
            return alt + refraction(alt, height, temperature) - t_apparent

        def miss(seconds):
            _, alt, _, sd = moon_state(lat, lon, height, jst_time(date, seconds))
            return miss_of(alt, sd)

        seconds = day_crossing(miss, sampled_day(lat, lon, height, date, miss_of), side == "rising")
        if seconds is None:
            continue  # no crossing on this date: another date
        az, alt, _, _ = moon_state(lat, lon, height, jst_time(date, seconds))
        illuminated, _, _ = phase(lat, lon, height, jst_time(date, seconds))
        rows.append([f"{lat:.6f}", f"{lon:.6f}", f"{height:.1f}", f"{target[0]:.15f}", f"{target[1]:.15f}",
                     f"{target[2]:.1f}", f"{k}", f"{temperature}", f"{t_az:.9f}", f"{t_apparent:.9f}", date, side,
                     f"{seconds:.3f}", f"{az:.9f}", f"{alt + refraction(alt, height, temperature):.9f}",
                     f"{illuminated:.6f}"])
    write("moon_crossings.csv",
          ["latitude", "longitude", "height", "targetLatitude", "targetLongitude", "targetHeight", "k",
           "temperature", "targetAzimuth", "targetApparentElevation", "date", "side", "jstSeconds", "azimuth",
           "apparentAltitude", "illuminated"],
          rows,
          ["The moon's refracted centre meets a target point's apparent elevation: astropy "
           + __import__("astropy").__version__ + ", UT1 = UTC, no polar motion, bisection to 0.01 s.",
           "Made by make_moon_reference.py; jstSeconds are seconds after 0:00 JST of the date."])


def horizon_events(lat, lon, height, temperature, date):
    dip = -2.12 / 60 * math.sqrt(max(height, 0.0))

    def miss_of(alt, semidiameter):
        upper = alt + semidiameter
        return upper + refraction(upper, height, temperature) - dip

    def miss(seconds):
        _, alt, _, sd = moon_state(lat, lon, height, jst_time(date, seconds))
        return miss_of(alt, sd)

    samples = sampled_day(lat, lon, height, date, miss_of)
    events = []
    for rising in (True, False):
        seconds = day_crossing(miss, samples, rising)
        if seconds is None:
            events += ["", ""]
        else:
            az, _, _, _ = moon_state(lat, lon, height, jst_time(date, seconds))
            events += [f"{seconds:.3f}", f"{az:.9f}"]
    return events


def moon_horizon():
    rng = random.Random(1707)
    rows = []
    for index in range(24):
        lat, lon, height, date = spread_case(rng, index, 24)
        temperature = [10.0, -5.0, 25.0][index % 3]
        rows.append([f"{lat:.6f}", f"{lon:.6f}", f"{height:.1f}", f"{temperature}", date]
                    + horizon_events(lat, lon, height, temperature, date))
    # Dates without a moonrise and without a moonset (the lunar day is longer than the day).
    _, lat, lon, height = VIEWPOINTS[0]
    for missing in (0, 2):  # moonrise, moonset
        for day in range(1, 31):
            date = f"2031/03/{day:02d}"
            events = horizon_events(lat, lon, height, 10.0, date)
            if events[missing] == "":
                rows.append([f"{lat:.6f}", f"{lon:.6f}", f"{height:.1f}", "10.0", date] + events)
                break
    write("moon_horizon.csv",
          ["latitude", "longitude", "height", "temperature", "date", "moonrise", "moonriseAzimuth", "moonset",
           "moonsetAzimuth"],
          rows,
          ["Moonrise and moonset: the moon's refracted upper limb on the sea horizon's dip, astropy "
           + __import__("astropy").__version__ + ", UT1 = UTC, no polar motion, bisection to 0.01 s.",
           "Made by make_moon_reference.py; seconds after 0:00 JST of the date, empty where the date has none."])


if __name__ == "__main__":
    moon_directions()
    moon_crossings()
    moon_horizon()
