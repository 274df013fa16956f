"""projkit on GeoPandas: a GeoDataFrame of longitude/latitude points to UTM, with the zone's EPSG
coordinate reference system (WGS 84 only, since the EPSG codes of UTM zones name WGS 84).

    >>> import geopandas as gpd, projkit.geopandas
    >>> points = gpd.GeoDataFrame({"name": ["a", "b"]}, crs="EPSG:4326",
    ...                           geometry=gpd.points_from_xy([-74.0, -73.5], [40.0, 40.5]))
    >>> utm = projkit.geopandas.to_utm(points)
    >>> utm.crs.to_epsg(), round(utm.geometry.x.iloc[0], 3)
    (32618, 585360.462)

to_utm gives one GeoDataFrame in one zone: the points' own zone when they all share one (zone
number and hemisphere: bands T and S of zone 18 are both EPSG:32618), or the zone given. Points
in several zones cannot share one CRS: to_utm_by_zone groups them per zone, a dict of EPSG code
to GeoDataFrame, each in that zone's CRS, its rows in their order with their index labels. Rows
whose point is empty or missing, or outside the zones (latitude beyond -80..84), are a
ValueError naming the row, or with errors="nan" keep an empty point (to_utm; in to_utm_by_zone
they are left out).
"""

from __future__ import annotations

from typing import Any, Literal

import geopandas as gpd
import numpy as np
import numpy.typing as npt
import pyproj

import projkit as _projkit
from projkit import pandas as _pandas

Errors = Literal["raise", "nan"]


def _source_datum(gdf: Any, shift: bool) -> str | None:
    """The datum to shift gdf's points from to WGS 84: None for points in WGS 84 (EPSG:4326, or
    no CRS, taken as such); with shift=True, the EPSG code of another geographic CRS."""
    crs = gdf.crs
    if crs is None:
        return None
    given = pyproj.CRS.from_user_input(crs)
    if given == pyproj.CRS.from_epsg(4326):
        return None
    code = given.to_epsg()
    if shift and given.is_geographic and code is not None:
        return f"EPSG:{code}"
    raise ValueError(f"the points must be WGS 84 longitude/latitude (EPSG:4326), not {crs}: "
                     "to_crs('EPSG:4326') first" +
                     ("" if shift else ", or shift=True for another geographic CRS"))


def _lonlat(gdf: Any) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]]:
    """The longitudes and latitudes of a GeoDataFrame of points (its CRS checked by
    _source_datum); an empty or missing point gives NaN, a bad point."""
    geometry = gdf.geometry
    types = set(geometry.geom_type.dropna()) - {"Point"}
    if types:
        raise ValueError(f"only points convert, not {sorted(types)}")
    empty = geometry.isna().to_numpy() | geometry.is_empty.to_numpy()
    lon = np.full(len(gdf), np.nan)
    lat = np.full(len(gdf), np.nan)
    lon[~empty] = geometry[~empty].x.to_numpy()
    lat[~empty] = geometry[~empty].y.to_numpy()
    return lon, lat


def _frame(gdf: Any, easting: npt.NDArray[np.float64], northing: npt.NDArray[np.float64],
           code: int) -> Any:
    out = gdf.copy()
    points = gpd.points_from_xy(easting, northing)
    points[np.isnan(easting)] = None
    return out.set_geometry(gpd.GeoSeries(points, index=gdf.index, crs=f"EPSG:{code}"),
                            crs=f"EPSG:{code}")


def to_utm(gdf: Any, zone: str | int | None = None, *, south: bool | None = None,
           exact: bool = True, errors: Errors = "raise", threads: int | None = None,
           shift: bool = False, allow_ballpark: bool = False) -> Any:
    """A copy of gdf with its points in UTM metres and the zone's EPSG CRS (326xx north, 327xx
    south). zone None: the points' own zone, which they must all share (else a ValueError
    naming the zones: use to_utm_by_zone); a zone text ("18T") or a zone number with south=
    puts every point in that zone. exact=True (the default): the exact engine's transverse Mercator
    (nanometres from an exact one); exact=False: the window's engine (see projkit.to_utm for its
    accuracy). shift=True takes points in another geographic CRS with an EPSG code (NAD27,
    EPSG:4267, say) and shifts them to WGS 84 first (see projkit.to_utm's from_datum and
    allow_ballpark); the result's attrs["datum_shift"] tells the operations and accuracy."""
    source = _source_datum(gdf, shift)
    allow = allow_ballpark and source is not None
    lon, lat = _lonlat(gdf)
    report = None
    try:
        if zone is None:
            found_result = _projkit.to_utm(lat, lon, exact=exact, errors=errors,
                                           threads=threads, from_datum=source,
                                           allow_ballpark=allow)
            zones, easting, northing = found_result
            report = getattr(found_result, "datum_shift", None)
            codes = _projkit.epsg(zones)
            found = sorted(set(codes.tolist()) - {0})
            if len(found) > 1:
                names = ", ".join(f"EPSG:{c}" for c in found[:6])
                raise ValueError(f"the points lie in {len(found)} zones ({names}"
                                 f"{', ...' if len(found) > 6 else ''}): one CRS cannot hold "
                                 "them; give a zone, or use to_utm_by_zone")
            if not found:
                raise ValueError("no point has a UTM zone")
            code = found[0]
        else:
            text = zone if isinstance(zone, str) else _projkit.zone_text(zone, bool(south))
            result = _projkit.to_utm(lat, lon, zone=text, exact=exact, errors=errors,
                                     threads=threads, from_datum=source,
                                     allow_ballpark=allow)
            easting, northing = result
            code = _projkit.epsg(text)
            report = getattr(result, "datum_shift", None)
    except ValueError as error:
        raise _pandas._named_rows(gdf, error) from None
    out = _frame(gdf, easting, northing, code)
    if report is not None:
        out.attrs["datum_shift"] = report
    return out


def to_utm_by_zone(gdf: Any, *, exact: bool = True, errors: Errors = "raise",
                   threads: int | None = None, shift: bool = False,
                   allow_ballpark: bool = False) -> dict[int, Any]:
    """The points grouped per UTM zone (number and hemisphere): {EPSG code: GeoDataFrame in that
    zone's CRS}, in order of the codes, each frame's rows in their order with their index
    labels. With errors="nan" the rows without a zone are left out. shift and allow_ballpark as
    in to_utm."""
    source = _source_datum(gdf, shift)
    allow = allow_ballpark and source is not None
    lon, lat = _lonlat(gdf)
    try:
        zones, easting, northing = _projkit.to_utm(lat, lon, exact=exact, errors=errors,
                                                   threads=threads, from_datum=source,
                                     allow_ballpark=allow)
    except ValueError as error:
        raise _pandas._named_rows(gdf, error) from None
    codes = _projkit.epsg(zones)
    groups: dict[int, Any] = {}
    for code in sorted(set(codes.tolist()) - {0}):
        rows = codes == code
        groups[code] = _frame(gdf[rows], easting[rows], northing[rows], code)
    return groups
