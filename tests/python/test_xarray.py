"""xarray DataArrays in projkit's conversions: DataArrays back, with the inputs' dimensions and
coordinates, aligned and broadcast as xarray does it."""

import numpy as np
import pytest

import projkit

xr = pytest.importorskip("xarray")

TIMES = {"time": [10, 20, 30]}


def test_dataarrays_in_dataarrays_out_with_their_coordinates():
    lat = xr.DataArray([40.0, -33.9, 95.0], dims="time", coords=TIMES)
    lon = xr.DataArray([-74.0, 18.4, 0.0], dims="time", coords=TIMES)
    zone, easting, northing = projkit.to_utm(lat, lon, errors="nan")
    want = projkit.to_utm(lat.values, lon.values, errors="nan")
    for got, expected in zip((zone, easting, northing), want):
        assert isinstance(got, xr.DataArray) and got.dims == ("time",)
        np.testing.assert_array_equal(got.coords["time"], TIMES["time"])
        np.testing.assert_array_equal(got.values, expected)
    back_lat, back_lon = projkit.to_latlon(easting, northing, zone, errors="nan")
    assert isinstance(back_lat, xr.DataArray) and back_lat.dims == ("time",)
    np.testing.assert_allclose(back_lat.values[:2], lat.values[:2], atol=1e-9)
    assert np.isnan(back_lon.values[2])
    # a plain array or scalar beside a DataArray, and the options that add results
    easting, northing, gamma, scale = projkit.to_utm(lat[:2], [-74.0, 18.4], zone="18T",
                                                     errors="nan", convergence=True)
    assert isinstance(scale, xr.DataArray) and scale.dims == ("time",)
    lat_back, _ = projkit.from_mgrs(xr.DataArray(["18TWK8536028236"], dims="p"))
    assert lat_back.dims == ("p",)
    with pytest.raises(ValueError, match="point 1: latitude south of the equator"):
        projkit.to_utm(lat, lon, zone="18T")


def test_named_dimensions_make_a_grid():
    # lat along "y" and lon along "x" is a grid by xarray's own rule, not a stray broadcast
    zones = projkit.find_zone(xr.DataArray([40.0, 41.0], dims="y"),
                              xr.DataArray([-74.0, -73.0, -72.0], dims="x"))
    assert zones.dims == ("y", "x")
    np.testing.assert_array_equal(zones.values, [["18T", "18T", "19T"]] * 2)


def test_coordinates_that_disagree_are_refused():
    lat = xr.DataArray([40.0, 41.0], dims="time", coords={"time": [1, 2]})
    lon = xr.DataArray([-74.0, -74.0], dims="time", coords={"time": [2, 3]})
    with pytest.raises(ValueError, match="align"):
        projkit.to_utm(lat, lon)
