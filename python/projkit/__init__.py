"""projkit: UTM coordinates on numpy arrays, with the numbers of projkit's window and projkit-cli.

    >>> import projkit
    >>> projkit.to_utm(34.0, -75.0, zone="18S")
    (500000.0, 3762156.103087192)
    >>> projkit.to_latlon(585360.4, 4428236.1, zone="18T")
    (40.0, -74.0)

Two modes:

* The default mode is the converter's engine: its series and rounded constants on the eight
  spheroids of SPHEROIDS, with angles rounded to single precision where they cross into and out
  of the engine. Its results are bit-identical to the window's and projkit-cli's; it is off an
  exact transverse Mercator by up to 0.3 m near the central meridian and by metres beyond 4
  degrees from it.
* exact=True is GeographicLib's transverse Mercator on the spheroids' defining values, in double
  precision, as `projkit-cli --exact`: about 5 nm within 35 degrees of the central meridian (no
  result beyond). With it, standard_zones=True gives the standard UTM/UPS zones of WGS 84
  ("18n", "32n" for Norway, "n" for UPS) and to_mgrs / from_mgrs read and write MGRS.

Every function takes scalars or numpy arrays of any shape (broadcast against each other) and
answers in the same shape; scalars in, Python scalars out. A point that cannot be converted (out
of range, NaN, no finite result) raises ValueError naming its index in the flattened input and
why, or with errors="nan" gives NaN (and the zone "") for that point. A bad spheroid or zone
text is always a ValueError (but an empty zone text in to_latlon's array is a bad point with
errors="nan", so that to_utm's bad points go back as bad points). The work runs without the GIL and, for arrays over 100,000 points,
on all cores (threads=N to choose); the split changes no bit of the results.
"""

from __future__ import annotations

import numpy as _np

from . import _projkit

__all__ = [
    "__version__",
    "SPHEROIDS",
    "to_utm",
    "to_latlon",
    "find_zone",
    "parse_angle",
    "format_angle",
    "to_mgrs",
    "from_mgrs",
]

#: The project's version, as projkit-cli --version and the package's metadata give it.
__version__: str = _projkit.__version__

#: The spheroid list's texts, in index order: a spheroid is given by its text (any case) or index.
SPHEROIDS: tuple[str, ...] = _projkit.SPHEROIDS

_WGS84 = 6
_PARALLEL_FROM = 100_000


def _errors_to_nan(errors):
    if errors == "raise":
        return False
    if errors == "nan":
        return True
    raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")


def _threads(threads, count):
    if threads is None:
        return _projkit.MAX_THREADS if count > _PARALLEL_FROM else 1
    if isinstance(threads, bool) or not isinstance(threads, int) or threads < 1:
        raise ValueError(f"threads must be a whole number from 1, not {threads!r}")
    return threads


def _numbers(name, value):
    array = _np.asarray(value)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must be real numbers, not {array.dtype}")
    return array


def _texts(name, value):
    array = _np.asarray(value)
    if array.dtype.kind in "OS":
        try:
            array = array.astype(str)
        except (TypeError, ValueError, UnicodeDecodeError) as error:
            raise ValueError(f"{name} must be texts") from error
    if array.dtype.kind != "U":
        raise ValueError(f"{name} must be a text or texts, not {array.dtype}")
    if array.dtype.byteorder == ">":
        array = array.astype(array.dtype.newbyteorder("<"))
    return array


def _flat(arrays, kinds):
    """Broadcasts the arrays; returns the flat contiguous arrays, the shape and whether all were
    scalars."""
    scalar = all(a.ndim == 0 for a in arrays)
    broadcast = _np.broadcast_arrays(*arrays)
    shape = broadcast[0].shape
    flat = []
    for array, kind in zip(broadcast, kinds):
        if kind == "f":
            flat.append(_np.ascontiguousarray(array, dtype=_np.float64).reshape(-1))
        else:
            flat.append(_np.ascontiguousarray(array).reshape(-1))
    return flat, shape, scalar


