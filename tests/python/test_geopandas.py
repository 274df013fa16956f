"""projkit.geopandas: GeoDataFrames of longitude/latitude points to UTM, against pyproj (the
default mode within its documented accuracy, the exact mode within nanometres)."""

import geopandas as gpd
import numpy as np
import pyproj
import pytest
import shapely.geometry

import projkit
import projkit.geopandas

# The default mode against an exact transverse Mercator within 4 degrees of the central meridian
# (docs/accuracy.md: up to 0.326 m); the exact mode agrees with PROJ to a few nanometres.
DEFAULT_METRES = 0.35
EXACT_METRES = 1e-8


def points(lon, lat, crs="EPSG:4326", index=None):
    return gpd.GeoDataFrame({"n": np.arange(len(lon))}, index=index, crs=crs,
                            geometry=gpd.points_from_xy(lon, lat))


@pytest.fixture(scope="module")
def zone_18_points():
    rng = np.random.default_rng(22)
    # Angles exact in single precision, so the default mode's rounding of them plays no part.
    lon = rng.uniform(-78.5, -71.5, 3000).astype(np.float32).astype(np.float64)
    lat = rng.uniform(-79.0, 83.0, 3000).astype(np.float32).astype(np.float64)
    north = lat >= 0
    return lon[north], lat[north], lon[~north], lat[~north]


def pyproj_utm(code, lon, lat):
    transformer = pyproj.Transformer.from_crs("EPSG:4326", f"EPSG:{code}", always_xy=True)
    return transformer.transform(lon, lat)


@pytest.mark.parametrize("exact, tolerance", [(False, DEFAULT_METRES), (True, EXACT_METRES)],
                         ids=["default", "exact"])
def test_one_zone_gets_its_epsg_crs_and_pyprojs_numbers(zone_18_points, exact, tolerance):
    lon_n, lat_n, lon_s, lat_s = zone_18_points
    for lon, lat, zone, code in ((lon_n, lat_n, "18N", 32618), (lon_s, lat_s, "18M", 32718)):
        frame = points(lon, lat, index=np.arange(len(lon)) * 10)
        utm = projkit.geopandas.to_utm(frame, zone=zone, exact=exact)
        assert utm.crs.to_epsg() == code
        assert utm.index.tolist() == frame.index.tolist() and utm["n"].tolist() == frame["n"].tolist()
        x, y = pyproj_utm(code, lon, lat)
        assert np.abs(utm.geometry.x.to_numpy() - x).max() < tolerance
        assert np.abs(utm.geometry.y.to_numpy() - y).max() < tolerance
        # by number and hemisphere: the same
        again = projkit.geopandas.to_utm(frame, zone=18, south=code == 32718, exact=exact)
        assert again.geometry.equals(utm.geometry) and again.crs == utm.crs


def test_points_in_one_zone_take_it_and_several_zones_are_grouped():
    lon = np.array([-74.0, -73.0, -68.0, -74.5, -67.0])
    lat = np.array([40.0, 41.0, 44.0, -40.0, 45.0])
    frame = points(lon, lat, index=list("abcde"))
    one = projkit.geopandas.to_utm(frame.loc[["a", "b"]], exact=False)
    assert one.crs.to_epsg() == 32618
    x, y = projkit.to_utm(lat[:2], lon[:2], zone="18T", exact=False)
    assert one.geometry.x.tolist() == x.tolist() and one.geometry.y.tolist() == y.tolist()
    # bands S and T of zone 18: one zone, one CRS
    assert projkit.geopandas.to_utm(points([-74.0, -74.0], [39.0, 41.0]), exact=False).crs.to_epsg() == 32618
    with pytest.raises(ValueError, match=r"in 3 zones \(EPSG:32618, EPSG:32619, EPSG:32718\)"
                                         ".*to_utm_by_zone"):
        projkit.geopandas.to_utm(frame, exact=False)
    groups = projkit.geopandas.to_utm_by_zone(frame, exact=True)
    assert list(groups) == [32618, 32619, 32718]
    assert groups[32619].index.tolist() == ["c", "e"] and groups[32718].index.tolist() == ["d"]
    for code, group in groups.items():
        assert group.crs.to_epsg() == code
        x, y = pyproj_utm(code, lon[frame.index.isin(group.index)],
                          lat[frame.index.isin(group.index)])
        assert np.abs(group.geometry.x.to_numpy() - x).max() < EXACT_METRES
        assert np.abs(group.geometry.y.to_numpy() - y).max() < EXACT_METRES


def test_bad_rows_are_named_or_left_empty():
    frame = points([-74.0, -74.0, -74.0], [40.0, 89.0, 41.0], index=["a", "b", "c"])
    frame.loc["c", "geometry"] = None
    with pytest.raises(ValueError, match="^row 'b': latitude outside -80..84"):
        projkit.geopandas.to_utm(frame, exact=False)
    utm = projkit.geopandas.to_utm(frame, errors="nan", exact=False)
    assert utm.crs.to_epsg() == 32618 and not utm.geometry.iloc[0].is_empty
    assert utm.geometry.iloc[1:].isna().all()
    groups = projkit.geopandas.to_utm_by_zone(frame, errors="nan", exact=False)
    assert list(groups) == [32618] and groups[32618].index.tolist() == ["a"]


@pytest.mark.parametrize("frame, message", [
    pytest.param(points([500000.0], [4e6], crs="EPSG:32618"), "EPSG:4326", id="projected_crs"),
    pytest.param(gpd.GeoDataFrame(geometry=[shapely.geometry.LineString([(0, 0), (1, 1)])],
                                  crs="EPSG:4326"), "only points", id="lines"),
])
def test_refused_frames(frame, message):
    with pytest.raises(ValueError, match=message):
        projkit.geopandas.to_utm(frame, exact=False)
