"""Calls as users write them, checked by mypy against projkit's stubs (never run): each result
has the type the stubs promise, scalars in giving Python scalars out."""

from typing import assert_type

import numpy as np
import numpy.typing as npt
import xarray as xr

import projkit

lat = np.array([40.0, -33.9])
lon = np.array([-74.0, 18.4])

assert_type(projkit.__version__, str)
assert_type(projkit.to_utm(40.0, -74.0), tuple[str, float, float])
assert_type(projkit.to_utm(40.0, -74.0, zone="18T"), tuple[float, float])
assert_type(projkit.to_utm(40.0, -74.0, zone=18, south=False, threads=np.int64(2)),
            tuple[float, float])
assert_type(projkit.to_utm(40.0, -74.0, split_zone=True), tuple[int, str, float, float])
assert_type(projkit.to_utm(lat, lon),
            tuple[npt.NDArray[np.str_], npt.NDArray[np.float64], npt.NDArray[np.float64]])
assert_type(projkit.to_utm(lat, lon, zone=["18T", "34H"], spheroid=np.int64(6)),
            tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]])
assert_type(projkit.to_utm(lat, lon, split_zone=True),
            tuple[npt.NDArray[np.int32], npt.NDArray[np.str_], npt.NDArray[np.float64],
                  npt.NDArray[np.float64]])
assert_type(projkit.to_utm(40.0, -74.0, zone="18T", convergence=True),
            tuple[float, float, float, float])
assert_type(projkit.to_utm(40.0, -74.0, convergence=True), tuple[str, float, float, float, float])
assert_type(projkit.to_utm(lat, lon, split_zone=True, convergence=True),
            tuple[npt.NDArray[np.int32], npt.NDArray[np.str_], npt.NDArray[np.float64],
                  npt.NDArray[np.float64], npt.NDArray[np.float64], npt.NDArray[np.float64]])
assert_type(projkit.to_utm(40.0, -74.0, zone="18T", exact=False), tuple[float, float])
assert_type(projkit.to_latlon(585360.4, 4428236.1, "18T"), tuple[float, float])
assert_type(projkit.to_latlon(lat, lon, ["18T", None], errors="nan"),
            tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]])
assert_type(projkit.find_zone(40.0, -74.0), str)
assert_type(projkit.find_zone(lat, lon), npt.NDArray[np.str_])
assert_type(projkit.find_zone(40.0, -74.0, exact=False), str)
assert_type(projkit.epsg("18T"), int)
assert_type(projkit.epsg(["18T"]), npt.NDArray[np.int32])
assert_type(projkit.split_zone("18T"), tuple[int, str, bool])
assert_type(projkit.zone_text(18, south=True), str)
assert_type(projkit.to_mgrs(40.0, -74.0), str)
assert_type(projkit.from_mgrs(["18TWK8536028236"]),
            tuple[npt.NDArray[np.float64], npt.NDArray[np.float64]])
assert_type(projkit.parse_angle("34,12,33.55", dms=True), float)
assert_type(projkit.format_angle(lat), npt.NDArray[np.str_])
assert_type(projkit.parse_angle("40.446N", form="any", axis="latitude"), float)
assert_type(projkit.parse_pair("40.446, -79.982"), tuple[float, float])
assert_type(projkit.format_angle(40.4462, form="dms-hemisphere", axis="latitude", decimals=2),
            str)
times = xr.DataArray(lat, dims="time")
assert_type(projkit.to_latlon(times, times, "18T"), tuple[xr.DataArray, xr.DataArray])
assert_type(projkit.find_zone(times, times), xr.DataArray)
assert_type(projkit.to_utm(times, times), tuple[xr.DataArray, ...])