def _shaped(array, shape, scalar):
    if scalar:
        value = array[0]
        return str(value) if array.dtype.kind == "U" else float(value)
    return array.reshape(shape)


def _spheroid(spheroid):
    return _projkit.spheroid_index(spheroid)


def to_utm(lat, lon, zone=None, spheroid="WGS 84", exact=False, standard_zones=False,
           errors="raise", threads=None):
    """Latitude and longitude (degrees, north and east positive) to UTM (metres).

    Returns (easting, northing) in the given zone, or (zone, easting, northing) when zone is
    None: each point in its own zone, as projkit-cli gives it ("18T"; zone 32V widened for
    Norway, no Svalbard zones; latitudes -80..84 only).

    lat, lon: scalars or arrays of any shape, broadcast against each other.
    zone: a zone text such as "18S" (number and band letter; bands below N are southern, with
        the false northing 10,000,000 m) or None.
    spheroid: a text of SPHEROIDS (any case) or its index 0..7; default WGS 84.
    exact: GeographicLib's transverse Mercator on the defining values, as projkit-cli --exact;
        points more than 35 degrees from the central meridian are bad points.
    standard_zones: with exact=True and zone None, on WGS 84 only: the standard UTM/UPS zones,
        written "18n", "01s", "n", "s".
    errors: "raise" (a ValueError naming the first bad point) or "nan".
    threads: threads to split the work over; default all cores above 100,000 points.

    In the default mode each angle is rounded to single precision first, as the engine takes it,
    and then checked: latitude -90..90 and longitude -180..180 in a given zone. Easting and
    northing are float64 arrays; zones a numpy array of str.
    """
    sph = _spheroid(spheroid)
    nan = _errors_to_nan(errors)
    if zone is not None and not isinstance(zone, str):
        raise ValueError(f"zone must be one zone text such as '18S' or None, not {zone!r}")
    if standard_zones:
        if not exact:
            raise ValueError("standard_zones needs exact=True")
        if zone is not None:
            raise ValueError("standard_zones chooses each point's zone: give no zone")
        if sph != _WGS84:
            raise ValueError("standard_zones works on WGS 84 only")
    (la, lo), shape, scalar = _flat([_numbers("lat", lat), _numbers("lon", lon)], "ff")
    easting, northing, zones = _projkit.forward(la, lo, zone, sph, bool(exact),
                                                bool(standard_zones), nan,
                                                _threads(threads, la.size))
    easting = _shaped(easting, shape, scalar)
    northing = _shaped(northing, shape, scalar)
    if zone is None:
        return _shaped(zones, shape, scalar), easting, northing
    return easting, northing


def to_latlon(easting, northing, zone, spheroid="WGS 84", exact=False, standard_zones=False,
              errors="raise", threads=None):
    """UTM (metres, false easting and northing included) to latitude and longitude (degrees).

    Returns (lat, lon).

    easting, northing: scalars or arrays of any shape.
    zone: one zone text ("18T") or an array of them, broadcast against the points. With
        standard_zones=True (exact only, WGS 84) the texts are "18n", "01s", "n" or "s": the
        hemisphere letter lower case, since in a zone text "18S" is band S, north of the equator.
    spheroid, exact, errors, threads: as in to_utm.

    The default mode gives single-precision angles (as float64 values) and does not bring
    longitudes into -180..180; the exact mode gives double precision, longitudes in -180..180.
    Zone texts are all checked before any point is converted; with errors="nan" an empty zone
    text (what to_utm gives a bad point) is a bad point, so that such results go back as NaN.
    """
    sph = _spheroid(spheroid)
    nan = _errors_to_nan(errors)
    if standard_zones:
        if not exact:
            raise ValueError("standard_zones needs exact=True")
        if sph != _WGS84:
            raise ValueError("standard_zones works on WGS 84 only")
    arrays = [_numbers("easting", easting), _numbers("northing", northing)]
    if isinstance(zone, str):
        (e, n), shape, scalar = _flat(arrays, "ff")
        zones = zone
    else:
        (e, n, zones), shape, scalar = _flat(arrays + [_texts("zone", zone)], "ffU")
    lat, lon = _projkit.inverse(e, n, zones, sph, bool(exact), bool(standard_zones), nan,
                                _threads(threads, e.size))
    return _shaped(lat, shape, scalar), _shaped(lon, shape, scalar)


