"""The table of angles as people write them (tests/data/angle_forms.tsv), through the Python
module: parse_angle(form="any") and parse_pair read each form as the plain forms read the same
angle, to the bit, or refuse it with its words; format_angle's forms read back."""

import numpy as np
import pytest

import projkit
from conftest import read_table


ROWS = read_table("angle_forms.tsv")


def _read(row):
    """The row's text as the module reads it: (lat, lon) for a pair, else one angle."""
    if row["axis"] == "pair":
        return projkit.parse_pair(row["text"])
    return (projkit.parse_angle(row["text"], form="any", axis=row["axis"]),)


def _plain(row):
    dms = row["form"] == "dms"
    return tuple(projkit.parse_angle(t, dms=dms) for t in row["plain"].split(" "))


@pytest.mark.parametrize("row", ROWS, ids=[row["name"] for row in ROWS])
def test_row(row):
    if row["expect"] != "ok":
        with pytest.raises(ValueError) as refused:
            _read(row)
        assert row["expect"] in str(refused.value)
        return
    assert _read(row) == _plain(row)


def test_arrays_of_texts():
    lat = projkit.parse_angle(np.array([["40.446N", "N 40 26.767"]]), form="any")
    assert lat.shape == (1, 2)
    assert lat[0, 0] == projkit.parse_angle("40.446")
    lats, lons = projkit.parse_pair(["40.446, -79.982", "POINT (-79.982 40.446)"])
    assert list(lats) == [lats[0]] * 2 and list(lons) == [lons[0]] * 2


@pytest.mark.parametrize("form", ["dms-hemisphere", "dm-hemisphere", "decimal-hemisphere"])
def test_written_forms_read_back(form):
    angles = np.array([40.4462, -79.98222, 0.0, -0.5, 89.999999999, -180.0])
    for axis in ("latitude", "longitude", None):
        texts = projkit.format_angle(angles, form=form, axis=axis, decimals=9)
        # the single-precision reading, as parse_angle gives it
        assert np.allclose(projkit.parse_angle(texts, form="any", axis=axis),
                           angles.astype(np.float32), atol=1e-5)


def test_format_examples_and_bad_choices():
    assert projkit.format_angle(40.44619444, form="dms-hemisphere", axis="latitude") == \
        "40°26'46.30\"N"
    assert projkit.format_angle(40.99999999, form="dm-hemisphere", axis="latitude",
                                decimals=2) == "41°00.00'N"
    assert projkit.format_angle(-79.982, form="decimal-hemisphere", decimals=3) == "-79.982°"
    assert projkit.format_angle(34.2093, form="dms") == projkit.format_angle(34.2093, dms=True)
    with pytest.raises(ValueError, match="form must be one of"):
        projkit.parse_angle("40", form="fancy")
    with pytest.raises(ValueError, match="axis must be one of"):
        projkit.parse_angle("40", form="any", axis="north")
    with pytest.raises(ValueError, match="not both"):
        projkit.format_angle(40.0, dms=True, form="decimal")
