"""Datum shifts in the module against cs2cs on the points of tests/data/datum_points.tsv (the
table projkit-cli's datum tests read too): shift_datum between the two geographic CRSs, to_utm
from each datum to WGS 84 UTM and to_latlon back, the operation and accuracy reported, the
refusals, and the pandas and GeoPandas helpers."""

import math
import shutil
import subprocess

import numpy as np
import pandas as pd
import pytest

import projkit
import projkit.pandas
from conftest import read_table

MILLIMETRE = 1e-3
METRES_PER_DEGREE = 111700.0  # at most, of latitude or of longitude
CS2CS = shutil.which("cs2cs")

ROWS = read_table("datum_points.tsv")


def _cs2cs(source, target, lines):
    """cs2cs's first two numbers of each line, with an argument vector."""
    done = subprocess.run([CS2CS, "-d", "10", source, target], capture_output=True,
                          input="".join(f"{a} {b}\n" for a, b in lines).encode(), check=True)
    return np.array([[float(w) for w in line.split()[:2]]
                     for line in done.stdout.decode().splitlines()])


@pytest.mark.skipif(CS2CS is None, reason="cs2cs is not installed (Debian's proj-bin)")
def test_shift_and_utm_agree_with_cs2cs():
    for datum in sorted({row["datum"] for row in ROWS}):
        rows = [row for row in ROWS if row["datum"] == datum]
        crs = rows[0]["crs"]
        lat = np.array([float(row["latitude"]) for row in rows])
        lon = np.array([float(row["longitude"]) for row in rows])
        expected = _cs2cs(crs, "EPSG:4326", zip(lat, lon))
        shifted = projkit.shift_datum(lat, lon, datum)
        np.testing.assert_allclose(shifted[0], expected[:, 0], rtol=0,
                                   atol=MILLIMETRE / METRES_PER_DEGREE, err_msg=datum)
        metres_per_degree = METRES_PER_DEGREE * np.cos(np.radians(lat))
        assert np.all(np.abs(shifted[1] - expected[:, 1]) * metres_per_degree < MILLIMETRE), datum
        assert np.all(shifted.datum_shift.accuracy_m > 0), datum
        assert shifted.datum_shift.source == datum

        result = projkit.to_utm(lat, lon, from_datum=datum)
        zones, easting, northing = result
        np.testing.assert_array_equal(result.datum_shift.accuracy_m,
                                      shifted.datum_shift.accuracy_m)
        for i, zone in enumerate(zones):
            code = projkit.epsg(zone)
            grid = _cs2cs(crs, f"EPSG:{code}", [(lat[i], lon[i])])[0]
            assert abs(easting[i] - grid[0]) < MILLIMETRE, (datum, i)
            assert abs(northing[i] - grid[1]) < MILLIMETRE, (datum, i)
            # And back to the datum, near where it came from (an operation's inverse is not an
            # exact one: a Molodensky shift comes back within millimetres).
            back_lat, back_lon = projkit.to_latlon(easting[i], northing[i], zone, to_datum=datum)
            scale = METRES_PER_DEGREE * math.cos(math.radians(lat[i]))
            assert abs(back_lat - lat[i]) * METRES_PER_DEGREE < 0.01, (datum, i)
            assert abs(back_lon - lon[i]) * scale < 0.01, (datum, i)


def test_each_point_gets_its_areas_operation():
    report = projkit.shift_datum([40.0, 41.0, 45.5], [-100.0, -101.0, -73.6],
                                 "NAD27").datum_shift
    used = {op["code"]: op["points"] for op in report.used}
    assert used == {"EPSG:1175": 2, "EPSG:1181": 1}
    np.testing.assert_array_equal(report.accuracy_m, [7.0, 7.0, 9.0])


@pytest.mark.parametrize("call, message", [
    (lambda: projkit.shift_datum(40.0, -100.0, "NAD27", "ED50"),
     "ballpark only from NAD27 to ED50 here, no datum shift (allow_ballpark=True"),
    (lambda: projkit.to_utm(50.0, 10.0, from_datum="NAD27"), "outside the area of NAD27"),
    (lambda: projkit.to_utm(30.0, -140.0, from_datum="NAD27"),
     "ballpark only from NAD27 to WGS 84 here"),
    (lambda: projkit.shift_datum(40.0, -100.0, "NAD28"), 'unknown datum "NAD28"'),
    (lambda: projkit.shift_datum(40.0, -100.0, "EPSG:32618"), "not a geographic 2D CRS"),
    (lambda: projkit.to_utm(40.0, -100.0, from_datum="NAD27", exact=False), "exact=True"),
    (lambda: projkit.to_utm(40.0, -100.0, from_datum="NAD27", spheroid="Clarke 1866"),
     "give no spheroid"),
    (lambda: projkit.to_utm(40.0, -100.0, allow_ballpark=True), "needs from_datum"),
])
def test_refusals(call, message):
    with pytest.raises(ValueError, match=message.replace("(", r"\(")):
        call()


