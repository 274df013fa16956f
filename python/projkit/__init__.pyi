# Type stubs of projkit (see __init__.py for the full docstrings). Scalars in, Python scalars
# out; arrays (or anything numpy takes as one) in, numpy arrays out. The scalar overloads come
# first: a float is also array-like, and mypy takes the first overload that fits.
from typing import Any, Literal, Optional, Sequence, Union, overload

import numpy as np
import numpy.typing as npt
import xarray as xr

Spheroid = Union[str, int, np.integer[Any]]
Errors = Literal["raise", "nan"]
Numbers = npt.ArrayLike
Scalar = Union[float, int, np.floating[Any], np.integer[Any]]
Datum = Union[str, int, np.integer[Any]]
Texts = Union[str, Sequence[str | None], npt.NDArray[Any]]
ZoneNumber = Union[int, np.integer[Any]]
Zones = Union[str, ZoneNumber, Sequence[str | None], Sequence[int], npt.NDArray[Any]]
Threads = Union[int, np.integer[Any], None]
FloatArray = npt.NDArray[np.float64]
IntArray = npt.NDArray[np.int32]
BoolArray = npt.NDArray[np.bool_]
TextArray = npt.NDArray[np.str_]

__version__: str
SPHEROIDS: tuple[str, ...]

# A DataArray among the arrays: DataArrays back (first, since a DataArray is array-like too).
@overload
def to_utm(lat: xr.DataArray, lon: Numbers | xr.DataArray, zone: Zones | xr.DataArray | None = ...,  # type: ignore[misc]
           spheroid: Spheroid = ..., exact: bool = ..., standard_zones: bool = ...,
           errors: Errors = ..., threads: Threads = ..., *, south: Any = ...,
           split_zone: bool = ..., convergence: bool = ...) -> tuple[xr.DataArray, ...]:
    """Latitude and longitude DataArrays to DataArrays of the results, with their coordinates."""
