# Type stubs of projkit (see __init__.py for the full docstrings).
from typing import Literal, Sequence, Union, overload

import numpy as np
import numpy.typing as npt

Spheroid = Union[str, int]
Errors = Literal["raise", "nan"]
Numbers = npt.ArrayLike
Texts = Union[str, Sequence[str], npt.NDArray[np.str_]]
FloatArray = npt.NDArray[np.float64]
TextArray = npt.NDArray[np.str_]

SPHEROIDS: tuple[str, ...]

@overload
def to_utm(lat: float, lon: float, zone: str, spheroid: Spheroid = ..., exact: bool = ...,
           standard_zones: bool = ..., errors: Errors = ...,
           threads: int | None = ...) -> tuple[float, float]:
    """Latitude and longitude (degrees) to (easting, northing) in metres in the zone."""
@overload
def to_utm(lat: float, lon: float, zone: None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: int | None = ...) -> tuple[str, float, float]:
    """Latitude and longitude (degrees) to (zone, easting, northing), each point's own zone."""
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: str, spheroid: Spheroid = ..., exact: bool = ...,
           standard_zones: bool = ..., errors: Errors = ...,
           threads: int | None = ...) -> tuple[FloatArray, FloatArray]: ...
@overload
def to_utm(lat: Numbers, lon: Numbers, zone: None = ..., spheroid: Spheroid = ...,
           exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
           threads: int | None = ...) -> tuple[TextArray, FloatArray, FloatArray]: ...

@overload
def to_latlon(easting: float, northing: float, zone: str, spheroid: Spheroid = ...,
              exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
              threads: int | None = ...) -> tuple[float, float]:
    """UTM (metres) in the zone(s) to (lat, lon) in degrees."""
@overload
def to_latlon(easting: Numbers, northing: Numbers, zone: Texts, spheroid: Spheroid = ...,
              exact: bool = ..., standard_zones: bool = ..., errors: Errors = ...,
              threads: int | None = ...) -> tuple[FloatArray, FloatArray]: ...

@overload
def find_zone(lat: float, lon: float, errors: Errors = ..., threads: int | None = ...) -> str:
    """The UTM zone text ("18T") of each point."""
@overload
def find_zone(lat: Numbers, lon: Numbers, errors: Errors = ...,
              threads: int | None = ...) -> TextArray: ...

@overload
def to_mgrs(lat: float, lon: float, precision: int = ..., errors: Errors = ...,
            threads: int | None = ...) -> str:
    """WGS 84 latitude and longitude to MGRS references (exact mode)."""
@overload
def to_mgrs(lat: Numbers, lon: Numbers, precision: int = ..., errors: Errors = ...,
            threads: int | None = ...) -> TextArray: ...

@overload
def from_mgrs(reference: str, errors: Errors = ...,
              threads: int | None = ...) -> tuple[float, float]:
    """MGRS references to (lat, lon) of the centre of each square."""
@overload
def from_mgrs(reference: Texts, errors: Errors = ...,
              threads: int | None = ...) -> tuple[FloatArray, FloatArray]: ...

@overload
def parse_angle(text: str, dms: bool = ...) -> float:
    """An angle text (decimal or deg,min,sec) to degrees, single precision."""
@overload
def parse_angle(text: Texts, dms: bool = ...) -> FloatArray: ...

@overload
def format_angle(angle: float, dms: bool = ...) -> str:
    """Degrees to text as the window writes them."""
@overload
def format_angle(angle: Numbers, dms: bool = ...) -> TextArray: ...
