"""projkit: UTM coordinates on numpy arrays, exact to nanometres by default, or with the numbers of
projkit's window (exact=False).

    >>> import projkit
    >>> projkit.to_utm(34.0, -75.0, zone="18S")
    (500000.0, 3762155.97759519)
    >>> projkit.to_latlon(585360.4, 4428236.1, zone="18T", exact=False)
    (40.0, -74.0)
    >>> projkit.to_utm(-34.0, -75.0, zone=18, south=True, exact=False)
    (500000.0, 6237843.896912809)
    >>> projkit.epsg("18T"), projkit.split_zone("18T")
    (32618, (18, 'T', False))

Zones are texts such as "18T" (number and band), or numbers with south=; epsg, split_zone and
zone_text turn one into the other. projkit.pandas, projkit.dask and projkit.geopandas work on
frames.

Two engines:

* exact=True, the default: the full transverse Mercator series (Krüger's, to sixth order) on the
  spheroids' defining values, in double precision, as projkit-cli gives it: about 5 nm within
  the zone. With it, standard_zones=True gives the standard UTM/UPS zones of WGS 84 ("18n",
  "32n" for Norway, "n" for UPS), convergence=True adds the meridian convergence and the point
  scale, and to_mgrs / from_mgrs read and write MGRS.
* exact=False is the window's engine: its series and rounded constants on the eight spheroids
  of SPHEROIDS, with angles rounded to single precision where they cross into and out of the
  engine. Its results are bit-identical to the window's and `projkit-cli --legacy`'s; it is off
  an exact transverse Mercator by up to 0.3 m near the central meridian and by metres beyond 4
  degrees from it. It was the default before 1.1 (docs/CHANGELOG.md says how to keep it).

Every function takes scalars or numpy arrays of any shape (broadcast against each other) and
answers in the same shape; scalars in, Python scalars out. Arrays that each hold their values
along one axis but would broadcast into a grid of every point with every other ((N, 1) with
(N,), a frame's column taken as a matrix) are a ValueError: np.meshgrid makes a grid on purpose.
to_utm, to_latlon, find_zone, to_mgrs and from_mgrs take xarray DataArrays too and give
DataArrays back with the inputs' dimensions and coordinates (aligned and broadcast as xarray
does it: coordinates that disagree are a ValueError, dimensions of different names a grid).

A point that cannot be converted raises ValueError naming its index in the flattened input and
why, or with errors="nan" gives NaN (and the zone "") for that point: NaN or missing (None,
pandas' NA, a masked array's masked entry), a latitude outside -90..90 or a longitude outside
-180..180, a latitude on the other side of the equator from the zone's band (bands C..M lie
south of it, N..X north), a point whose UTM X would lie outside 0..1,000,000 m or UTM Y outside
the zone's northings (-9,100,000..9,600,000 m north, 900,000..19,600,000 m south), such grid
values given to to_latlon, and in band S a point outside 24..48 degrees north (a southern zone
takes a band C..M; the message names it). These are the refusals of projkit-cli and the window,
worded alike. A bad spheroid or a zone text that is not a zone number 1..60 and a band letter
C..X without I and O ("18", "61T", "18I") is always a ValueError (but a missing or empty zone in
an array is a bad point with errors="nan", so that to_utm's bad points go back as bad points; a
column of zone numbers may be of any dtype, nullable Int64 or float64 with gaps too). A value
among numbers that is no number (a text such as "40°26'N" in a column read as texts) is always a
TypeError naming its point. Integer arguments take numpy's integers too. The work runs without
the GIL, in blocks with a look for Ctrl-C between them, and for arrays over 100,000 points on all
cores (threads=N to choose); the split changes no bit of the results.
"""

from __future__ import annotations

import decimal as _decimal
import functools as _functools
import inspect as _inspect
import numbers as _numbers_module
import operator as _operator

import numpy as _np

from . import _projkit

