"""projkit on pandas DataFrames: add_utm and add_latlon return the frame with new columns.

    >>> import pandas as pd, projkit.pandas
    >>> df = pd.DataFrame({"lat": [40.0, -33.9], "lon": [-74.0, 18.4]})
    >>> projkit.pandas.add_utm(df).columns.tolist()
    ['lat', 'lon', 'zone', 'easting', 'northing']

A bad row's error names its index label ("row 'b': latitude outside -80..84, ..."). Missing
values (NaN, None, pd.NA, the gaps of nullable dtypes such as Float64 and Int64) are bad points
in a column of any dtype, zone columns of zone numbers included; a text in a column of numbers
is a TypeError naming its row and the column.
"""

from __future__ import annotations

import re
from collections.abc import Hashable, Mapping
from typing import Any, Literal

import numpy as np
import numpy.typing as npt
import pandas as pd

import projkit as _projkit

_POINT = re.compile(r"point (\d+): ")


def _named_rows(df: pd.DataFrame, error: Exception) -> Exception:
    """The kernel's "point N: why" with the row's index label in place of N (the error of the
    same type: a bad point's ValueError, a text among numbers' TypeError)."""
    text = str(error)
    match = _POINT.match(text)
    if match is None or int(match.group(1)) >= len(df.index):
        return error
    label = df.index[int(match.group(1))]
    return type(error)(f"row {label!r}: {text[match.end():]}")


def _floats(df: pd.DataFrame, column: Hashable) -> npt.NDArray[np.float64]:
    """A column's numbers, missing values (NaN, None, pd.NA in a column of any dtype) as NaN;
    a value that is no number (an angle text in a column read as texts) is a TypeError naming
    its row and the column."""
    values: npt.NDArray[np.float64] = np.asarray(
        _projkit._numbers(f"column {column!r}", df[column]), dtype=np.float64)
    return values


def zone_categorical(zones: npt.NDArray[np.str_]) -> pd.Categorical:
    """Zone texts as a pandas Categorical: a code a row and each zone text once (a few MB for
    millions of rows, against a Python str a row); an empty text (a bad point's) is missing.
    The categories are in text order."""
    flat = np.ascontiguousarray(zones).reshape(-1)
    width = flat.dtype.itemsize // 4
    chars = flat.view(np.uint32).reshape(-1, width) if width else None
    if chars is not None and 0 < width <= 3 and len(flat) and int(chars.max()) < 128:
        # Texts of up to three ASCII characters (every zone text) as one key of 7 bits a
        # character, in text order, counted in a table of 2**21: no sort, no Python str a row.
        key = np.zeros(len(flat), dtype=np.int32)
        for k in range(width):
            key <<= 7
            key |= chars[:, k].astype(np.int32)
        present = np.flatnonzero(np.bincount(key, minlength=1 << (7 * width)))
        present = present[present != 0]  # "" is missing
        code_of = np.full(1 << (7 * width), -1, dtype=np.int32)
        code_of[present] = np.arange(len(present), dtype=np.int32)
        texts = ["".join(chr((int(p) >> (7 * (width - 1 - k))) & 0x7F)
                         for k in range(width)).rstrip("\0") for p in present]
        return pd.Categorical.from_codes(code_of[key], categories=texts)
    categories, codes = np.unique(flat, return_inverse=True)
    codes = codes.astype(np.int32)
    if len(categories) and categories[0] == "":
        categories = categories[1:]
        codes -= 1
    return pd.Categorical.from_codes(codes, categories=categories.astype(object))


