"""projkit on Dask DataFrames: each partition converted by projkit.pandas, on whatever workers
the Dask scheduler has (threads, processes or a cluster of machines).

    >>> import dask.dataframe as dd, projkit.dask
    >>> ddf = dd.read_csv("points-*.csv")  # doctest: +SKIP
    >>> projkit.dask.add_utm(ddf, zone="18T").to_parquet("utm/")  # doctest: +SKIP

A bad row's error names its index label within its partition's index, as projkit.pandas does.
"""

from __future__ import annotations

from collections.abc import Hashable
from typing import Any

import pandas as pd
from dask.dataframe.utils import clear_known_categories

from projkit import pandas as _pandas


def _meta(meta: pd.DataFrame) -> pd.DataFrame:
    """The empty frame's result with its categorical columns' categories unknown: each partition
    has the zones of its own rows."""
    categorical = [c for c, dtype in meta.dtypes.items() if isinstance(dtype, pd.CategoricalDtype)]
    result: pd.DataFrame = clear_known_categories(  # type: ignore[no-untyped-call]
        meta, cols=categorical)
    return result


def add_utm(ddf: Any, lat: Hashable = "lat", lon: Hashable = "lon", zone: Any = None,
            **options: Any) -> Any:
    """projkit.pandas.add_utm on each partition (map_partitions), lazily; the same options.
    The columns and dtypes of the result (meta) come from converting the empty frame; the zone
    column is categorical with its categories unknown until computed (categorical=False for
    texts). Each partition runs on one thread unless threads= says otherwise: the workers' own
    threads and processes already share out the cores."""
    options.setdefault("threads", 1)
    meta = _meta(_pandas.add_utm(ddf._meta, lat=lat, lon=lon, zone=zone, **options))
    return ddf.map_partitions(_pandas.add_utm, lat=lat, lon=lon, zone=zone, meta=meta,
                              **options)


def add_latlon(ddf: Any, easting: Hashable = "easting", northing: Hashable = "northing",
               zone: Any = "zone", **options: Any) -> Any:
    """projkit.pandas.add_latlon on each partition (map_partitions), lazily; the same options,
    one thread a partition unless threads= says otherwise."""
    options.setdefault("threads", 1)
    meta = _pandas.add_latlon(ddf._meta, easting=easting, northing=northing, zone=zone,
                              **options)
    return ddf.map_partitions(_pandas.add_latlon, easting=easting, northing=northing, zone=zone,
                              meta=meta, **options)
