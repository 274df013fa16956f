"""The module's default engine against the table of exact results that projkit-cli's default is
checked against too (tests/data/exact_points.tsv, GeographicLib's values): forward in the
row's zone and in each point's own, with the convergence and scale, and back; and the
convergence's sign in both hemispheres and either side of the central meridian."""

import numpy as np
import pandas as pd
import pytest

import projkit
import projkit.pandas
from conftest import read_table

METRES = 1e-6  # the table's tolerance of easting and northing
DEGREES = 1e-9  # of the angles, the convergence and the scale

ROWS = read_table("exact_points.tsv")
IDS = [row["name"] for row in ROWS]


def _expected(row):
    return (float(row["easting"]), float(row["northing"]), float(row["convergence"]),
            float(row["scale"]))


@pytest.mark.parametrize("row", ROWS, ids=IDS)
def test_forward_in_the_zone_by_default(row):
    got = projkit.to_utm(float(row["lat"]), float(row["lon"]), zone=row["zone"],
                         spheroid=int(row["spheroid"]), convergence=True)
    np.testing.assert_allclose(got[:2], _expected(row)[:2], rtol=0, atol=METRES)
    np.testing.assert_allclose(got[2:], _expected(row)[2:], rtol=0, atol=DEGREES)


@pytest.mark.parametrize("row", [r for r in ROWS if r["own_zone"] == "1"],
                         ids=[r["name"] for r in ROWS if r["own_zone"] == "1"])
def test_forward_in_the_own_zone_by_default(row):
    lat, lon = float(row["lat"]), float(row["lon"])
    zone, easting, northing, gamma, scale = projkit.to_utm(
        lat, lon, spheroid=int(row["spheroid"]), convergence=True)
    assert zone == row["zone"] == projkit.find_zone(lat, lon)
    np.testing.assert_allclose((easting, northing), _expected(row)[:2], rtol=0, atol=METRES)
    np.testing.assert_allclose((gamma, scale), _expected(row)[2:], rtol=0, atol=DEGREES)


@pytest.mark.parametrize("row", ROWS, ids=IDS)
def test_inverse_by_default(row):
    lat, lon = projkit.to_latlon(float(row["easting"]), float(row["northing"]), row["zone"],
                                 spheroid=int(row["spheroid"]))
    np.testing.assert_allclose((lat, lon), (float(row["lat"]), float(row["lon"])), rtol=0,
                               atol=DEGREES)


def test_the_whole_table_as_arrays_and_as_a_frame():
    """One call a spheroid, the zones as an array: each point's values as alone."""
    for spheroid in sorted({row["spheroid"] for row in ROWS}):
        rows = [row for row in ROWS if row["spheroid"] == spheroid]
        frame = pd.DataFrame({"lat": [float(r["lat"]) for r in rows],
                              "lon": [float(r["lon"]) for r in rows],
                              "zone": [r["zone"] for r in rows]})
        expected = np.array([_expected(r) for r in rows])
        out = projkit.pandas.add_utm(frame, zone="zone", spheroid=int(spheroid),
                                     convergence=True)
        np.testing.assert_allclose(out[["easting", "northing"]], expected[:, :2], rtol=0,
                                   atol=METRES)
        np.testing.assert_allclose(out[["convergence", "scale"]], expected[:, 2:], rtol=0,
                                   atol=DEGREES)
        back = projkit.pandas.add_latlon(out.drop(columns=["lat", "lon"]),
                                         spheroid=int(spheroid))
        np.testing.assert_allclose(back[["lat", "lon"]], frame[["lat", "lon"]], rtol=0,
                                   atol=DEGREES)


def test_convergence_signs_in_both_hemispheres_either_side_of_the_meridian():
    """Grid north lies east of true north (positive) east of the central meridian in the north
    and west of it in the south; the scale is 0.9996 on the meridian and grows away from it."""
    lat = np.array([40.0, 40.0, -40.0, -40.0, 0.0])
    lon = np.array([-73.0, -77.0, -73.0, -77.0, -75.0])
    zones = np.array(["18T", "18T", "18G", "18G", "18N"])
    _, _, gamma, scale = projkit.to_utm(lat, lon, zone=zones, convergence=True)
    assert (np.sign(gamma) == [1, -1, -1, 1, 0]).all()
    assert scale[4] == pytest.approx(0.9996, abs=1e-15)
    assert (scale[:4] > 0.9996).all()


def test_convergence_keeps_every_form_of_the_result():
    zone, easting, northing, gamma, scale = projkit.to_utm([40.0, 95.0], -74.0, errors="nan",
                                                           convergence=True)
    assert zone.tolist() == ["18T", ""]
    assert np.isnan([easting[1], northing[1], gamma[1], scale[1]]).all()
    assert gamma[0] == pytest.approx(0.6428263680056430, abs=DEGREES)
    number, letter, _, _, gamma, _ = projkit.to_utm(60.0, 5.0, standard_zones=True,
                                                     split_zone=True, convergence=True)
    assert (number, letter) == (32, "n")
    assert isinstance(gamma, float)


def test_exact_by_default_and_the_windows_numbers_one_word_away():
    assert projkit.to_utm(34.0, -75.0, zone="18S") == \
        projkit.to_utm(34.0, -75.0, zone="18S", exact=True)
    assert projkit.to_utm(34.0, -75.0, zone="18S", exact=False) == \
        (500000.0, 3762156.103087191)
    assert projkit.to_latlon(585360.4, 4428236.1, "18T", exact=False) == (40.0, -74.0)
    # the zone's edge compared with the angle as given, or rounded to single precision
    assert projkit.find_zone(0.0, 17.9999999999) == "33N"
    assert projkit.find_zone(0.0, 17.9999999999, exact=False) == "34N"
    with pytest.raises(ValueError, match="convergence needs exact=True"):
        projkit.to_utm(40.0, -74.0, exact=False, convergence=True)
