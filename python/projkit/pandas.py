"""projkit on pandas DataFrames: add_utm and add_latlon return the frame with new columns.

    >>> import pandas as pd, projkit.pandas
    >>> df = pd.DataFrame({"lat": [40.0, -33.9], "lon": [-74.0, 18.4]})
    >>> projkit.pandas.add_utm(df).columns.tolist()
    ['lat', 'lon', 'zone', 'easting', 'northing']
"""

from __future__ import annotations

import projkit as _projkit


def add_utm(df, lat="lat", lon="lon", zone=None, spheroid="WGS 84", exact=False,
            standard_zones=False, errors="raise", threads=None, columns=None):
    """A copy of df with the UTM of its lat and lon columns (see projkit.to_utm).

    New columns: "zone" (when zone is None), "easting", "northing"; `columns` renames them,
    e.g. {"easting": "x"}. A column of that name is replaced.
    """
    names = {"zone": "zone", "easting": "easting", "northing": "northing"}
    names.update(columns or {})
    result = _projkit.to_utm(df[lat].to_numpy(dtype="float64"), df[lon].to_numpy(dtype="float64"),
                             zone=zone, spheroid=spheroid, exact=exact,
                             standard_zones=standard_zones, errors=errors, threads=threads)
    out = df.copy()
    if zone is None:
        zones, easting, northing = result
        out[names["zone"]] = zones.astype(object)
    else:
        easting, northing = result
    out[names["easting"]] = easting
    out[names["northing"]] = northing
    return out


def add_latlon(df, easting="easting", northing="northing", zone="zone", spheroid="WGS 84",
               exact=False, standard_zones=False, errors="raise", threads=None, columns=None):
    """A copy of df with the latitude and longitude of its easting and northing columns (see
    projkit.to_latlon).

    zone: the name of the column of zone texts when df has such a column, else one zone text for
    every row ("18T"). New columns "lat" and "lon"; `columns` renames them, e.g. {"lat": "y"}.
    """
    names = {"lat": "lat", "lon": "lon"}
    names.update(columns or {})
    zones = df[zone].to_numpy(dtype=str) if zone in df.columns else zone
    lat, lon = _projkit.to_latlon(df[easting].to_numpy(dtype="float64"),
                                  df[northing].to_numpy(dtype="float64"), zones,
                                  spheroid=spheroid, exact=exact, standard_zones=standard_zones,
                                  errors=errors, threads=threads)
    out = df.copy()
    out[names["lat"]] = lat
    out[names["lon"]] = lon
    return out
