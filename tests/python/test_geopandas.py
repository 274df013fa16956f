"""projkit.geopandas: GeoDataFrames of longitude/latitude points to UTM and back, against pyproj
(the default mode within its documented accuracy, the exact mode within nanometres)."""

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


@pytest.mark.parametrize("crs", ["EPSG:4326", "OGC:CRS84", "+proj=longlat +datum=WGS84 +no_defs",
                                 "EPSG:4979", "OGC:CRS84h"])
def test_wgs84_longitude_latitude_in_any_axis_order(crs):
    frame = points([-74.0, -73.5], [40.0, 40.5], crs=crs)
    utm = projkit.geopandas.to_utm(frame)
    assert utm.crs.to_epsg() == 32618
    x, y = pyproj_utm(32618, [-74.0, -73.5], [40.0, 40.5])
    assert np.abs(utm.geometry.x.to_numpy() - x).max() < EXACT_METRES
    assert np.abs(utm.geometry.y.to_numpy() - y).max() < EXACT_METRES
    back = projkit.geopandas.to_latlon(utm, crs=crs)
    assert back.crs == pyproj.CRS.from_user_input(crs)
    np.testing.assert_allclose(back.geometry.x, [-74.0, -73.5], atol=1e-12)


def test_z_passes_through_and_back():
    frame = gpd.GeoDataFrame({"n": [1, 2, 3, 4]}, crs="EPSG:4979", geometry=[
        shapely.geometry.Point(-74.0, 40.0, 12.5), shapely.geometry.Point(-73.5, 40.5),
        None, shapely.geometry.Point(-73.0, 41.0, -3.0)], index=list("abcd"))
    utm = projkit.geopandas.to_utm(frame, errors="nan")
    assert utm.geometry.has_z.tolist() == [True, False, False, True]
    assert utm.geometry[utm.geometry.has_z].z.tolist() == [12.5, -3.0]
    x, y = projkit.to_utm([40.0, 40.5], [-74.0, -73.5], zone="18T")
    assert utm.geometry.x.iloc[:2].tolist() == x.tolist()
    back = projkit.geopandas.to_latlon(utm, errors="nan")
    assert back.crs.to_epsg() == 4326 and back.index.tolist() == list("abcd")
    assert back.geometry.has_z.tolist() == [True, False, False, True]
    assert back.geometry.isna().tolist() == [False, False, True, False]
    np.testing.assert_allclose(back.geometry.x[["a", "b", "d"]], [-74.0, -73.5, -73.0], atol=1e-12)
    np.testing.assert_allclose(back.geometry.y[["a", "b", "d"]], [40.0, 40.5, 41.0], atol=1e-12)
    assert back.geometry[back.geometry.has_z].z.tolist() == [12.5, -3.0]


def test_to_latlon_takes_the_zone_of_the_crs_or_the_one_given():
    south = projkit.geopandas.to_utm(points([18.4], [-33.9]))
    assert south.crs.to_epsg() == 32734
    lon, lat = pyproj.Transformer.from_crs("EPSG:32734", "EPSG:4326", always_xy=True).transform(
        south.geometry.x.iloc[0], south.geometry.y.iloc[0])
    back = projkit.geopandas.to_latlon(south)
    assert abs(back.geometry.x.iloc[0] - lon) < 1e-12 and abs(back.geometry.y.iloc[0] - lat) < 1e-12
    bare = points(south.geometry.x, south.geometry.y, crs=None)
    for zone, hemisphere in (("34H", None), (34, True)):
        again = projkit.geopandas.to_latlon(bare, zone=zone, south=hemisphere)
        assert again.geometry.equals(back.geometry) and again.crs.to_epsg() == 4326
    grid = points([5e5, 5e9], [6e6, 6e6], crs="EPSG:32734", index=["a", "b"])
    with pytest.raises(ValueError, match="^row 'b': UTM X outside"):
        projkit.geopandas.to_latlon(grid)


@pytest.mark.parametrize("call, message", [
    pytest.param(lambda: projkit.geopandas.to_latlon(points([5e5], [4e6], crs="EPSG:32618"),
                                                     zone="19T"),
                 "zone 19T is not the zone of the points' CRS, EPSG:32618", id="other_zone"),
    pytest.param(lambda: projkit.geopandas.to_latlon(points([5e5], [4e6], crs="EPSG:3857")),
                 "WGS 84 UTM zone", id="not_utm"),
    pytest.param(lambda: projkit.geopandas.to_latlon(points([5e5], [4e6], crs=None)),
                 "give their zone", id="no_crs_no_zone"),
    pytest.param(lambda: projkit.geopandas.to_latlon(points([5e5], [4e6], crs="EPSG:32618"),
                                                     crs="EPSG:4269"),
                 "crs must be", id="result_not_wgs84"),
])
def test_to_latlon_refusals(call, message):
    with pytest.raises(ValueError, match=message):
        call()


@pytest.mark.parametrize("frame, message", [
    pytest.param(points([500000.0], [4e6], crs="EPSG:32618"), "EPSG:4326", id="projected_crs"),
    pytest.param(points([-74.0], [40.0], crs="EPSG:4269"), "WGS 84", id="nad83"),
    pytest.param(points([-74.0], [40.0], crs="+proj=longlat +datum=WGS84 +pm=paris"),
                 "WGS 84", id="paris_meridian"),
    pytest.param(gpd.GeoDataFrame(geometry=[shapely.geometry.LineString([(0, 0), (1, 1)])],
                                  crs="EPSG:4326"), "only points", id="lines"),
])
def test_refused_frames(frame, message):
    with pytest.raises(ValueError, match=message):
        projkit.geopandas.to_utm(frame, exact=False)