def add_utm(df: pd.DataFrame, lat: Hashable = "lat", lon: Hashable = "lon", zone: Any = None,
            spheroid: str | int = "WGS 84", exact: bool = True, standard_zones: bool = False,
            errors: Literal["raise", "nan"] = "raise", threads: int | None = None,
            columns: Mapping[str, Hashable] | None = None, *, south: Any = None,
            epsg: bool = False, split_zone: bool = False,
            categorical: bool = True, convergence: bool = False, from_datum: Any = None,
            to_datum: Any = None, allow_ballpark: bool = False) -> pd.DataFrame:
    """A copy of df with the UTM of its lat and lon columns (see projkit.to_utm).

    zone: None (each row's own zone), a zone text for every row ("18T"), a zone number with
        south=, or the name of a column of zone texts (one a row).
    New columns: "zone" (when zone is None; a pandas Categorical unless categorical=False, a
    bad row's zone missing), "easting", "northing"; with split_zone=True also "zone_number"
    (nullable Int32) and "zone_letter" (the band, or the hemisphere with standard_zones); with
    epsg=True "epsg", the EPSG code of the row's WGS 84 UTM zone (nullable Int32, missing for a
    bad row; WGS 84 only, since the codes name WGS 84); with convergence=True (the exact
    engine, the default) "convergence" (degrees) and "scale", NaN for a bad row. `columns`
    renames them, e.g. {"easting": "x"}. A column of that name is replaced. exact=False gives
    the window's numbers. With from_datum or to_datum (see projkit.to_utm) the rows are shifted
    first: a "datum_accuracy" column holds each row's stated accuracy in metres, and the
    result's attrs["datum_shift"] the projkit.DatumShift.
    """
    names: dict[str, Hashable] = {"zone": "zone", "easting": "easting", "northing": "northing",
                                  "zone_number": "zone_number", "zone_letter": "zone_letter",
                                  "epsg": "epsg", "convergence": "convergence", "scale": "scale",
                                  "datum_accuracy": "datum_accuracy"}
    names.update(columns or {})
    if epsg and _projkit.spheroid_index(spheroid) != _projkit.spheroid_index("WGS 84"):
        raise ValueError("epsg=True needs spheroid='WGS 84': the EPSG codes of UTM zones name "
                         "WGS 84")
    given = zone
    if isinstance(zone, Hashable) and not isinstance(zone, (int, np.integer)) and \
            zone is not None and zone in df.columns:
        given = df[zone]
    datums = {"from_datum": from_datum, "to_datum": to_datum, "allow_ballpark": allow_ballpark}
    try:
        if given is None:
            result = _projkit.to_utm(
                _floats(df, lat), _floats(df, lon), spheroid=spheroid, exact=exact,
                standard_zones=standard_zones, errors=errors, threads=threads,
                convergence=convergence, **datums)
            found, easting, northing, *scales = result
        else:
            result = _projkit.to_utm(
                _floats(df, lat), _floats(df, lon), zone=given, spheroid=spheroid, exact=exact,
                errors=errors, threads=threads, south=south, convergence=convergence, **datums)
            easting, northing, *scales = result
            found = None
    except (TypeError, ValueError) as error:
        raise _named_rows(df, error) from None
    out = df.copy()
    if found is not None:
        out[names["zone"]] = zone_categorical(found) if categorical else found.astype(object)
    out[names["easting"]] = easting
    out[names["northing"]] = northing
    if convergence:
        out[names["convergence"]], out[names["scale"]] = scales
    _note_shift(out, result, names["datum_accuracy"])
    if split_zone or epsg:
        if found is None:
            texts, _ = _projkit._zone_texts(given, south)
            found = np.broadcast_to(np.asarray(texts, dtype=str), (len(df),))
        standard = bool(standard_zones and zone is None)
        number, letter, _ = _projkit.split_zone(found, standard_zones=standard)
        codes = _projkit.epsg(found, standard_zones=standard)
        if split_zone:
            out[names["zone_number"]] = pd.arrays.IntegerArray(number, number == 0)
            out[names["zone_letter"]] = (zone_categorical(letter) if categorical
                                         else letter.astype(object))
        if epsg:
            out[names["epsg"]] = pd.arrays.IntegerArray(codes, codes == 0)
    return out


def _note_shift(out: pd.DataFrame, result: Any, column: Hashable) -> None:
    shift = getattr(result, "datum_shift", None)
    if shift is not None:
        out[column] = shift.accuracy_m
        out.attrs["datum_shift"] = shift


def add_latlon(df: pd.DataFrame, easting: Hashable = "easting",
               northing: Hashable = "northing", zone: Any = "zone",
               spheroid: str | int = "WGS 84", exact: bool = True,
               standard_zones: bool = False, errors: Literal["raise", "nan"] = "raise",
               threads: int | None = None, columns: Mapping[str, Hashable] | None = None, *,
               south: Any = None, from_datum: Any = None, to_datum: Any = None,
               allow_ballpark: bool = False) -> pd.DataFrame:
    """A copy of df with the latitude and longitude of its easting and northing columns (see
    projkit.to_latlon).

    zone: the name of the column of zone texts when df has such a column (object, string or
    categorical; a missing zone is a bad point with errors="nan"), else one zone text for every
    row ("18T"), or a zone number with south=. New columns "lat" and "lon"; `columns` renames
    them, e.g. {"lat": "y"}. from_datum and to_datum as in add_utm (the UTM on from_datum).
    """
    names: dict[str, Hashable] = {"lat": "lat", "lon": "lon", "datum_accuracy": "datum_accuracy"}
    names.update(columns or {})
    zones = zone
    if isinstance(zone, Hashable) and not isinstance(zone, (int, np.integer)) and \
            zone in df.columns:
        zones = df[zone]
    try:
        result = _projkit.to_latlon(_floats(df, easting), _floats(df, northing), zones,
                                    spheroid=spheroid, exact=exact,
                                    standard_zones=standard_zones, errors=errors,
                                    threads=threads, south=south, from_datum=from_datum,
                                    to_datum=to_datum, allow_ballpark=allow_ballpark)
        lat, lon = result
    except (TypeError, ValueError) as error:
        raise _named_rows(df, error) from None
    out = df.copy()
    out[names["lat"]] = lat
    out[names["lon"]] = lon
    _note_shift(out, result, names["datum_accuracy"])
    return out
