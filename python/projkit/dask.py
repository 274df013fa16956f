"""projkit on Dask DataFrames: each partition converted by projkit.pandas, on whatever workers
the Dask scheduler has (threads, processes or a cluster of machines).

    >>> import dask.dataframe as dd, projkit.dask
    >>> ddf = dd.read_csv("points-*.csv")
    >>> projkit.dask.add_utm(ddf, zone="18T").to_parquet("utm/")
"""

from __future__ import annotations

from projkit import pandas as _pandas


def add_utm(ddf, lat="lat", lon="lon", zone=None, **options):
    """projkit.pandas.add_utm on each partition (map_partitions), lazily; the same options.
    The columns and dtypes of the result (meta) come from converting the empty frame. Each
    partition runs on one thread unless threads= says otherwise: the workers' own threads and
    processes already share out the cores."""
    options.setdefault("threads", 1)
    meta = _pandas.add_utm(ddf._meta, lat=lat, lon=lon, zone=zone, **options)
    return ddf.map_partitions(_pandas.add_utm, lat=lat, lon=lon, zone=zone, meta=meta,
                              **options)


def add_latlon(ddf, easting="easting", northing="northing", zone="zone", **options):
    """projkit.pandas.add_latlon on each partition (map_partitions), lazily; the same options,
    one thread a partition unless threads= says otherwise."""
    options.setdefault("threads", 1)
    meta = _pandas.add_latlon(ddf._meta, easting=easting, northing=northing, zone=zone,
                              **options)
    return ddf.map_partitions(_pandas.add_latlon, easting=easting, northing=northing, zone=zone,
                              meta=meta, **options)
