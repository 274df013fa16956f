"""The table of points that every front end answers alike (tests/data/point_cases.tsv),
through the Python module: the refusal's words in a ValueError, or NaN and an empty zone with
errors="nan", and the numbers projkit-cli writes for the points that convert."""

import math

import numpy as np
import pytest

import projkit
from conftest import read_table


ROWS = read_table("point_cases.tsv")


def _convert(row, errors="raise"):
    """The row through the module; a tuple of results."""
    dms = row["form"] == "dms"
    zone = None if row["zone"] == "-" else row["zone"]
    if row["direction"] == "inverse":
        return projkit.to_latlon(float(row["a"]), float(row["b"]), zone, errors=errors, exact=False)
    lat = projkit.parse_angle(row["a"], dms=dms)
    lon = projkit.parse_angle(row["b"], dms=dms)
    if row["direction"] == "find-zone":
        return (projkit.find_zone(lat, lon, errors=errors, exact=False),)
    return projkit.to_utm(lat, lon, zone, errors=errors, exact=False)


@pytest.mark.parametrize("row", ROWS, ids=[row["name"] for row in ROWS])
def test_row(row):
    expect = row["expect"]
    if not expect.startswith("ok:"):
        with pytest.raises(ValueError) as refused:
            _convert(row)
        if row["form"] == "dms":
            # parse_angle reads an angle on its own: its words name no latitude or longitude.
            expect = expect.split(" has ", 1)[-1]
        assert expect in str(refused.value)
        return
    got = _convert(row)
    words = expect[3:].split()
    if row["direction"] == "find-zone":
        assert got == tuple(words)
        return
    for value, text in zip(got, words):
        # projkit-cli writes 15 significant digits (the window's 6 for angles).
        digits = 15 if row["direction"] == "forward" else 6
        assert float(f"{value:.{digits}g}") == float(text), (value, text)


@pytest.mark.parametrize("row", [r for r in ROWS if not r["expect"].startswith("ok:")
                                 and not r["expect"].startswith("not a zone")
                                 and r["form"] == "decimal"],
                         ids=lambda row: row["name"])
def test_refused_point_is_nan(row):
    got = _convert(row, errors="nan")
    numbers = [v for v in got if isinstance(v, float) or np.ndim(v) == 0 and not isinstance(v, str)]
    assert numbers and all(math.isnan(float(v)) for v in numbers)