def test_utm_on_the_datums_ellipsoid_in_every_way_of_giving_zones():
    """A point's own zone, a column of zones and one zone for all take the datum's ellipsoid
    alike, each way through its own path in the module, as does the way back."""
    lat = np.array([40.0, 41.0, 45.5, 36.0, 44.9])
    lon = np.array([-100.0, -101.0, -73.6, -99.0, -74.2])
    zones, easting, northing = projkit.to_utm(lat, lon, to_datum="NAD27")
    assert zones.tolist() == ["14T", "14T", "18T", "14S", "18T"]
    # The shifted points on Clarke 1866 from the list: the same ellipsoid within rounding.
    on_nad27 = projkit.shift_datum(lat, lon, to_datum="NAD27")
    _, listed_e, listed_n = projkit.to_utm(*on_nad27, spheroid="Clarke 1866")
    np.testing.assert_allclose(easting, listed_e, rtol=0, atol=1e-6)
    np.testing.assert_allclose(northing, listed_n, rtol=0, atol=1e-6)

    column = projkit.to_utm(lat, lon, zones, to_datum="NAD27")
    np.testing.assert_array_equal(column[0], easting)
    np.testing.assert_array_equal(column[1], northing)
    fixed = projkit.to_utm(lat[:2], lon[:2], "14T", to_datum="NAD27")
    np.testing.assert_array_equal(fixed[0], easting[:2])
    np.testing.assert_array_equal(fixed[1], northing[:2])

    back_lat, back_lon = projkit.to_latlon(easting, northing, zones, from_datum="NAD27")
    np.testing.assert_allclose(back_lat, lat, rtol=0, atol=1e-7)
    np.testing.assert_allclose(back_lon, lon, rtol=0, atol=1e-7)
    fixed_lat, fixed_lon = projkit.to_latlon(easting[:2], northing[:2], "14T",
                                             from_datum="NAD27")
    np.testing.assert_array_equal(fixed_lat, back_lat[:2])
    np.testing.assert_array_equal(fixed_lon, back_lon[:2])


def test_refused_points_are_nan_when_asked():
    lat, lon = projkit.shift_datum([40.0, 50.0, np.nan], [-100.0, 10.0, -100.0], "NAD27",
                                   errors="nan")
    assert not np.isnan(lat[0]) and np.isnan(lat[1:]).all() and np.isnan(lon[1:]).all()


def test_ballpark_when_allowed():
    result = projkit.shift_datum(40.0, -100.0, "NAD27", "ED50", allow_ballpark=True)
    (op,) = result.datum_shift.used
    assert op["ballpark"] and "no datum shift" in op["description"]


def test_pandas_reports_each_rows_accuracy():
    df = pd.DataFrame({"lat": [40.0, 45.5], "lon": [-100.0, -73.6]})
    out = projkit.pandas.add_utm(df, from_datum="NAD27")
    assert list(out["datum_accuracy"]) == [7.0, 9.0]
    assert out.attrs["datum_shift"].source == "NAD27"
    back = projkit.pandas.add_latlon(out, to_datum="NAD27")
    np.testing.assert_allclose(back["lat"], df["lat"], atol=1e-7)


def test_geopandas_shifts_another_geographic_crs():
    gpd = pytest.importorskip("geopandas")
    import projkit.geopandas
    points = gpd.GeoDataFrame(geometry=gpd.points_from_xy([-100.0], [40.0]), crs="EPSG:4267")
    with pytest.raises(ValueError, match="shift=True"):
        projkit.geopandas.to_utm(points)
    out = projkit.geopandas.to_utm(points, shift=True)
    assert out.crs.to_epsg() == 32614
    e, n = projkit.to_utm(40.0, -100.0, zone="14S", from_datum="NAD27")
    assert abs(out.geometry.x[0] - e) < 1e-9 and abs(out.geometry.y[0] - n) < 1e-9
    assert out.attrs["datum_shift"].used[0]["code"] == "EPSG:1175"
    # And back to NAD27: the CRS asked for is a shift only when it says so.
    with pytest.raises(ValueError, match="shift=True"):
        projkit.geopandas.to_latlon(out, crs="EPSG:4267")
    back = projkit.geopandas.to_latlon(out, crs="EPSG:4267", shift=True)
    assert back.crs.to_epsg() == 4267
    assert abs(back.geometry.x[0] + 100.0) < 1e-7 and abs(back.geometry.y[0] - 40.0) < 1e-7
    assert back.attrs["datum_shift"].target == "NAD27"


def test_list_datums_names_their_areas():
    names = {row[0]: row for row in projkit.list_datums()}
    assert names["NAD27"][1] == "EPSG:4267"
    assert "North and central America" in names["NAD27"][3]
    assert {row["datum"] for row in ROWS} <= set(names)