@overload
def to_utm(lat: Scalar, lon: Scalar, zone: str | ZoneNumber, spheroid: Spheroid = ...,  # type: ignore[misc]
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: bool | None = ...,
           convergence: Literal[False] = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[float, float]:
    """Latitude and longitude (degrees) to (easting, northing) in metres in the zone."""
@overload
def to_utm(lat: Scalar, lon: Scalar, zone: None = ..., spheroid: Spheroid = ...,  # type: ignore[misc]
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[False] = ...,
           convergence: Literal[False] = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[str, float, float]:
    """Latitude and longitude (degrees) to (zone, easting, northing), each point's own zone."""
@overload
def to_utm(lat: Scalar, lon: Scalar, zone: None = ..., spheroid: Spheroid = ...,  # type: ignore[misc]
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[True],
           convergence: Literal[False] = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[int, str, float, float]:
    """(zone_number, band or hemisphere letter, easting, northing)."""
@overload
def to_utm(lat: Scalar, lon: Scalar, zone: str | ZoneNumber, spheroid: Spheroid = ...,  # type: ignore[misc]
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: bool | None = ...,
           convergence: Literal[True],
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[float, float, float, float]:
    """(easting, northing, convergence in degrees, point scale)."""
@overload
def to_utm(lat: Scalar, lon: Scalar, zone: None = ..., spheroid: Spheroid = ...,  # type: ignore[misc]
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[False] = ...,
           convergence: Literal[True],
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[str, float, float, float, float]:
    """(zone, easting, northing, convergence, scale)."""
@overload
def to_utm(lat: Scalar, lon: Scalar, zone: None = ..., spheroid: Spheroid = ...,  # type: ignore[misc]
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[True],
           convergence: Literal[True],
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[int, str, float, float, float, float]:
    """(zone_number, letter, easting, northing, convergence, scale)."""
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: Zones, spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: Any = ...,
           convergence: Literal[False] = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[False] = ...,
           convergence: Literal[False] = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[TextArray, FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[True],
           convergence: Literal[False] = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[IntArray, TextArray, FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: Zones, spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: Any = ...,
           convergence: Literal[True],
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[FloatArray, FloatArray, FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[False] = ...,
           convergence: Literal[True],
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[TextArray, FloatArray, FloatArray, FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: None = ...,
           split_zone: Literal[True],
           convergence: Literal[True],
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[IntArray, TextArray, FloatArray, FloatArray, FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: Zones | None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: Threads = ..., *, south: Any = ..., split_zone: bool = ...,
           convergence: bool,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[Any, ...]:
    """convergence= known only when the program runs: the results of the overloads above."""

@overload
def to_latlon(easting: xr.DataArray, northing: Numbers | xr.DataArray,  # type: ignore[misc]
              zone: Zones | xr.DataArray, spheroid: Spheroid = ..., exact: bool = ...,
              standard_zones: bool = ..., errors: Errors = ..., threads: Threads = ..., *,
              south: Any = ...) -> tuple[xr.DataArray, xr.DataArray]:
    """UTM DataArrays to latitude and longitude DataArrays, with their coordinates."""
@overload
def to_latlon(easting: Scalar, northing: Scalar, zone: str | ZoneNumber,  # type: ignore[misc]
              spheroid: Spheroid = ..., exact: bool = ..., standard_zones: bool = ...,
              errors: Errors = ..., threads: Threads = ..., *,
              south: bool | None = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[float, float]:
    """UTM (metres) in the zone(s) to (lat, lon) in degrees."""
@overload
def to_latlon(easting: Numbers, northing: Numbers, zone: Zones, spheroid: Spheroid = ...,
              exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
              threads: Threads = ..., *, south: Any = ...,
           from_datum: Datum | None = ..., to_datum: Datum | None = ...,
           allow_ballpark: bool = ...) -> tuple[FloatArray, FloatArray]: ...

@overload
def find_zone(lat: xr.DataArray, lon: Numbers | xr.DataArray, errors: Errors = ...,  # type: ignore[misc]
              threads: Threads = ..., exact: bool = ...) -> xr.DataArray:
    """The UTM zone texts of DataArrays of points, as a DataArray."""
@overload
def find_zone(lat: Scalar, lon: Scalar, errors: Errors = ...,  # type: ignore[misc]
              threads: Threads = ..., exact: bool = ...) -> str:
    """The UTM zone text ("18T") of each point."""
@overload
def find_zone(lat: Numbers, lon: Numbers, errors: Errors = ...,
              threads: Threads = ..., exact: bool = ...) -> TextArray: ...

@overload
def to_mgrs(lat: xr.DataArray, lon: Numbers | xr.DataArray, precision: int = ...,  # type: ignore[misc]
            errors: Errors = ..., threads: Threads = ...) -> xr.DataArray:
    """MGRS references of DataArrays of points, as a DataArray."""
@overload
def to_mgrs(lat: Scalar, lon: Scalar, precision: int = ..., errors: Errors = ...,  # type: ignore[misc]
            threads: Threads = ...) -> str:
    """WGS 84 latitude and longitude to MGRS references (exact mode)."""
@overload
def to_mgrs(lat: Numbers, lon: Numbers, precision: int = ..., errors: Errors = ...,
            threads: Threads = ...) -> TextArray: ...

@overload
def from_mgrs(reference: xr.DataArray, errors: Errors = ...,  # type: ignore[misc]
              threads: Threads = ...) -> tuple[xr.DataArray, xr.DataArray]:
    """A DataArray of MGRS references to DataArrays of (lat, lon)."""
@overload
def from_mgrs(reference: str, errors: Errors = ...,  # type: ignore[misc]
              threads: Threads = ...) -> tuple[float, float]:
    """MGRS references to (lat, lon) of the centre of each square."""
@overload
def from_mgrs(reference: Texts, errors: Errors = ...,
              threads: Threads = ...) -> tuple[FloatArray, FloatArray]: ...

AngleForm = Literal["decimal", "dms", "any"]
AngleOutput = Literal["decimal", "dms", "dms-hemisphere", "dm-hemisphere", "decimal-hemisphere"]
Axis = Optional[Literal["latitude", "longitude"]]

@overload
def parse_angle(text: str, dms: bool = ..., form: Optional[AngleForm] = ...,  # type: ignore[misc]
                axis: Axis = ..., decimal_comma: bool = ...) -> float:
    """An angle text (decimal, deg,min,sec, or any form people write) to degrees."""
@overload
def parse_angle(text: Texts, dms: bool = ..., form: Optional[AngleForm] = ...,
                axis: Axis = ..., decimal_comma: bool = ...) -> FloatArray: ...

@overload
def parse_pair(text: str) -> tuple[float, float]:  # type: ignore[misc]
    """A latitude and longitude in one text to (lat, lon)."""
@overload
def parse_pair(text: Texts) -> tuple[FloatArray, FloatArray]: ...

@overload
def format_angle(angle: Scalar, dms: bool = ...,  # type: ignore[misc]
                 form: Optional[AngleOutput] = ..., axis: Axis = ...,
                 decimals: Optional[int] = ...) -> str:
    """Degrees to text as the window writes them, or in a hemisphere form."""
@overload
def format_angle(angle: Numbers, dms: bool = ..., form: Optional[AngleOutput] = ...,
                 axis: Axis = ..., decimals: Optional[int] = ...) -> TextArray: ...

class DatumShift:
    """The datum shift of a conversion: PROJ's operations for the points' places."""
    source: str
    target: str
    operations: list[dict[str, Any]]
    operation: Any
    accuracy_m: Any
    used: list[dict[str, Any]]

class ShiftedResult(tuple[Any, ...]):
    datum_shift: DatumShift

@overload
def shift_datum(lat: Scalar, lon: Scalar, from_datum: Datum | None = ...,  # type: ignore[misc]
                to_datum: Datum | None = ..., errors: Errors = ...,
                allow_ballpark: bool = ...) -> tuple[float, float]:
    """Latitude and longitude on from_datum to to_datum (WGS 84 by default)."""
@overload
def shift_datum(lat: Numbers, lon: Numbers, from_datum: Datum | None = ...,
                to_datum: Datum | None = ..., errors: Errors = ...,
                allow_ballpark: bool = ...) -> tuple[FloatArray, FloatArray]: ...
def list_datums() -> list[tuple[str, str, str, str]]:
    """The datums known by name: (name, EPSG CRS, the CRS's name, its area of use)."""

@overload
def split_zone(zone: str, standard_zones: bool = ...) -> tuple[int, str, bool]:  # type: ignore[misc]
    """A zone text apart: (zone_number, band or hemisphere letter, south)."""
@overload
def split_zone(zone: Texts, standard_zones: bool = ...) -> tuple[IntArray, TextArray, BoolArray]: ...

@overload
def epsg(zone: str, standard_zones: bool = ...) -> int:  # type: ignore[misc]
    """The EPSG code of the zone's WGS 84 UTM system (32618, 32718; 0 for no zone)."""
@overload
def epsg(zone: Texts, standard_zones: bool = ...) -> IntArray: ...

def zone_text(number: ZoneNumber, south: bool, standard_zones: bool = ...) -> str:
    """The zone text ("18N", "18M"; "18n", "18s" standard) for a zone number and a hemisphere."""

def spheroid_index(spheroid: Spheroid) -> int:
    """The index 0..7 in SPHEROIDS of a spheroid name or index."""

# The package's own helpers that projkit.pandas reads columns with (not for users).
def _numbers(name: str, value: Any) -> npt.NDArray[Any]: ...
def _zone_texts(zone: Any, south: Any,
                standard: bool = ...) -> tuple[str | TextArray | None, int | None]: ...
