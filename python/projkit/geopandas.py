"""projkit on GeoPandas: a GeoDataFrame of longitude/latitude points to UTM, with the zone's EPSG
coordinate reference system (WGS 84 only, since the EPSG codes of UTM zones name WGS 84), and
back. The points' CRS may be any WGS 84 longitude/latitude one, EPSG:4326, OGC:CRS84 or with a
height (EPSG:4979); a point's z passes through unchanged. Points on another datum (NAD27, ED50, ...) convert
with shift=True, shifted to WGS 84 on the way to UTM and from it on the way back.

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
they are left out). to_latlon is the way back, to EPSG:4326 (or the WGS 84 longitude/latitude
CRS given).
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


_WGS84 = "World Geodetic System 1984"


def _is_wgs84_lonlat(crs: Any) -> bool:
    """Whether a CRS is WGS 84 longitude/latitude in degrees on Greenwich, in either axis order
    (EPSG:4326, OGC:CRS84, "+proj=longlat +datum=WGS84") and with or without a height
    (EPSG:4979, OGC:CRS84h): GeoPandas holds longitude as x in every one of them."""
    crs = pyproj.CRS.from_user_input(crs)
    datum = crs.datum.name if crs.datum is not None else ""
    axes = [a for a in crs.axis_info if a.unit_name == "degree"]
    return bool(crs.is_geographic and datum.startswith(_WGS84)
                and crs.ellipsoid is not None and crs.ellipsoid.name == "WGS 84"
                and crs.prime_meridian is not None and crs.prime_meridian.longitude == 0
                and len(axes) == 2)


def _shiftable(crs: Any) -> bool:
    """Whether a datum shift can take points in crs as they are held: a geographic CRS with an
    EPSG code, in degrees on Greenwich (a Paris meridian or grads would be read as degrees)."""
    axes = [a for a in crs.axis_info if a.unit_name == "degree"]
    return bool(crs.is_geographic and crs.to_epsg() is not None and len(axes) == 2
                and crs.prime_meridian is not None and crs.prime_meridian.longitude == 0)


def _source_datum(gdf: Any, shift: bool) -> str | None:
    """The datum to shift gdf's points from to WGS 84: None for points in WGS 84
    longitude/latitude (or with no CRS, taken as such); with shift=True, the EPSG code of another
    geographic CRS."""
    if gdf.crs is None or _is_wgs84_lonlat(gdf.crs):
        return None
    given = pyproj.CRS.from_user_input(gdf.crs)
    if shift and _shiftable(given):
        return f"EPSG:{given.to_epsg()}"
    raise ValueError(f"the points must be WGS 84 longitude/latitude (EPSG:4326, OGC:CRS84), "
                     f"not {gdf.crs}: to_crs('EPSG:4326') first" +
                     ("" if shift else ", or shift=True for another geographic CRS in degrees"))


def _points(gdf: Any) -> tuple[npt.NDArray[np.float64], npt.NDArray[np.float64],
                                npt.NDArray[np.float64], npt.NDArray[np.bool_]]:
    """x, y and z of a GeoDataFrame of points, and which have a z; an empty or missing point
    gives NaN, a bad point."""
    geometry = gdf.geometry
    types = set(geometry.geom_type.dropna()) - {"Point"}
    if types:
        raise ValueError(f"only points convert, not {sorted(types)}")
    present = ~(geometry.isna().to_numpy() | geometry.is_empty.to_numpy())
    x = np.full(len(gdf), np.nan)
    y = np.full(len(gdf), np.nan)
    z = np.full(len(gdf), np.nan)
    has_z = np.zeros(len(gdf), dtype=bool)
    x[present] = geometry[present].x.to_numpy()
    y[present] = geometry[present].y.to_numpy()
    has_z[present] = geometry[present].has_z.to_numpy()
    z[has_z] = geometry[has_z].z.to_numpy()
    return x, y, z, has_z


def _frame(gdf: Any, x: npt.NDArray[np.float64], y: npt.NDArray[np.float64],
           z: npt.NDArray[np.float64], has_z: npt.NDArray[np.bool_], crs: Any) -> Any:
    """A copy of gdf with the points (x, y), z passed through where a point had one."""
    out = gdf.copy()
    points = gpd.points_from_xy(x, y)
    if has_z.any():
        points[has_z] = gpd.points_from_xy(x[has_z], y[has_z], z[has_z])
    points[np.isnan(x)] = None
    return out.set_geometry(gpd.GeoSeries(points, index=gdf.index, crs=crs), crs=crs)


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
    lon, lat, z, has_z = _points(gdf)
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
    except (TypeError, ValueError) as error:
        raise _pandas._named_rows(gdf, error) from None
    out = _frame(gdf, easting, northing, z, has_z, f"EPSG:{code}")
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
    lon, lat, z, has_z = _points(gdf)
    try:
        zones, easting, northing = _projkit.to_utm(lat, lon, exact=exact, errors=errors,
                                                   threads=threads, from_datum=source,
                                                   allow_ballpark=allow)
    except (TypeError, ValueError) as error:
        raise _pandas._named_rows(gdf, error) from None
    codes = _projkit.epsg(zones)
    groups: dict[int, Any] = {}
    for code in sorted(set(codes.tolist()) - {0}):
        rows = codes == code
        groups[code] = _frame(gdf[rows], easting[rows], northing[rows], z[rows], has_z[rows],
                              f"EPSG:{code}")
    return groups


def _utm_zone(crs: Any) -> str | None:
    """The zone text of a WGS 84 UTM CRS (EPSG:32618 "18N", EPSG:32718 "18M"), else None."""
    code = pyproj.CRS.from_user_input(crs).to_epsg()
    if code is not None and (32601 <= code <= 32660 or 32701 <= code <= 32760):
        return str(_projkit.zone_text(code % 100, south=code > 32700))
    return None


def to_latlon(gdf: Any, zone: str | int | None = None, *, south: bool | None = None,
              crs: Any = "EPSG:4326", exact: bool = True, errors: Errors = "raise",
              threads: int | None = None, shift: bool = False,
              allow_ballpark: bool = False) -> Any:
    """A copy of gdf with its UTM points (metres, in a WGS 84 UTM CRS such as to_utm gives) in
    longitude/latitude and the CRS crs (EPSG:4326, or another WGS 84 longitude/latitude CRS such
    as OGC:CRS84); z passes through. The zone comes from gdf's CRS (EPSG:326xx north, 327xx
    south); for points with no CRS give it, as a zone text ("18T") or a zone number with south=.
    A zone that is not the CRS's is a ValueError. Rows whose point is empty or missing, or
    beyond the zone, are a ValueError naming the row, or with errors="nan" keep an empty
    point. shift=True takes for crs another geographic CRS with an EPSG code (NAD27, EPSG:4267,
    say) and shifts the points to it (see projkit.to_latlon's to_datum and allow_ballpark); the
    result's attrs["datum_shift"] tells the operations and accuracy."""
    target = None
    if not _is_wgs84_lonlat(crs):
        given = pyproj.CRS.from_user_input(crs)
        if not (shift and _shiftable(given)):
            raise ValueError(f"crs must be a WGS 84 longitude/latitude CRS, not {crs}" +
                             ("" if shift else
                              ": or shift=True for another geographic CRS in degrees"))
        target = f"EPSG:{given.to_epsg()}"
    own = _utm_zone(gdf.crs) if gdf.crs is not None else None
    if gdf.crs is not None and own is None:
        raise ValueError(f"the points must be in a WGS 84 UTM zone (EPSG:326xx or 327xx), not "
                         f"{gdf.crs}: to_crs() to their zone first")
    if zone is None:
        if own is None:
            raise ValueError("the points have no CRS: give their zone")
        text = own
    else:
        text = zone if isinstance(zone, str) else _projkit.zone_text(zone, bool(south))
        if own is not None and _projkit.epsg(text) != _projkit.epsg(own):
            raise ValueError(f"zone {text} is not the zone of the points' CRS, "
                             f"EPSG:{_projkit.epsg(own)}")
    easting, northing, z, has_z = _points(gdf)
    try:
        result = _projkit.to_latlon(easting, northing, text, exact=exact, errors=errors,
                                    threads=threads, to_datum=target,
                                    allow_ballpark=allow_ballpark and target is not None)
        lat, lon = result
    except (TypeError, ValueError) as error:
        raise _pandas._named_rows(gdf, error) from None
    out = _frame(gdf, lon, lat, z, has_z, crs)
    report = getattr(result, "datum_shift", None)
    if report is not None:
        out.attrs["datum_shift"] = report
    return out