__all__ = [
    "__version__",
    "SPHEROIDS",
    "to_utm",
    "to_latlon",
    "shift_datum",
    "list_datums",
    "DatumShift",
    "find_zone",
    "parse_angle",
    "parse_pair",
    "format_angle",
    "to_mgrs",
    "from_mgrs",
    "epsg",
    "split_zone",
    "zone_text",
    "spheroid_index",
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


_INT_MAX = 2**31 - 1


def _whole(name, value, low, high):
    """A Python int from any integer (numpy's too), low..high, or a ValueError naming it."""
    if isinstance(value, (bool, _np.bool_)):
        raise ValueError(f"{name} must be a whole number from {low} to {high}, not {value!r}")
    try:
        number = _operator.index(value)
    except TypeError:
        raise ValueError(
            f"{name} must be a whole number from {low} to {high}, not {value!r}") from None
    if not low <= number <= high:
        raise ValueError(f"{name} must be a whole number from {low} to {high}, not {number}")
    return number


def _threads(threads, count):
    if threads is None:
        return _projkit.MAX_THREADS if count > _PARALLEL_FROM else 1
    return _whole("threads", threads, 1, _INT_MAX)


def _is_dataarray(value):
    """Whether value is an xarray DataArray (without importing xarray)."""
    return type(value).__name__ == "DataArray" and hasattr(value, "dims") and \
        hasattr(value, "coords")


def _missing(value):
    """Whether an element of an object array is a missing value: None, NaN, pandas' NA/NaT."""
    if value is None:
        return True
    if isinstance(value, (float, _np.floating)):
        return bool(_np.isnan(value))
    return type(value).__name__ in ("NAType", "NaTType")


def _refuse_text(name, index, value):
    """A value that is no number where numbers belong: a fault of the data's type, not a bad
    point, so always an error; it names the point (the pandas helpers name the row)."""
    raise TypeError(f"point {index}: {name} must be real numbers, not {value!r}")


def _object_numbers(name, flat):
    """The numbers of a flat object array: missing values (None, NaN, pandas' NA) become NaN;
    anything else that is no real number (a text, a bool) is refused, naming its point."""
    try:  # the usual case, numbers only: no Python loop
        array = _np.asarray(flat.tolist())
        if array.dtype.kind in "fiu" and array.shape == flat.shape:
            return array
    except (TypeError, ValueError):
        pass
    numbers = _np.empty(len(flat), dtype=_np.float64)
    for index, v in enumerate(flat):
        if _missing(v):
            numbers[index] = _np.nan
        elif isinstance(v, (_numbers_module.Real, _decimal.Decimal)) and \
                not isinstance(v, (bool, _np.bool_)):
            numbers[index] = float(v)  # Decimal: what databases hand numeric columns over as
        else:
            _refuse_text(name, index, v)
    return numbers


def _numbers(name, value):
    """Real numbers as a numpy array; missing values (None, pandas' NA, a nullable dtype's
    gaps, a masked array's masked entries) become NaN, a bad point."""
    if isinstance(value, _np.ma.MaskedArray):
        mask = _np.ma.getmaskarray(value)
        array = _numbers(name, value.data)
        if mask.any():
            array = _np.where(mask, _np.nan, array.astype(_np.float64, copy=False))
        return array
    if _is_dataarray(value):
        value = value.data
    if hasattr(value, "to_numpy") and not isinstance(value, _np.ndarray):
        # pandas: Series, Index and extension arrays such as Float64, Int64
        if getattr(getattr(value, "dtype", None), "kind", "O") in "fiu":
            value = value.to_numpy(dtype=_np.float64, na_value=_np.nan)
        else:  # objects, texts, categories: each value looked at, texts refused
            value = value.to_numpy(dtype=object)
    array = _np.asarray(value)
    if array.dtype.kind == "O":
        array = _object_numbers(name, array.reshape(-1)).reshape(array.shape)
    if array.dtype.kind not in "fiu":
        raise TypeError(f"{name} must be real numbers, not {array.dtype}")
    return array


def _texts(name, value):
    """Texts as a numpy 'U' array; missing values (None, NaN, pandas' NA) become "", the text
    of a bad point. Returns the array and the flat index of the first missing value or None."""
    if isinstance(value, _np.ma.MaskedArray):  # masked entries are missing
        mask = _np.ma.getmaskarray(value).reshape(-1)
        data = _np.asarray(value.data, dtype=object).copy()
        data.reshape(-1)[mask] = None
        return _texts(name, data)
    if _is_dataarray(value):
        value = value.data
    categorical = getattr(value, "cat", None) if hasattr(value, "to_numpy") else None
    if categorical is not None or (hasattr(value, "codes") and hasattr(value, "categories")):
        # pandas' categorical zones: each category's text once, then the codes (-1 missing)
        source = categorical if categorical is not None else value
        codes = _np.asarray(source.codes)
        texts = _np.append(_np.asarray(source.categories, dtype=object).astype(str), "")
        array = texts[codes]
        missing = _np.flatnonzero(codes < 0)
        return array, (int(missing[0]) if len(missing) else None)
    if hasattr(value, "isna") and hasattr(value, "to_numpy") and \
            not isinstance(value, _np.ndarray):
        # pandas: Series, Index, StringDtype; missing values found at once, not a row at a time
        missing = _np.flatnonzero(_np.asarray(value.isna()))
        value = value.to_numpy(dtype=object)
        if len(missing):
            value = value.copy()
            value[missing] = ""
        return _texts(name, value.astype(str))[0], (int(missing[0]) if len(missing) else None)
    elif hasattr(value, "to_numpy") and not isinstance(value, _np.ndarray):
        value = value.to_numpy(dtype=object)
    # A list as objects: numpy would turn a NaN among texts into the text "nan".
    array = _np.asarray(value, dtype=object if isinstance(value, (list, tuple)) else None)
    first_missing = None
    if array.dtype.kind == "O":
        flat = array.reshape(-1)
        missing = [_missing(v) for v in flat]
        if any(missing):
            first_missing = missing.index(True)
            flat = _np.array(["" if m else v for v, m in zip(flat, missing)], dtype=object)
            array = flat.reshape(array.shape)
    if array.dtype.kind in "OS":
        try:
            array = array.astype(str)
        except (TypeError, ValueError, UnicodeDecodeError) as error:
            raise ValueError(f"{name} must be texts") from error
    elif array.dtype.kind == "f" and array.size and _np.isnan(array).all():
        array = _np.full(array.shape, "", dtype="U1")  # a column of missing zones only
        first_missing = 0
    if array.dtype.kind != "U":
        raise ValueError(f"{name} must be a text or texts, not {array.dtype}")
    if array.dtype.byteorder == ">":
        array = array.astype(array.dtype.newbyteorder("<"))
    return array, first_missing


def _zone_numbers(zone):
    """The zone numbers of an array of them as floats, NaN where one is missing (None, NaN,
    pandas' NA, a masked entry); None for an array of texts (or of missing values only)."""
    if isinstance(zone, _np.ma.MaskedArray):
        numbers = _zone_numbers(zone.data)
        if numbers is None:
            return None
        return _np.where(_np.ma.getmaskarray(zone), _np.nan, numbers.astype(_np.float64))
    if _is_dataarray(zone):
        zone = zone.data
    if hasattr(zone, "to_numpy") and not isinstance(zone, _np.ndarray):
        if hasattr(zone, "cat") or hasattr(zone, "categories"):
            return None  # pandas' categorical zones: texts
        if getattr(getattr(zone, "dtype", None), "kind", "O") in "iuf":
            return zone.to_numpy(dtype=_np.float64, na_value=_np.nan)  # Int64 with NA too
        zone = zone.to_numpy(dtype=object)
    array = _np.asarray(zone, dtype=object if isinstance(zone, (list, tuple)) else None)
    if array.dtype.kind in "iu":
        return array
    if array.dtype.kind == "f":
        return array.astype(_np.float64, copy=False)
    if array.dtype.kind != "O":
        return None
    flat = array.reshape(-1)
    # The types first (a pass in C): a column of zone texts, the usual one, is known at once.
    kinds = set(map(type, flat))
    numeric = tuple(t for t in kinds if issubclass(t, (_numbers_module.Real, _decimal.Decimal))
                    and not issubclass(t, (bool, _np.bool_)))
    if not numeric or all(v != v for v in flat if isinstance(v, numeric)):
        return None  # texts, with NaN at most for missing ones
    if any(not issubclass(t, numeric) and t.__name__ not in ("NoneType", "NAType", "NaTType")
           for t in kinds):
        index = next(k for k, v in enumerate(flat)
                     if not isinstance(v, numeric) and not _missing(v))
        raise ValueError(f"point {index}: zone {flat[index]!r} among zone numbers: give zone "
                         "texts or zone numbers, not both")
    return _np.array([_np.nan if _missing(v) else float(v) for v in flat],
                     dtype=_np.float64).reshape(array.shape)


def _zone_number_texts(numbers, south, standard):
    """The zone texts of zone numbers (NaN missing) with south= broadcast against them, and
    the flat index of the first missing one or None. Numbers only missing need no south=."""
    missing = _np.isnan(numbers) if numbers.dtype.kind == "f" else _np.zeros(numbers.shape, bool)
    if south is None:
        if numbers.size and missing.all():  # a column of missing zones only
            return _np.full(numbers.shape, "", dtype="U1"), 0
        raise ValueError("zone numbers need south=True or south=False")
    numbers, southern, missing = _np.broadcast_arrays(numbers, _np.asarray(south, dtype=bool),
                                                      missing)
    filled = _np.where(missing, 1, numbers).reshape(-1)
    whole = filled.astype(_np.int64) if filled.dtype.kind == "f" else filled
    inexact = _np.flatnonzero(whole != filled)
    if len(inexact):  # 18.5, inf: zone_text gives the refusal
        zone_text(float(filled[inexact[0]]), False, standard)
    pairs = _np.stack([whole.astype(_np.int64), southern.reshape(-1).astype(_np.int64)], axis=1)
    unique, inverse = _np.unique(pairs, axis=0, return_inverse=True)
    made = _np.array([_projkit.zone_text(int(n), bool(h), standard) for n, h in unique],
                     dtype="U3")
    texts = _np.empty(numbers.shape, dtype="U3")
    texts.reshape(-1)[:] = made[inverse.reshape(-1)] if len(made) else made
    gaps = _np.flatnonzero(missing.reshape(-1))
    texts.reshape(-1)[gaps] = ""
    return texts, (int(gaps[0]) if len(gaps) else None)


def _zone_texts(zone, south, standard=False):
    """to_utm's and to_latlon's zone: None, a text, a zone number with south=, or an array of
    texts or of numbers (with south= broadcast against them). Returns None, a str or an array
    of texts, and the flat index of the first missing zone or None."""
    if zone is None or isinstance(zone, str):
        if south is not None:
            raise ValueError("south goes with a zone number, not with a zone text or None")
        return zone, None
    if isinstance(zone, (int, _np.integer)) and not isinstance(zone, (bool, _np.bool_)):
        if south is None:
            raise ValueError("a zone number needs south=True or south=False")
        if _np.ndim(south) != 0:
            numbers = _np.broadcast_to(_np.asarray(zone), _np.shape(south))
            return _zone_texts(numbers, south, standard)
        return zone_text(zone, south, standard), None
    numbers = _zone_numbers(zone)
    if numbers is not None:
        return _zone_number_texts(numbers, south, standard)
    if south is not None:
        raise ValueError("south goes with zone numbers, not with zone texts")
    return _texts("zone", zone)


def _raise_missing(first_missing, nan):
    if first_missing is not None and not nan:
        raise ValueError(f"point {first_missing}: no zone (NaN, None, NA or masked); "
                         "errors='nan' makes it a bad point")


def _lined(shape):
    """Whether a shape holds its values along one axis at most: (N,), (N, 1), (1, N)."""
    return sum(1 for n in shape if n > 1) <= 1


def _refuse_grid(arrays, names, shape):
    """Two columns of points given as (N, 1) and (N,) would broadcast into an N x N grid of
    every one with every other: almost always a column taken out of a frame as a matrix, so it
    is refused; a grid is asked for with np.meshgrid."""
    if _lined(shape):
        return
    lined = [(name, a.shape) for a, name in zip(arrays, names) if a.size > 1]
    if len(lined) >= 2 and all(_lined(s) for _, s in lined):
        (first, first_shape), (second, second_shape) = next(
            (a, b) for k, a in enumerate(lined) for b in lined[k + 1:]
            if not _lined(_np.broadcast_shapes(a[1], b[1])))
        raise ValueError(
            f"{first} of shape {first_shape} and {second} of shape {second_shape} would "
            f"broadcast into a {' x '.join(map(str, shape))} grid of every point with every "
            "other: give them one shape (.reshape(-1) each), or np.meshgrid them for a grid")


def _flat(arrays, kinds, names):
    """Broadcasts the arrays; returns the flat contiguous arrays, the shape and whether all were
    scalars."""
    scalar = all(a.ndim == 0 for a in arrays)
    broadcast = _np.broadcast_arrays(*arrays)
    shape = broadcast[0].shape
    _refuse_grid(arrays, names, shape)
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


def _shaped_int(array, shape, scalar):
    return int(array[0]) if scalar else array.reshape(shape)


def _spheroid(spheroid):
    if isinstance(spheroid, _np.integer):
        spheroid = int(spheroid)
    return _projkit.spheroid_index(spheroid)


def _over_dataarrays(arrays, outputs):
    """Lets a function take xarray DataArrays among its array arguments `arrays` and give
    DataArrays back, with the dimensions and coordinates of the inputs: the DataArrays are
    aligned by their coordinates (which must agree, join="exact") and broadcast by their
    dimensions' names, lat along "y" and lon along "x" making a grid, as xarray always does.
    outputs(arguments) counts the function's results for the arguments given."""
    def wrap(function):
        signature = _inspect.signature(function)

        @_functools.wraps(function)
        def call(*args, **kwargs):
            if not any(map(_is_dataarray, args)) and not any(map(_is_dataarray, kwargs.values())):
                return function(*args, **kwargs)  # the usual call, without binding arguments
            bound = signature.bind(*args, **kwargs)
            if not any(_is_dataarray(bound.arguments.get(name)) for name in arrays):
                return function(*args, **kwargs)
            import xarray  # only where a DataArray is given: xarray is no dependency

            bound.apply_defaults()
            given = [name for name in arrays if _is_dataarray(bound.arguments[name]) or (
                not isinstance(bound.arguments[name], str) and bound.arguments[name] is not None
                and _np.ndim(bound.arguments[name]) > 0)]
            count = outputs(bound.arguments)

            def core(*values):
                # xarray hands the values over with their axes lined up but not broadcast: the
                # broadcast is made here, so that a grid by named dimensions is no stray one
                values = _np.broadcast_arrays(*[_np.asarray(v) for v in values])
                arguments = dict(bound.arguments)
                arguments.update(zip(given, values))
                result = function(**arguments)
                if count == 1:
                    return _np.asarray(result)
                return tuple(_np.asarray(r) for r in result)

            return xarray.apply_ufunc(core, *[bound.arguments[name] for name in given],
                                      output_core_dims=[()] * count, join="exact")
        return call
    return wrap


def _to_utm_outputs(arguments):
    return ((2 if arguments["zone"] is not None else 4 if arguments["split_zone"] else 3)
            + (2 if arguments["convergence"] else 0))


def _one_output(arguments):
    return 1


def _two_outputs(arguments):
    return 2


@_over_dataarrays(("lat", "lon", "zone", "south"), _to_utm_outputs)
def to_utm(lat, lon, zone=None, spheroid="WGS 84", exact=True, standard_zones=False,
           errors="raise", threads=None, *, south=None, split_zone=False, convergence=False,
           from_datum=None, to_datum=None, allow_ballpark=False):
    """Latitude and longitude (degrees, north and east positive) to UTM (metres).

    Returns (easting, northing) in the given zone, or (zone, easting, northing) when zone is
    None: each point in its own zone, as projkit-cli gives it ("18T"; zone 32V widened for
    Norway, no Svalbard zones; latitudes -80..84 only). With split_zone=True and zone None the
    zone comes apart: (zone_number, letter, easting, northing), the letter being the band ("T")
    or with standard_zones the hemisphere ("n", "s"; zone number 0 for UPS); a bad point has the
    number 0 and the letter "". With convergence=True two more come last: the meridian
    convergence (degrees, the bearing of grid north clockwise from true north) and the point
    scale, NaN for a bad point.

    lat, lon: scalars or arrays of any shape, broadcast against each other.
    zone: None; a zone text such as "18S" (a zone number 1..60 and a band letter C..X without I
        and O; bands below N are southern, with the false northing 10,000,000 m); a zone number
        1..60 with south=True or False (the hemisphere, for data that knows no band); or an
        array of zone texts, or of zone numbers with south=, one a point (broadcast against lat
        and lon; with errors="nan" a missing or empty zone is a bad point).
    spheroid: a name of the spheroid (any case; "WGS 84", "wgs84", "Airy 1830"; see SPHEROIDS)
        or its index 0..7; default WGS 84.
    exact: True (the default), the exact engine's transverse Mercator on the defining values, as
        projkit-cli gives it; False, the window's engine, as projkit-cli --legacy.
    standard_zones: with exact=True and zone None, on WGS 84 only: the standard UTM/UPS zones,
        written "18n", "01s", "n", "s".
    convergence: with exact=True, the meridian convergence and the point scale too.
    errors: "raise" (a ValueError naming the first bad point) or "nan".
    threads: threads to split the work over; default all cores above 100,000 points.
    from_datum, to_datum: a datum shift first (see shift_datum): lat and lon are on from_datum
        and the UTM on to_datum, on that datum's own ellipsoid (give no spheroid); either
        defaults to WGS 84. The result is then a tuple with the attribute datum_shift (a
        DatumShift: the operation of each point and its accuracy).
    allow_ballpark: with a datum shift, take a ballpark operation (no shift at all) or one of
        unknown accuracy where nothing better covers a point; otherwise such a point is bad.

    With exact=False each angle is rounded to single precision first, as the window's engine
    takes it, and then checked: latitude -90..90 and longitude -180..180 in a given zone. The
    exact engine refuses a point more than 35 degrees from the central meridian. Missing values
    (NaN, None, pandas' NA) are bad points. Easting and northing are float64 arrays; zones a
    numpy array of str.
    """
    sph = _spheroid(spheroid)
    nan = _errors_to_nan(errors)
    shifting = _check_datums(from_datum, to_datum, allow_ballpark, sph, exact, standard_zones)
    zone, missing = _zone_texts(zone, south)
    _raise_missing(missing, nan)
    if standard_zones:
        if not exact:
            raise ValueError("standard_zones needs exact=True")
        if zone is not None:
            raise ValueError("standard_zones chooses each point's zone: give no zone")
        if sph != _WGS84:
            raise ValueError("standard_zones works on WGS 84 only")
    if split_zone and zone is not None:
        raise ValueError("split_zone goes with zone=None: a given zone is known already")
    if convergence and not exact:
        raise ValueError("convergence needs exact=True: the window's engine (exact=False) has "
                         "no convergence or scale")
    arrays = [_numbers("lat", lat), _numbers("lon", lon)]
    if zone is None or isinstance(zone, str):
        (la, lo), shape, scalar = _flat(arrays, "ff", ("lat", "lon"))
        zones = zone
    else:
        (la, lo, zones), shape, scalar = _flat(arrays + [zone], "ffU", ("lat", "lon", "zone"))
    report = None
    ellipsoid = (0.0, 0.0)
    if shifting:
        la, lo, report, ellipsoid = _shift(la, lo, from_datum, to_datum, allow_ballpark, nan,
                                           shape, scalar, "to")
    easting, northing, found, gamma, scale = _projkit.forward(
        la, lo, zones, sph, bool(exact), bool(standard_zones), nan, _threads(threads, la.size),
        bool(convergence), *ellipsoid)
    easting = _shaped(easting, shape, scalar)
    northing = _shaped(northing, shape, scalar)
    extra = ((_shaped(gamma, shape, scalar), _shaped(scale, shape, scalar)) if convergence
             else ())
    if zone is not None:
        return _result((easting, northing) + extra, report)
    if split_zone:
        number, letter, _, _ = _projkit.split_zones(found, bool(standard_zones))
        return _result((_shaped_int(number, shape, scalar), _shaped(letter, shape, scalar),
                        easting, northing) + extra, report)
    return _result((_shaped(found, shape, scalar), easting, northing) + extra, report)


@_over_dataarrays(("easting", "northing", "zone", "south"), _two_outputs)
def to_latlon(easting, northing, zone, spheroid="WGS 84", exact=True, standard_zones=False,
              errors="raise", threads=None, *, south=None, from_datum=None, to_datum=None,
              allow_ballpark=False):
    """UTM (metres, false easting and northing included) to latitude and longitude (degrees).

    Returns (lat, lon).

    easting, northing: scalars or arrays of any shape.
    zone: one zone text ("18T") or an array of them, broadcast against the points; or a zone
        number (or an array of them) with south=True or False. With standard_zones=True (exact
        only, WGS 84) the texts are "18n", "01s", "n" or "s": the hemisphere letter lower case,
        since in a zone text "18S" is band S, north of the equator.
    spheroid, exact, errors, threads: as in to_utm.
    from_datum, to_datum, allow_ballpark: as in to_utm; the UTM is on from_datum (on its own
        ellipsoid) and lat and lon are shifted to to_datum.

    The exact engine (the default) gives double precision, longitudes in -180..180; exact=False
    gives the window's single-precision angles (as float64 values) and does not bring longitudes
    into -180..180.
    Zone texts are all checked before any point is converted; with errors="nan" a missing zone
    (NaN, None, pandas' NA) or an empty one (what to_utm gives a bad point) is a bad point, so
    that such results go back as NaN; with errors="raise" a missing zone is a ValueError.
    """
    sph = _spheroid(spheroid)
    nan = _errors_to_nan(errors)
    shifting = _check_datums(from_datum, to_datum, allow_ballpark, sph, exact, standard_zones)
    if zone is None:
        raise ValueError("to_latlon needs the zone of the points")
    zone, missing = _zone_texts(zone, south, bool(standard_zones))
    _raise_missing(missing, nan)
    if standard_zones:
        if not exact:
            raise ValueError("standard_zones needs exact=True")
        if sph != _WGS84:
            raise ValueError("standard_zones works on WGS 84 only")
    arrays = [_numbers("easting", easting), _numbers("northing", northing)]
    if isinstance(zone, str):
        (e, n), shape, scalar = _flat(arrays, "ff", ("easting", "northing"))
        zones = zone
    else:
        (e, n, zones), shape, scalar = _flat(arrays + [zone], "ffU",
                                              ("easting", "northing", "zone"))
    ellipsoid = (0.0, 0.0)
    if shifting:
        ellipsoid = _datum_ellipsoid(from_datum)
    lat, lon = _projkit.inverse(e, n, zones, sph, bool(exact), bool(standard_zones), nan,
                                _threads(threads, e.size), *ellipsoid)
    report = None
    if shifting:
        lat, lon, report, _ = _shift(lat, lon, from_datum, to_datum, allow_ballpark, nan,
                                     shape, scalar, "from")
    return _result((_shaped(lat, shape, scalar), _shaped(lon, shape, scalar)), report)


class DatumShift:
    """The datum shift of a conversion, PROJ's operations for the points' places.

    source, target: the datums' names.
    operations: every operation the points could get, best first, each a dict with "name",
        "code" ("EPSG:1173"), "accuracy_m" (NaN when unknown), "ballpark", "area",
        "missing_grids" (grids of better operations that are not installed) and "description".
    operation: each point's index into operations (-1 for a bad point), shaped as the points.
    accuracy_m: each point's stated accuracy in metres (NaN for a bad point or when unknown).
    used: the operations the points got, each dict with "points" (how many).
    """

    def __init__(self, source, target, operations, operation, shape, scalar):
        self.source = source
        self.target = target
        self.operations = operations
        flat = _np.asarray(operation)
        accuracy = _np.array([op["accuracy_m"] for op in operations] + [_np.nan])
        self.accuracy_m = _shaped(accuracy[flat], shape, scalar)
        self.operation = _shaped_int(flat, shape, scalar)
        counts = _np.bincount(flat[flat >= 0], minlength=len(operations))
        self.used = [dict(operations[i], points=int(counts[i]))
                     for i in range(len(operations)) if counts[i]]

    def __repr__(self):
        used = "; ".join(f'{op["description"]} ({op["points"]} point'
                         f'{"" if op["points"] == 1 else "s"})' for op in self.used)
        return f"DatumShift({self.source} to {self.target}: {used or 'no point shifted'})"


class ShiftedResult(tuple):
    """A conversion's tuple of results with the datum shift's report as datum_shift."""

    datum_shift: DatumShift


def _result(values, report):
    if report is None:
        return values
    result = ShiftedResult(values)
    result.datum_shift = report
    return result


def _check_datums(from_datum, to_datum, allow_ballpark, sph, exact, standard_zones):
    if from_datum is None and to_datum is None:
        if allow_ballpark:
            raise ValueError("allow_ballpark needs from_datum or to_datum")
        return False
    for name, value in (("from_datum", from_datum), ("to_datum", to_datum)):
        if value is not None and not isinstance(value, (str, int, _np.integer)):
            raise TypeError(f"{name} is a datum name or an EPSG code, not {value!r}")
    if not exact:
        raise ValueError("from_datum and to_datum need exact=True")
    if standard_zones:
        raise ValueError("from_datum and to_datum work in UTM zones, not with standard_zones")
    if sph != _WGS84:
        raise ValueError("with from_datum or to_datum the UTM is on the datum's own ellipsoid: "
                         "give no spheroid")
    return True


def _datum_text(datum):
    return "WGS 84" if datum is None else str(datum)


def _datum_ellipsoid(datum):
    return _projkit.shift_datum(_np.empty(0), _np.empty(0), _datum_text(datum),
                                _datum_text(datum), False, True)[4]


def _shift(lat, lon, from_datum, to_datum, allow_ballpark, nan, shape, scalar, side):
    la, lo, operation, operations, source, target, names = _projkit.shift_datum(
        lat, lon, _datum_text(from_datum), _datum_text(to_datum), bool(allow_ballpark), nan)
    report = DatumShift(names[0], names[1], operations, operation, shape, scalar)
    return la, lo, report, (target if side == "to" else source)


def shift_datum(lat, lon, from_datum=None, to_datum=None, errors="raise",
                allow_ballpark=False):
    """Latitude and longitude (degrees) on from_datum to to_datum, through the operation PROJ
    gives for each point's place (as cs2cs between the two geographic CRSs).

    Returns (lat, lon) with the attribute datum_shift (a DatumShift).

    from_datum, to_datum: a name from list_datums() (any case; "NAD27", "ED50", "Tokyo",
        "Pulkovo 1942") or an EPSG code of a geographic CRS ("EPSG:4267" or 4267); either
        defaults to WGS 84.
    errors: "raise" (a ValueError naming the first refused point and why) or "nan".
    allow_ballpark: take a ballpark operation (no shift at all: errors of up to hundreds of
        metres) or one of unknown accuracy where nothing better covers a point. Without it such
        a point is refused, as is one outside from_datum's area.
    """
    nan = _errors_to_nan(errors)
    _check_datums(_datum_text(from_datum), to_datum, allow_ballpark, _WGS84, True, False)
    (la, lo), shape, scalar = _flat([_numbers("lat", lat), _numbers("lon", lon)], "ff",
                                    ("lat", "lon"))
    missing = _np.isnan(la) | _np.isnan(lo)
    if not nan and missing.any():
        raise ValueError(f"point {int(_np.argmax(missing))}: a missing latitude or longitude")
    la, lo, report, _ = _shift(la, lo, from_datum, to_datum, allow_ballpark, nan, shape, scalar,
                               "to")
    return _result((_shaped(la, shape, scalar), _shaped(lo, shape, scalar)), report)


def list_datums():
    """The datums known by name: a list of (name, EPSG CRS, the CRS's name, its area of use)."""
    return [tuple(row) for row in _projkit.list_datums()]


def split_zone(zone, standard_zones=False):
    """A zone text, or an array of them, apart: (zone_number, letter, south). The letter is the
    band ("18T": 18, "T", False) or with standard_zones=True the hemisphere ("18n": 18, "n",
    False; "n" for UPS North: 0, "n", False). An empty or missing zone (a bad point's) gives 0,
    "", False; any other text that is not a zone is a ValueError."""
    texts, _ = _texts("zone", zone)
    flat = _np.ascontiguousarray(texts).reshape(-1)
    number, letter, south, _ = _projkit.split_zones(flat, bool(standard_zones))
    scalar = texts.ndim == 0
    if scalar:
        return int(number[0]), str(letter[0]), bool(south[0])
    return number.reshape(texts.shape), letter.reshape(texts.shape), south.reshape(texts.shape)


def zone_text(number, south, standard_zones=False):
    """The zone text to_utm and to_latlon take for a zone number 1..60 and a hemisphere, for data
    that knows no band: "18N" in the north, "18M" in the south (the bands either side of the
    equator: a zone's projection takes only the hemisphere from its band); with
    standard_zones=True the standard zones' "18n" / "18s" (and for UPS, the number 0, "n" /
    "s")."""
    if isinstance(number, (bool, _np.bool_)):
        raise ValueError(f"no UTM zone {number!r} (zones are 1..60)")
    try:
        number = _operator.index(number)
    except TypeError:
        raise ValueError(f"no UTM zone {number!r} (zones are 1..60)") from None
    return _projkit.zone_text(number, bool(south), bool(standard_zones))


def spheroid_index(spheroid):
    """The index 0..7 in SPHEROIDS of a spheroid name in any of its usual spellings ("WGS 84",
    "wgs84", "Airy 1830") or of an index; ValueError for an unknown one."""
    return _spheroid(spheroid)


def epsg(zone, standard_zones=False):
    """The EPSG code of a zone text's UTM zone on WGS 84 (an int, or an int32 array for an array
    of texts): 32600 + number in the north, 32700 + number in the south ("18T" 32618, "18G"
    32718); with standard_zones=True of "18n" / "18s", and 32661 / 32761 for UPS ("n" / "s").
    An empty or missing zone (a bad point's) gives 0. The codes name WGS 84 UTM: coordinates on
    another spheroid are not in these systems."""
    texts, _ = _texts("zone", zone)
    flat = _np.ascontiguousarray(texts).reshape(-1)
    codes = _projkit.split_zones(flat, bool(standard_zones))[3]
    return int(codes[0]) if texts.ndim == 0 else codes.reshape(texts.shape)


@_over_dataarrays(("lat", "lon"), _one_output)
def find_zone(lat, lon, errors="raise", threads=None, exact=True):
    """The UTM zone text ("18T") of each point, as projkit-cli --find-zone gives it, and the zone
    to_utm converts a point in when given no zone: latitudes -80..84, longitudes -180..180,
    zone 32V widened, no Svalbard zones. The edges are compared with the angles as given
    (17.9999999999 east is zone 33); with exact=False with the angles rounded to single
    precision, as the window's Find UTM Zone and projkit-cli --legacy --find-zone find it (34).
    A str for scalars, else a numpy array of str."""
    nan = _errors_to_nan(errors)
    (la, lo), shape, scalar = _flat([_numbers("lat", lat), _numbers("lon", lon)], "ff",
                                    ("lat", "lon"))
    zones = _projkit.find_zone(la, lo, nan, _threads(threads, la.size), bool(exact))
    return _shaped(zones, shape, scalar)


@_over_dataarrays(("lat", "lon"), _one_output)
def to_mgrs(lat, lon, precision=5, errors="raise", threads=None):
    """WGS 84 latitude and longitude to MGRS references in the standard zones (exact mode,
    GeographicLib's MGRS), truncated as MGRS references are to `precision` digits of each
    coordinate: 5 is 1 m (projkit-cli --exact --mgrs), 11 is 1 micrometre, 0 the 100 km square.
    """
    nan = _errors_to_nan(errors)
    precision = _whole("precision", precision, 0, 11)
    (la, lo), shape, scalar = _flat([_numbers("lat", lat), _numbers("lon", lon)], "ff",
                                    ("lat", "lon"))
    references = _projkit.to_mgrs(la, lo, precision, nan, _threads(threads, la.size))
    return _shaped(references, shape, scalar)


@_over_dataarrays(("reference",), _two_outputs)
def from_mgrs(reference, errors="raise", threads=None):
    """MGRS references to (lat, lon) of the centre of each square (exact mode, WGS 84). A grid
    zone alone ("18T") names no point and is a bad point."""
    nan = _errors_to_nan(errors)
    (texts,), shape, scalar = _flat([_texts("reference", reference)[0]], "U", ("reference",))
    lat, lon = _projkit.from_mgrs(texts, nan, _threads(threads, texts.size))
    return _shaped(lat, shape, scalar), _shaped(lon, shape, scalar)


# The point service's forms and axes, by the names projkit-cli gives them (the forms' from the
# core's table, in the order of their codes).
_ANGLE_FORMS = {name: code for code, name in enumerate(_projkit.ANGLE_FORMS)}
_ANGLE_OUTPUTS = {name: code for code, name in enumerate(_projkit.ANGLE_OUTPUTS)}
_AXES = {"latitude": 0, "longitude": 1, None: 2}


def _choice(name, value, choices):
    if value not in choices:
        names = ", ".join(repr(c) for c in choices if c is not None)
        raise ValueError(f"{name} must be one of {names}, not {value!r}")
    return choices[value]


def _form(form, dms, choices):
    """form= by name, or the window's two forms by dms=."""
    if form is None:
        return choices["dms" if dms else "decimal"]
    if dms:
        raise ValueError("give dms=True or form=, not both")
    return _choice("form", form, choices)


def parse_angle(text, dms=False, form=None, axis=None, decimal_comma=False):
    """An angle text to degrees, as projkit-cli reads it: decimal ("34.2093", wholly a number)
    or with dms=True degrees, minutes and seconds ("34,12,33.55"; a southern or western angle
    carries the minus on every part, "-34,-12,-33.55"). form="any" reads the forms people write
    ("40°26'46"N", "N 40 26.767", "40:26:46N", "40.446S", "−79.982"); with axis="latitude" or
    "longitude" a hemisphere letter of the other kind is refused. With decimal_comma=True an
    angle may have a decimal comma ("40,446", as projkit-cli --decimal-comma reads it; not with
    the deg,min,sec form, whose parts are separated by commas). The value is single precision
    (as a float), as the window reads it, and equal to the plain forms' for the same angle. A
    text or an array of texts; ValueError for a text that is not an angle.

    >>> parse_angle("40 26 46S", form="any") == parse_angle("-40,-26,-46", dms=True)
    True
    """
    code = _form(form, dms, _ANGLE_FORMS)
    axis_code = _choice("axis", axis, _AXES)
    if decimal_comma and code == _ANGLE_FORMS["dms"]:
        raise ValueError("decimal_comma cannot be used with dms: deg,min,sec parts are "
                         "separated by commas")

    def read(t):
        return _projkit.parse_angle(_projkit.decimal_point(t) if decimal_comma else t, code,
                                    axis_code)

    if isinstance(text, str):
        return read(text)
    texts = _texts("text", text)[0]
    return _np.array([read(str(t)) for t in texts.reshape(-1)],
                     dtype=_np.float64).reshape(texts.shape)


def parse_pair(text):
    """A latitude and longitude in one text, as web maps copy them and GIS programs write them,
    to (lat, lon): "40.446, -79.982", "40°26'46.3"N 79°58'56.0"W" (letters may put the
    longitude first), WKT "POINT (-79.982 40.446)". Each angle as parse_angle(form="any") reads
    it. A text, or an array of texts for two arrays; ValueError for a text that is no pair.

    >>> parse_pair("POINT (-79.982 40.446)") == parse_pair("40.446, -79.982")
    True
    """
    if isinstance(text, str):
        return _projkit.parse_pair(text)
    texts = _texts("text", text)[0]
    pairs = [_projkit.parse_pair(str(t)) for t in texts.reshape(-1)]
    lat = _np.array([p[0] for p in pairs], dtype=_np.float64).reshape(texts.shape)
    lon = _np.array([p[1] for p in pairs], dtype=_np.float64).reshape(texts.shape)
    return lat, lon


def format_angle(angle, dms=False, form=None, axis=None, decimals=None):
    """Degrees to text as the window writes angles: "%g" ("34.2093"), or with dms=True
    degrees, minutes and seconds to a tenth of a second ("34,12,33.6"; the seconds are not
    carried, so "34,11,60.0" can appear); the angle is rounded to single precision first.
    form= names a form instead: "decimal", "dms", or one with a hemisphere letter,
    "dms-hemisphere" ("40°26'46.30"N"), "dm-hemisphere" ("40°26.7720'N") and
    "decimal-hemisphere" ("40.446200°N"), written from the double as given, carried, and read
    back by parse_angle(form="any") to within half the last digit; the letter is N/S with
    axis="latitude", E/W with "longitude", and a minus without a letter otherwise. decimals:
    the digits of the last part (seconds, minutes or degrees). A str for a scalar, else a
    numpy array of str.

    >>> format_angle(-79.98222, form="dm-hemisphere", axis="longitude", decimals=3)
    "79°58.933'W"
    """
    code = _form(form, dms, _ANGLE_OUTPUTS)
    axis_code = _choice("axis", axis, _AXES)
    digits = -1 if decimals is None else _whole("decimals", decimals, 0, 17)
    array = _numbers("angle", angle)
    if array.ndim == 0:
        return _projkit.format_angle(float(array), code, axis_code, digits)
    texts = [_projkit.format_angle(float(a), code, axis_code, digits) for a in array.reshape(-1)]
    return _np.array(texts, dtype=str).reshape(array.shape)