def find_zone(lat, lon, errors="raise", threads=None):
    """The UTM zone text ("18T") of each point, as the window's Find UTM Zone and
    projkit-cli --find-zone give it: angles rounded to single precision, latitudes -80..84,
    longitudes -180..180, zone 32V widened, no Svalbard zones. A str for scalars, else a numpy
    array of str."""
    nan = _errors_to_nan(errors)
    (la, lo), shape, scalar = _flat([_numbers("lat", lat), _numbers("lon", lon)], "ff")
    zones = _projkit.find_zone(la, lo, nan, _threads(threads, la.size))
    return _shaped(zones, shape, scalar)


def to_mgrs(lat, lon, precision=5, errors="raise", threads=None):
    """WGS 84 latitude and longitude to MGRS references in the standard zones (exact mode,
    GeographicLib's MGRS), truncated as MGRS references are to `precision` digits of each
    coordinate: 5 is 1 m (projkit-cli --exact --mgrs), 11 is 1 micrometre, 0 the 100 km square.
    """
    nan = _errors_to_nan(errors)
    if isinstance(precision, bool) or not isinstance(precision, int) or not 0 <= precision <= 11:
        raise ValueError(f"precision must be 0..11 digits, not {precision!r}")
    (la, lo), shape, scalar = _flat([_numbers("lat", lat), _numbers("lon", lon)], "ff")
    references = _projkit.to_mgrs(la, lo, precision, nan, _threads(threads, la.size))
    return _shaped(references, shape, scalar)


def from_mgrs(reference, errors="raise", threads=None):
    """MGRS references to (lat, lon) of the centre of each square (exact mode, WGS 84). A grid
    zone alone ("18T") names no point and is a bad point."""
    nan = _errors_to_nan(errors)
    (texts,), shape, scalar = _flat([_texts("reference", reference)], "U")
    lat, lon = _projkit.from_mgrs(texts, nan, _threads(threads, texts.size))
    return _shaped(lat, shape, scalar), _shaped(lon, shape, scalar)


def parse_angle(text, dms=False):
    """An angle text to degrees, as projkit-cli reads it: decimal ("34.2093", wholly a number)
    or with dms=True degrees, minutes and seconds ("34,12,33.55"; a southern or western angle
    carries the minus on every part, "-34,-12,-33.55"). The value is single precision (as a
    float), as the window reads it. A text or an array of texts; ValueError for a text that is
    not an angle."""
    if isinstance(text, str):
        return _projkit.parse_angle(text, bool(dms))
    texts = _texts("text", text)
    return _np.array([_projkit.parse_angle(str(t), bool(dms)) for t in texts.reshape(-1)],
                     dtype=_np.float64).reshape(texts.shape)


def format_angle(angle, dms=False):
    """Degrees to text as the window writes angles: "%g" ("34.2093"), or with dms=True
    degrees, minutes and seconds to a tenth of a second ("34,12,33.6"; the seconds are not
    carried, so "34,11,60.0" can appear). The angle is rounded to single precision first. A
    str for a scalar, else a numpy array of str."""
    array = _numbers("angle", angle)
    if array.ndim == 0:
        return _projkit.format_angle(float(array), bool(dms))
    texts = [_projkit.format_angle(float(a), bool(dms)) for a in array.reshape(-1)]
    return _np.array(texts, dtype=str).reshape(array.shape)
