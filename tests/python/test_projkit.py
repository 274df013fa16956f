"""The Python module against the engine's examples and, bit for bit, against projkit-cli."""

import numpy as np
import pandas as pd
import pytest

import projkit

MILLIMETRE = 0.0005


# The engine's own examples (tests/core/projection_test.cpp), to the millimetre.
@pytest.mark.parametrize("zone, spheroid, lat, lon, easting, northing", [
    pytest.param("18S", 6, 34, -75, 500000.0, 3762156.103, id="wgs84_central_meridian"),
    pytest.param("18S", "WGS 84", 34, -74, 592349.603, 3762606.785, id="wgs84_one_degree_east"),
    pytest.param("18S", "clarke 1866", 34, -74, 592351.683, 3762412.249, id="clarke1866"),
    pytest.param("18S", 0, 34, -74, 592098.224, 3777455.674, id="sphere"),
    pytest.param("18G", 6, -34, -74, 592349.603, 6237393.215, id="southern_band"),
    pytest.param("18S", 7, 34, -72, 776336.710, 3781053.882, id="i_dont_care_runs_the_series"),
    pytest.param("18S", 6, 34.123456789, -74.987654321, 501138.323, 3775844.761,
                 id="single_precision_angles"),
])
def test_forward_examples(zone, spheroid, lat, lon, easting, northing):
    e, n = projkit.to_utm(lat, lon, zone=zone, spheroid=spheroid, exact=False)
    assert e == pytest.approx(easting, abs=MILLIMETRE)
    assert n == pytest.approx(northing, abs=MILLIMETRE)


@pytest.mark.parametrize("zone, spheroid, easting, northing, lat, lon", [
    pytest.param("18T", 6, 585360.4, 4428236.1, 40.0, -74.0, id="northern"),
    pytest.param("18G", 6, 585360.4, 5571763.9, -40.0, -74.0, id="southern"),
    pytest.param("1N", 6, 100000, 0, 0.0, -180.592331, id="longitude_not_wrapped"),
])
def test_inverse_examples(zone, spheroid, easting, northing, lat, lon):
    la, lo = projkit.to_latlon(easting, northing, zone, spheroid=spheroid, exact=False)
    assert np.float32(la) == pytest.approx(lat, rel=1e-7, abs=1e-6)
    assert np.float32(lo) == pytest.approx(lon, rel=1e-7)
    # single-precision angles, as the engine gives them
    assert np.float32(la) == la and np.float32(lo) == lo


@pytest.mark.parametrize("lat, lon, zone", [
    (40.0, -74.0, "18T"), (-33.9, 18.4, "34H"), (0.0, 0.0, "31N"), (-0.5, -0.5, "30M"),
    (-8.5, -6.5, "29L"), (10.0, -175.0, "1P"), (-80.0, -180.0, "1C"), (0.0, 179.99, "60N"),
    (84.0, 180.0, "60X"), (72.0, 10.0, "32X"), (60.0, 5.0, "32V"), (56.0, 3.0, "32V"),
    (60.0, 2.9, "31V"), (64.0, 4.0, "31W"), (55.9, 4.0, "31U"),
])
def test_find_zone_examples(lat, lon, zone):
    assert projkit.find_zone(lat, lon, exact=False) == zone


@pytest.mark.parametrize("angle, dms_text, decimal_text", [
    (34.20000076293945, "34,12,0.0", "34.2"),
    (-34.20000076293945, "-34,-12,-0.0", "-34.2"),
    (-75.5, "-75,-30,0.0", "-75.5"),
    (34.209320068359375, "34,12,33.6", "34.2093"),
    # Seconds that round to 60 are carried (the window writes 34,11,60.0).
    (34.19999694824219, "34,12,0.0", "34.2"),
    (0.5, "0,30,-0.0", "0.5"),
    (-0.5, "0,-30,0.0", "-0.5"),
])
def test_format_angle_examples(angle, dms_text, decimal_text):
    assert projkit.format_angle(angle, dms=True) == dms_text
    assert projkit.format_angle(angle) == decimal_text


@pytest.mark.parametrize("text, dms, angle", [
    ("34,12,33.55", True, 34.209320068359375),
    ("-34,-12,-33.55", True, -34.209320068359375),
    ("34, 12, 33.55", True, 34.209320068359375),
    ("0,-30,0", True, -0.5),
    ("34,12", True, 34.2),  # a missing part counts as 0
    ("34.0", False, 34.0),
    (" -75.5 ", False, -75.5),
    ("1e1", False, 10.0),
])
def test_parse_angle_examples(text, dms, angle):
    assert projkit.parse_angle(text, dms=dms) == np.float32(angle)


@pytest.mark.parametrize("text, dms", [
    ("34x", False), ("", False), ("inf", False), ("34,12", False), ("0x10", False),
    ("34,12,33.55,99", True), (",12", True), ("34,a", True), ("", True),
    # one minus for the whole angle, as people write it: -34 + 12/60 + 30/3600 was the reading
    ("-34,12,30", True), ("34,60", True), ("34\v", False),
])
def test_parse_angle_refuses_what_projkit_cli_refuses(text, dms):
    with pytest.raises(ValueError, match="angle|60 or more"):
        projkit.parse_angle(text, dms=dms)


@pytest.mark.parametrize("text, angle", [
    ("40,446", 40.446), ("-79,982", -79.982), ("40.446", 40.446), ("34", 34.0),
])
def test_parse_angle_decimal_comma(text, angle):
    assert projkit.parse_angle(text, decimal_comma=True) == np.float32(angle)
    assert list(projkit.parse_angle([text], decimal_comma=True)) == [np.float32(angle)]


def test_parse_angle_decimal_comma_refusals():
    with pytest.raises(ValueError, match="angle"):
        projkit.parse_angle("1.234,5", decimal_comma=True)  # no thousands separators guessed
    with pytest.raises(ValueError, match="angle"):
        projkit.parse_angle("40,446")  # without decimal_comma the comma is no number's
    with pytest.raises(ValueError, match="dms"):
        projkit.parse_angle("34,12", dms=True, decimal_comma=True)


def test_spheroids_are_the_list():
    assert projkit.SPHEROIDS[6] == "WGS 84" and len(projkit.SPHEROIDS) == 8


# Bit identity with projkit-cli on generated points. -p 17 writes every bit of a result.

@pytest.fixture(scope="module")
def points():
    rng = np.random.default_rng(15)
    count = 3000
    lat = rng.uniform(-80, 84, count)
    lon = rng.uniform(-180, 180, count)
    return lat, lon


def fixed17(*values):
    """Values as projkit-cli -p 17 writes them: every bit of a result of magnitude from 1, and
    the same text for the same double below that."""
    return " ".join(f"{v + 0.0:.17f}" for v in values)


def lines_of(*columns):
    return [" ".join(row) for row in zip(*columns)]


def texts(values):
    return [repr(float(v)) for v in values]


def test_forward_own_zone_bits_equal_projkit_cli(cli, points):
    lat, lon = points
    out = cli(["--legacy", "-p", "17"], lines_of(texts(lat), texts(lon)))
    zone, easting, northing = projkit.to_utm(lat, lon, exact=False)
    assert [line.split()[0] for line in out] == list(zone)
    np.testing.assert_array_equal(easting, [float(line.split()[1]) for line in out])
    np.testing.assert_array_equal(northing, [float(line.split()[2]) for line in out])


@pytest.mark.parametrize("spheroid", range(8))
def test_forward_fixed_zone_bits_equal_projkit_cli(cli, points, spheroid):
    lat, lon = points
    # south of the equator, and around zone 18's central meridian: what zone 18G holds
    lat = -np.abs(lat) * 80 / 84
    lon = -75 + (lon / 180) * 3.5
    out = cli(["--legacy", "-e", str(spheroid), "-z", "18G", "-p", "17"],
              lines_of(texts(lat), texts(lon)))
    # Both refuse the same points where the legacy engine's series is more than 1 m off.
    easting, northing = projkit.to_utm(lat, lon, zone="18G", spheroid=spheroid, exact=False,
                                       errors="nan")
    refused = [line.startswith("ERROR") for line in out]
    assert list(np.isnan(easting)) == refused
    taken = [line for line in out if not line.startswith("ERROR")]
    keep = ~np.isnan(easting)
    np.testing.assert_array_equal(easting[keep], [float(line.split()[0]) for line in taken])
    np.testing.assert_array_equal(northing[keep], [float(line.split()[1]) for line in taken])


def test_forward_from_deg_min_sec_texts_equal_projkit_cli(cli, points):
    lat, lon = points
    lat_texts = projkit.format_angle(lat, dms=True)
    lon_texts = projkit.format_angle(lon, dms=True)
    # The window's texts do not carry 60 seconds ("34,11,60.0"), which both refuse to read.
    keep = [",60." not in a + b and ",-60." not in a + b for a, b in zip(lat_texts, lon_texts)]
    lat_texts, lon_texts = lat_texts[keep], lon_texts[keep]
    out = cli(["--legacy", "-d", "-p", "17"], lines_of(lat_texts, lon_texts))
    zone, easting, northing = projkit.to_utm(projkit.parse_angle(lat_texts, dms=True),
                                             projkit.parse_angle(lon_texts, dms=True), exact=False)
    assert [line.split()[0] for line in out] == list(zone)
    np.testing.assert_array_equal(easting, [float(line.split()[1]) for line in out])


@pytest.fixture(scope="module")
def grid_points():
    rng = np.random.default_rng(16)
    count = 3000
    easting = rng.uniform(160000, 840000, count)
    northing = rng.uniform(900000, 9300000, count)  # the northings every band holds
    zones = rng.choice(["18T", "33N", "1C", "60X", "31G"], count)
    return easting, northing, zones


def test_inverse_bits_and_both_angle_texts_equal_projkit_cli(cli, grid_points):
    easting, northing, zones = grid_points
    lines = lines_of(zones, texts(easting), texts(northing))
    # Far from the meridian near the poles the legacy engine is more than 1 m off: both refuse
    # those points, and give the same bits for the rest.
    lat, lon = projkit.to_latlon(easting, northing, zones, exact=False, errors="nan")
    fixed = cli(["--legacy", "-i", "-p", "17"], lines)
    assert list(np.isnan(lat)) == [line.startswith("ERROR") for line in fixed]
    keep = ~np.isnan(lat)
    lat, lon = lat[keep], lon[keep]
    lines = [line for line, kept in zip(lines, keep) if kept]
    fixed = [line for line in fixed if not line.startswith("ERROR")]
    np.testing.assert_array_equal(lat, [np.float32(line.split()[0]) for line in fixed])
    np.testing.assert_array_equal(lon, [np.float32(line.split()[1]) for line in fixed])
    assert cli(["--legacy", "-i"], lines) == lines_of(projkit.format_angle(lat), projkit.format_angle(lon))
    # The window's deg,min,sec text (projkit-cli --legacy) leaves seconds that round to 60
    # uncarried; Python carries them: the texts differ there alone, and Python's read back.
    lat_dms = projkit.format_angle(lat, dms=True)
    lon_dms = projkit.format_angle(lon, dms=True)
    for window_line, line in zip(cli(["--legacy", "-i", "-d"], lines), lines_of(lat_dms, lon_dms)):
        uncarried = any(part.lstrip("-").startswith("60") for text in window_line.split()
                        for part in text.split(",")[2:])
        assert (window_line != line) == uncarried, (window_line, line)
    for text in list(lat_dms) + list(lon_dms):
        projkit.parse_angle(text, dms=True)


def test_find_zone_equals_projkit_cli(cli, points):
    lat, lon = points
    out = cli(["--legacy", "--find-zone"], lines_of(texts(lat), texts(lon)))
    assert list(projkit.find_zone(lat, lon, exact=False)) == out


# The exact mode: GeographicLib's values as projkit-cli's tests have them
# (tests/cli/exact_test.cpp), then bit for bit against projkit-cli --exact.

@pytest.mark.parametrize("call, decimals, expected", [
    pytest.param(lambda: projkit.to_utm(33.3, 44.4, exact=True, standard_zones=True), 2,
                 "38n 444140.54 3684706.36", id="manual_baghdad_standard_zone"),
    pytest.param(lambda: projkit.to_utm(33.3, 44.4, zone="38S", exact=True), 2,
                 "444140.54 3684706.36", id="manual_baghdad_zone_text"),
    pytest.param(lambda: projkit.to_utm(-1, 3, exact=True, standard_zones=True), 0,
                 "31s 500000 9889470", id="manual_south_of_equator_standard"),
    pytest.param(lambda: projkit.to_utm(90, 0, exact=True, standard_zones=True), 0,
                 "n 2000000 2000000", id="north_pole_is_ups_origin"),
    pytest.param(lambda: projkit.to_utm(-85, 10, exact=True, standard_zones=True), 1,
                 "s 2096454.2 2547018.7", id="ups_south_beyond_80"),
    pytest.param(lambda: projkit.to_utm(60, 5, exact=True, standard_zones=True), 1,
                 "32n 276979.9 6658157.2", id="norway_exception"),
    pytest.param(lambda: projkit.to_utm(72, 10, exact=True, standard_zones=True), 1,
                 "33n 327724.9 7996086.9", id="svalbard_exception"),
    pytest.param(lambda: projkit.to_utm(72, 10, exact=True), 1,
                 "32X 534489.0 7989218.8", id="own_zone_keeps_32x"),
    pytest.param(lambda: projkit.to_utm(34.123456789, -74.987654321, zone="18S", exact=True),
                 3, "501138.445 3775844.828", id="angles_in_double_precision"),
    pytest.param(lambda: projkit.to_utm(40.4, -3.7, zone="30T", spheroid=4, exact=True), 6,
                 "440595.387219 4472467.209910", id="international_madrid"),
    pytest.param(lambda: projkit.to_utm(34, -74, zone="18S", spheroid=2, exact=True), 6,
                 "592351.683117 3762412.219182", id="clarke1866_by_axes"),
    pytest.param(lambda: projkit.to_utm(34, -74, zone="18S", spheroid=0, exact=True), 6,
                 "592098.224105 3777455.677942", id="sphere_row_0"),
    pytest.param(lambda: projkit.to_utm(34, -74, zone="18S", spheroid=7, exact=True), 6,
                 "592098.224105 3777455.677942", id="sphere_row_7"),
    pytest.param(lambda: projkit.to_latlon(100000, 0, "1N", exact=True), 6,
                 "0.000000 179.407673", id="inverse_wraps_longitude"),
    pytest.param(lambda: projkit.to_latlon(444140.54, 3684706.36, "38n", exact=True,
                                           standard_zones=True), 2,
                 "33.30 44.40", id="manual_baghdad_inverse"),
    pytest.param(lambda: projkit.from_mgrs("38SMB4488"), 8, "33.33423508 44.40362785",
                 id="mgrs_square_centre"),
])
def test_exact_established_values(call, decimals, expected):
    got = call()
    assert " ".join(v if isinstance(v, str) else f"{v:.{decimals}f}" for v in got) == expected


@pytest.mark.parametrize("lat, lon, precision, reference", [
    (40, -74, 5, "18TWK8536028236"),
    (-79.9, 6.1, 5, "32CMS4324728161"),
    (40, -74, 8, "18TWK8536046128236064"),
])
def test_to_mgrs_established(lat, lon, precision, reference):
    assert projkit.to_mgrs(lat, lon, precision=precision) == reference


# The module runs arrays through the exact engine's batch forms, projkit-cli one point at a time:
# the two may differ in the last places (docs/exact-kernel.md: 1 nm and three last places), never
# by more than this (metres, three last places of a southern northing near 10,000 km; degrees,
# three last places of a longitude near 180).
BATCH_METRES = 6e-9
BATCH_DEGREES = 1e-13


def test_exact_equals_projkit_cli(cli, points):
    lat, lon = points
    lines = lines_of(texts(lat), texts(lon))
    zone, easting, northing = projkit.to_utm(lat, lon, exact=True)
    out = cli(["--exact", "-p", "17"], lines)
    assert [line.split()[0] for line in out] == list(zone)
    np.testing.assert_allclose(easting, [float(line.split()[1]) for line in out],
                               rtol=0, atol=BATCH_METRES)
    np.testing.assert_allclose(northing, [float(line.split()[2]) for line in out],
                               rtol=0, atol=BATCH_METRES)

    zone, easting, northing = projkit.to_utm(lat, lon, exact=True, standard_zones=True)
    out = cli(["--exact", "--standard-zones", "-p", "17"], lines)
    assert [line.split()[0] for line in out] == list(zone)
    np.testing.assert_array_equal(easting, [float(line.split()[1]) for line in out])

    back_lat, back_lon = projkit.to_latlon(easting, northing, zone, exact=True,
                                           standard_zones=True)
    out = cli(["--exact", "--standard-zones", "-i", "-p", "17"],
              lines_of(zone, texts(easting), texts(northing)))
    assert out == [fixed17(a, b) for a, b in zip(back_lat, back_lon)]

    references = projkit.to_mgrs(lat, lon)
    assert cli(["--exact", "--mgrs"], lines) == list(references)
    mgrs_lat, mgrs_lon = projkit.from_mgrs(references)
    out = cli(["--exact", "--mgrs", "-i", "-p", "17"], list(references))
    assert out == [fixed17(a, b) for a, b in zip(mgrs_lat, mgrs_lon)]


def test_exact_inverse_equals_projkit_cli(cli, grid_points):
    easting, northing, zones = grid_points
    lat, lon = projkit.to_latlon(easting, northing, zones, exact=True, errors="nan")
    out = cli(["--exact", "-i", "-p", "17"], lines_of(zones, texts(easting), texts(northing)))
    assert np.isnan(lat).sum() < len(lat) / 10  # all within their zones, or nearly
    assert [line.startswith("ERROR") for line in out] == list(np.isnan(lat))
    taken = [line.split() for line in out if not line.startswith("ERROR")]
    keep = ~np.isnan(lat)
    np.testing.assert_allclose(lat[keep], [float(t[0]) for t in taken], rtol=0, atol=BATCH_DEGREES)
    np.testing.assert_allclose(lon[keep], [float(t[1]) for t in taken], rtol=0, atol=BATCH_DEGREES)


# Shapes, dtypes and scalars.

def test_scalars_give_python_scalars():
    zone, easting, northing = projkit.to_utm(40, -74, exact=False)
    assert type(zone) is str and type(easting) is float and type(northing) is float
    assert type(projkit.to_latlon(585360.4, 4428236.1, "18T", exact=False)[0]) is float
    assert type(projkit.find_zone(40, -74, exact=False)) is str
    assert type(projkit.format_angle(40)) is str


@pytest.mark.parametrize("dtype", [np.float64, np.float32, np.int32, np.int64, np.uint8])
def test_any_real_dtype_gives_the_float64_results(dtype):
    lat = np.array([[40, 34], [10, 0]], dtype=dtype)
    easting, northing = projkit.to_utm(lat, np.array(5, dtype=dtype), zone="31N", exact=False)
    assert easting.shape == (2, 2) and easting.dtype == np.float64
    expected = projkit.to_utm(lat.astype(np.float64), 5.0, zone="31N", exact=False)
    np.testing.assert_array_equal(easting, expected[0])
    np.testing.assert_array_equal(northing, expected[1])


def test_arrays_broadcast_and_keep_their_shape():
    lat = np.linspace(-10, 10, 12).reshape(3, 4)
    zone, easting, northing = projkit.to_utm(lat, [[-74.0], [-73.0], [-72.0]], exact=False)
    assert zone.shape == easting.shape == northing.shape == (3, 4)
    assert zone.dtype.kind == "U"
    la, lo = projkit.to_latlon(easting, northing, zone, exact=False)
    assert la.shape == (3, 4)
    np.testing.assert_allclose(la, lat, atol=1e-4)


def test_empty_arrays():
    zone, easting, northing = projkit.to_utm(np.empty(0), np.empty(0), exact=False)
    assert zone.shape == easting.shape == (0,)
    assert projkit.to_latlon([], [], "18T", exact=False)[0].shape == (0,)


def test_non_contiguous_input():
    lat = np.arange(40.0, 50.0)[::3]
    easting, _ = projkit.to_utm(lat, -74.0, zone="18T", exact=False)
    np.testing.assert_array_equal(easting, projkit.to_utm(lat.copy(), -74.0, zone="18T", exact=False)[0])


# Bad points: ValueError naming the first, or NaN with errors="nan".

def test_a_zone_a_point_gives_each_point_its_zones_values():
    """A zone array's points go through the exact engine by zone, in place where a zone's points
    stand together: in any order, each point gets what its zone gives it alone, bits and
    refusals."""
    rng = np.random.default_rng(5)
    lat = rng.uniform(-80.0, 84.0, 3000)
    lon = rng.uniform(-84.0, -66.0, 3000)
    zones, easting, northing = projkit.to_utm(lat, lon)
    easting[[7, 1500]] = 2e6  # beyond any zone's eastings
    zones[11] = ""  # no zone
    for order in (np.arange(lat.size), np.argsort(zones, kind="stable")):
        e, n, z = easting[order], northing[order], zones[order]
        got_lat, got_lon = projkit.to_latlon(e, n, z, errors="nan")
        assert np.isnan(got_lat[z == ""]).all()
        for zone in np.unique(z[z != ""]):
            at = np.flatnonzero(z == zone)
            want_lat, want_lon = projkit.to_latlon(e[at], n[at], zone, errors="nan")
            np.testing.assert_array_equal(got_lat[at], want_lat)
            np.testing.assert_array_equal(got_lon[at], want_lon)
        assert np.isnan(got_lat[np.isin(order, [7, 1500, 11])]).all()


@pytest.mark.parametrize("call, message", [
    pytest.param(lambda e: projkit.to_utm([1, 2, 95], 5, zone="31N", errors=e, exact=False),
                 "point 2: latitude outside -90..90", id="latitude"),
    pytest.param(lambda e: projkit.to_utm([1, 2], [5, 181], zone="31N", errors=e, exact=False),
                 "point 1: longitude outside -180..180", id="longitude"),
    pytest.param(lambda e: projkit.to_utm([1, 85], 5, errors=e, exact=False),
                 "point 1: latitude outside -80..84", id="own_zone_latitude"),
    pytest.param(lambda e: projkit.to_utm([1, np.nan], 5, errors=e, exact=False),
                 "point 1: latitude is NaN", id="nan_latitude"),
    pytest.param(lambda e: projkit.to_utm(0, [5, 93], zone="31N", spheroid=0, errors=e, exact=False),
                 "point 1: no finite UTM X/Y", id="sphere_ninety_degrees"),
    pytest.param(lambda e: projkit.to_utm(0, [5, 40], zone="31N", exact=True, errors=e),
                 "point 1: point too far from zone 31N's central meridian 3°E",
                 id="exact_beyond_the_zone"),
    pytest.param(lambda e: projkit.to_utm([1, -34], -74, zone="18S", errors=e, exact=False),
                 "point 1: latitude south of the equator in zone 18S", id="band_not_sign"),
    pytest.param(lambda e: projkit.to_utm([1, -34], -74, zone="18S", spheroid=0, errors=e, exact=False),
                 "point 1: latitude south of the equator", id="band_not_sign_on_the_sphere"),
    pytest.param(lambda e: projkit.to_utm([1, -1], 3, zone="31N", exact=True, errors=e),
                 "point 1: latitude south of the equator", id="exact_south_in_northern_zone"),
    pytest.param(lambda e: projkit.to_latlon(6e5, [0, 10500000], "1N", spheroid=0, errors=e, exact=False),
                 "point 1: UTM Y outside -9100000..9600000 m", id="sphere_beyond_the_pole"),
    pytest.param(lambda e: projkit.to_latlon([5e5, np.inf], 0, "31N", errors=e, exact=False),
                 "point 1: UTM X is too large", id="infinite_easting"),
    pytest.param(lambda e: projkit.to_latlon(5e5, [0, np.nan], "31N", errors=e, exact=False),
                 "point 1: UTM Y is NaN", id="nan_northing"),
    pytest.param(lambda e: projkit.to_latlon([5e5, 1e300], 0, "31N", errors=e, exact=False),
                 "point 1: UTM X outside 0..1000000 m", id="easting_beyond_any_zone"),
    pytest.param(lambda e: projkit.to_latlon([5e5, 5e9], 0, "31n", exact=True,
                                             standard_zones=True, errors=e),
                 "point 1: Easting", id="standard_zone_range"),
    pytest.param(lambda e: projkit.from_mgrs(["38SMB4488", "18T"], errors=e),
                 "point 1: an MGRS grid zone alone", id="mgrs_grid_zone_alone"),
    pytest.param(lambda e: projkit.from_mgrs(["38SMB4488", "hello"], errors=e),
                 "point 1: ", id="mgrs_malformed"),
    pytest.param(lambda e: projkit.to_mgrs([40, 91], -74, errors=e),
                 "point 1: latitude outside -90..90", id="mgrs_latitude"),
    pytest.param(lambda e: projkit.find_zone([40, -81], -74, errors=e, exact=False),
                 "point 1: latitude outside -80..84", id="find_zone_latitude"),
])
def test_bad_points(call, message):
    with pytest.raises(ValueError, match=message):
        call("raise")
    result = call("nan")
    values = result if isinstance(result, tuple) else (result,)
    for value in values:
        good, bad = value[0], value[-1]
        if value.dtype.kind == "U":
            assert good != "" and bad == ""
        else:
            assert np.isfinite(good) and np.isnan(bad)


def test_first_bad_point_is_named_whatever_the_threads():
    lat = np.full(400_000, 40.0)
    lat[[123_456, 300_000]] = 95.0
    for threads in (1, 2, 5):
        with pytest.raises(ValueError, match="^point 123456: latitude outside"):
            projkit.to_utm(lat, -74.0, zone="18T", threads=threads, exact=False)


def test_zones_as_files_hold_them():
    # A blank between number and band, or a leading zero, is the same zone, in a fixed zone and
    # in a zone column alike.
    want = projkit.to_utm(40.0, -74.0, zone="18T", exact=False)
    for text in ("18 T", "018T", " 18t "):
        assert projkit.to_utm(40.0, -74.0, zone=text, exact=False) == want
    lat, lon = projkit.to_latlon([585360.4, 585360.4], [4428236.1, 4428236.1], ["18T", "18 T"], exact=False)
    assert lat[0] == lat[1] and lon[0] == lon[1]


@pytest.mark.parametrize("call, message", [
    pytest.param(lambda: projkit.to_utm(40, -74, zone="18 I", errors="nan", exact=False), "not a zone",
                 id="zone_text_even_with_nan"),
    pytest.param(lambda: projkit.to_latlon([1, 2], [3, 4], ["18T", "T"], errors="nan", exact=False),
                 "point 1: not a zone", id="zone_array"),
    # each text of a column is read once: a bad one after the same good text again and again
    pytest.param(lambda: projkit.to_latlon([5e5] * 4, [4e6] * 4, ["18T", "18T", "", "18T"]),
                 "point 2: not a zone", id="empty_zone_after_repeats"),
    pytest.param(lambda: projkit.to_latlon([5e5] * 4, [4e6] * 4, ["18T", "18T", "18T", "18 I"],
                                           errors="nan"),
                 "point 3: not a zone", id="bad_zone_after_repeats"),
    pytest.param(lambda: projkit.to_latlon(1, 2, "18N", exact=True, standard_zones=True),
                 "not a zone and hemisphere", id="upper_case_hemisphere"),
    pytest.param(lambda: projkit.to_utm(40, -74, spheroid="GRS 80", exact=False), "unknown spheroid",
                 id="spheroid_name"),
    pytest.param(lambda: projkit.to_utm(40, -74, spheroid=8, exact=False), "unknown spheroid",
                 id="spheroid_index"),
    pytest.param(lambda: projkit.to_utm(40, -74, standard_zones=True, exact=False), "needs exact",
                 id="standard_zones_without_exact"),
    pytest.param(lambda: projkit.to_utm(40, -74, exact=True, standard_zones=True, spheroid=2),
                 "WGS 84 only", id="standard_zones_on_clarke"),
    pytest.param(lambda: projkit.to_utm(40, -74, zone="18T", exact=True, standard_zones=True),
                 "give no zone", id="standard_zones_with_zone"),
    pytest.param(lambda: projkit.to_utm(40, -74, errors="ignore", exact=False), "errors must be",
                 id="errors_value"),
    pytest.param(lambda: projkit.to_utm(40, -74, threads=0, exact=False), "threads", id="threads_value"),
    pytest.param(lambda: projkit.to_mgrs(40, -74, precision=12), "precision", id="mgrs_digits"),
    pytest.param(lambda: projkit.to_utm([40, 41], [1, 2, 3], exact=False), "broadcast", id="shapes"),
    # one column as a matrix against another as a vector: refused, not an N x N grid
    pytest.param(lambda: projkit.to_utm([[40], [41], [42]], [1, 2, 3], zone="31N"),
                 r"lat of shape \(3, 1\) and lon of shape \(3,\) would broadcast into a 3 x 3 grid",
                 id="column_against_vector"),
    pytest.param(lambda: projkit.to_latlon([5e5, 6e5], [[4e6, 4e6]], [["18T"], ["18T"]]),
                 r"easting of shape \(2,\) and zone of shape \(2, 1\)", id="zone_column"),
    pytest.param(lambda: projkit.find_zone(np.zeros((2, 1, 1)), np.zeros(2)), "grid",
                 id="three_axes"),
])
def test_bad_arguments(call, message):
    with pytest.raises(ValueError, match=message):
        call()


def test_text_for_numbers_is_a_type_error():
    with pytest.raises(TypeError, match="lat must be real numbers"):
        projkit.to_utm(["40"], [-74], exact=False)


def test_bad_points_of_to_utm_go_back_as_bad_points():
    zone, easting, northing = projkit.to_utm([40.0, 95.0], -74.0, errors="nan", exact=False)
    lat, lon = projkit.to_latlon(easting, northing, zone, errors="nan", exact=False)
    assert lat[0] == 40.0 and np.isnan(lat[1]) and np.isnan(lon[1])
    with pytest.raises(ValueError, match="point 1: not a zone"):
        projkit.to_latlon(easting, northing, zone, exact=False)


# Threads: the same bits as one thread.

@pytest.mark.parametrize("exact", [False, True])
def test_threads_give_the_bits_of_one_thread(exact):
    rng = np.random.default_rng(17)
    lat = rng.uniform(-85, 85, 250_000)
    lon = rng.uniform(-180, 180, 250_000)
    one = projkit.to_utm(lat, lon, exact=exact, errors="nan", threads=1)
    for threads in (2, 3, None):
        many = projkit.to_utm(lat, lon, exact=exact, errors="nan", threads=threads)
        np.testing.assert_array_equal(many[0], one[0])
        assert many[1].tobytes() == one[1].tobytes() and many[2].tobytes() == one[2].tobytes()
    zones = one[0]
    back_one = projkit.to_latlon(one[1], one[2], zones, exact=exact, errors="nan", threads=1)
    back_two = projkit.to_latlon(one[1], one[2], zones, exact=exact, errors="nan", threads=2)
    assert back_one[0].tobytes() == back_two[0].tobytes()
    assert back_one[1].tobytes() == back_two[1].tobytes()
    # one zone for all: one projection shared by the threads
    fixed_one = projkit.to_utm(lat, lon, zone="31N", exact=exact, errors="nan", threads=1)
    fixed_two = projkit.to_utm(lat, lon, zone="31N", exact=exact, errors="nan", threads=2)
    assert fixed_one[0].tobytes() == fixed_two[0].tobytes()
    assert fixed_one[1].tobytes() == fixed_two[1].tobytes()
    back_one = projkit.to_latlon(*fixed_one, "31N", exact=exact, errors="nan", threads=1)
    back_two = projkit.to_latlon(*fixed_one, "31N", exact=exact, errors="nan", threads=2)
    assert back_one[0].tobytes() == back_two[0].tobytes()


def test_docstrings_explain_the_functions():
    for function in (projkit.to_utm, projkit.to_latlon, projkit.find_zone, projkit.to_mgrs,
                     projkit.from_mgrs, projkit.parse_angle, projkit.format_angle):
        assert len(function.__doc__) > 100


# Missing values: NaN, None and pandas' NA, in zones and in points, and nullable dtypes.

@pytest.mark.parametrize("missing", [np.nan, None, pd.NA], ids=["nan", "none", "pd_na"])
@pytest.mark.parametrize("call, message", [
    pytest.param(lambda m, e: projkit.to_latlon([5e5, 5e5], [4e6, 4e6], ["18T", m], errors=e, exact=False),
                 "point 1: no zone", id="zone_list"),
    pytest.param(lambda m, e: projkit.to_latlon([5e5, 5e5], [4e6, 4e6],
                                                pd.Series(["18T", m], dtype=object), errors=e, exact=False),
                 "point 1: no zone", id="zone_series"),
    pytest.param(lambda m, e: projkit.to_latlon(
        [5e5, 5e5], [4e6, 4e6], pd.Series(["18T", m], dtype="category"), errors=e, exact=False),
                 "point 1: no zone", id="zone_categorical"),
    pytest.param(lambda m, e: projkit.to_utm([34.0, 34.0], -75.0, zone=["18S", m], errors=e, exact=False),
                 "point 1: no zone", id="forward_zone_list"),
    pytest.param(lambda m, e: projkit.to_utm([34.0, m], [-75.0, -75.0], errors=e, exact=False),
                 "point 1: latitude is NaN", id="latitude_list"),
    pytest.param(lambda m, e: projkit.to_utm(pd.array([34.0, m], dtype="Float64"), -75.0,
                                             zone="18S", errors=e, exact=False),
                 "point 1: latitude is NaN", id="latitude_float64"),
    pytest.param(lambda m, e: projkit.to_latlon(5e5, pd.array([4e6, m], dtype="Float64"),
                                                "18T", errors=e, exact=False),
                 "point 1: UTM Y is NaN", id="northing_float64"),
    pytest.param(lambda m, e: projkit.find_zone(pd.Series([34.0, m], dtype="Float64"), -75.0,
                                                errors=e, exact=False),
                 "point 1: latitude is NaN", id="find_zone_series"),
])
def test_missing_values_are_bad_points(call, message, missing):
    with pytest.raises(ValueError, match=message):
        call(missing, "raise")
    result = call(missing, "nan")
    for value in result if isinstance(result, tuple) else (result,):
        if value.dtype.kind == "U":
            assert value[0] != "" and value[1] == ""
        else:
            assert np.isfinite(value[0]) and np.isnan(value[1])


# A masked entry is missing whatever lies beneath it (here a good value).
@pytest.mark.parametrize("call, message", [
    pytest.param(lambda e: projkit.to_utm(np.ma.array([40.0, 41.0], mask=[0, 1]), -74.0,
                                          zone="18T", errors=e),
                 "point 1: latitude is NaN or missing", id="latitude"),
    pytest.param(lambda e: projkit.to_utm(40.0, np.ma.array([[-74.0, -74.0]], mask=[[0, 1]]),
                                          errors=e),
                 "point 1: longitude is NaN or missing", id="longitude_2d_own_zone"),
    pytest.param(lambda e: projkit.to_latlon(np.ma.array([5e5, 5e5], mask=[0, 1]), 4e6, "18T",
                                             errors=e),
                 "point 1: UTM X is NaN or missing", id="easting"),
    pytest.param(lambda e: projkit.to_latlon(5e5, 4e6, np.ma.array(["18T", "18T"], mask=[0, 1]),
                                             errors=e),
                 "point 1: no zone", id="zone_texts"),
    pytest.param(lambda e: projkit.find_zone(np.ma.array([40.0, 41.0], mask=[0, 1]), -74.0,
                                             errors=e),
                 "point 1: latitude is NaN or missing", id="find_zone"),
])
def test_masked_entries_are_bad_points(call, message):
    with pytest.raises(ValueError, match=message):
        call("raise")
    result = call("nan")
    for value in result if isinstance(result, tuple) else (result,):
        value = value.reshape(-1)
        if value.dtype.kind == "U":
            assert value[0] != "" and value[1] == ""
        else:
            assert np.isfinite(value[0]) and np.isnan(value[1])


def test_nullable_integer_and_all_missing_columns():
    easting, _ = projkit.to_utm(pd.array([34, None], dtype="Int64"), -75, zone="18S",
                                errors="nan", exact=False)
    assert easting[0] == 500000.0 and np.isnan(easting[1])
    lat, _ = projkit.to_latlon([5e5], [4e6], np.array([np.nan]), errors="nan", exact=False)
    assert np.isnan(lat[0])


# Integer arguments: numpy's integers too, and a clear message out of range.

def test_numpy_integers_wherever_an_integer_is_taken():
    expected = projkit.to_utm(34.0, -74.0, zone="18S", spheroid=2, exact=False)
    assert projkit.to_utm(34.0, -74.0, zone="18S", spheroid=np.int64(2),
                          threads=np.int64(2), exact=False) == expected
    assert projkit.to_utm(34.0, -74.0, zone=np.int32(18), south=np.bool_(False),
                          spheroid=np.uint8(2), exact=False) == projkit.to_utm(34.0, -74.0, zone="18N",
                                                                  spheroid=2, exact=False)
    assert projkit.to_mgrs(40, -74, precision=np.int16(5)) == "18TWK8536028236"


@pytest.mark.parametrize("call, message", [
    pytest.param(lambda: projkit.to_utm(40, -74, threads=2**40, exact=False),
                 r"^threads must be a whole number from 1 to 2147483647, not 1099511627776$",
                 id="threads_too_many"),
    pytest.param(lambda: projkit.to_utm(40, -74, threads=np.int64(-1), exact=False), "threads must be",
                 id="threads_negative"),
    pytest.param(lambda: projkit.to_utm(40, -74, threads=2.0, exact=False), "threads must be",
                 id="threads_float"),
    pytest.param(lambda: projkit.to_utm(40, -74, threads=True, exact=False), "threads must be",
                 id="threads_bool"),
    pytest.param(lambda: projkit.to_utm(40, -74, spheroid=2**70, exact=False), "unknown spheroid",
                 id="spheroid_huge"),
    pytest.param(lambda: projkit.to_utm(40, -74, spheroid=np.int64(8), exact=False), "unknown spheroid",
                 id="spheroid_numpy"),
    pytest.param(lambda: projkit.to_mgrs(40, -74, precision=np.int64(12)), "precision",
                 id="precision_numpy"),
    pytest.param(lambda: projkit.to_utm(40, -74, zone=61, south=False, exact=False), "no UTM zone 61",
                 id="zone_number"),
    pytest.param(lambda: projkit.to_utm(40, -74, zone=2**80, south=False, exact=False), "no UTM zone",
                 id="zone_number_huge"),
    pytest.param(lambda: projkit.to_utm(40, -74, zone=18, exact=False), "south=True or south=False",
                 id="zone_number_without_hemisphere"),
    pytest.param(lambda: projkit.to_utm(40, -74, zone="18T", south=True, exact=False), "south goes with",
                 id="south_with_zone_text"),
    pytest.param(lambda: projkit.to_utm(40, -74, zone="18T", split_zone=True, exact=False), "split_zone",
                 id="split_zone_with_zone"),
    pytest.param(lambda: projkit.split_zone("18 T"), "not a zone such as 18S", id="split_zone_text"),
    pytest.param(lambda: projkit.epsg(["18T", "0.5N"]), "point 1: not a zone such as 18S",
                 id="epsg_fractional_zone"),
])
def test_bad_integer_and_zone_arguments(call, message):
    with pytest.raises(ValueError, match=message):
        call()


@pytest.mark.parametrize("name, index", [
    ("Ariy 1830", 1), ("Airy 1830", 1), ("airy", 1), ("WGS 84", 6), ("wgs84", 6),
    ("WGS-84", 6), ("wgs_72", 5), ("Clarke1866", 2), ("CLARKE 1880", 3),
    ("Clarke 1880 (RGS)", 3), ("International 1924", 4), ("international", 4),
    ("Hayford 1909", 4), ("Just use sphere", 0), ("sphere", 0), ("I don't care", 7), ("6", 6),
])
def test_spheroid_names_in_their_usual_spellings(name, index):
    assert projkit.spheroid_index(name) == index
    # Near the central meridian, where the legacy engine takes a point on every spheroid.
    assert projkit.to_utm(0.5, -74.0, zone="18N", spheroid=name, exact=False) == \
        projkit.to_utm(0.5, -74.0, zone="18N", spheroid=index, exact=False)


@pytest.mark.parametrize("name", ["GRS 80", "WGS 8", "84", "Airy 183", "", "8", "W G S 8 4 x"])
def test_unknown_spheroid_names(name):
    with pytest.raises(ValueError, match="unknown spheroid"):
        projkit.spheroid_index(name)


# Zones by number and hemisphere, a zone a point, EPSG codes and zones apart.

@pytest.mark.parametrize("exact", [False, True])
def test_a_zone_a_point_equals_each_point_in_its_zone(exact):
    rng = np.random.default_rng(21)
    zones = rng.choice(["18T", "18G", "18S", "19H", "18N", "18M"], 2000)
    # Each point where its zone holds it: on the band's side of the equator (band S near band
    # S), within 3 degrees of the zone's meridian.
    south = np.isin(zones, ["18G", "19H", "18M"])
    lat = np.where(south, -1, 1) * rng.uniform(0, 60, 2000)
    lat = np.where(zones == "18S", rng.uniform(25, 47, 2000), lat)
    lon = np.where(zones == "19H", -69.0, -75.0) + rng.uniform(-3, 3, 2000)
    easting, northing = projkit.to_utm(lat, lon, zone=zones, exact=exact)
    back_lat, back_lon = projkit.to_latlon(easting, northing, zones, exact=exact)
    for text in set(zones):
        rows = zones == text
        one = projkit.to_utm(lat[rows], lon[rows], zone=text, exact=exact)
        assert easting[rows].tobytes() == one[0].tobytes()
        assert northing[rows].tobytes() == one[1].tobytes()
        back = projkit.to_latlon(one[0], one[1], text, exact=exact)
        assert back_lat[rows].tobytes() == back[0].tobytes()
        assert back_lon[rows].tobytes() == back[1].tobytes()


def test_zone_numbers_with_a_hemisphere():
    assert projkit.zone_text(18, south=False) == "18N" and projkit.zone_text(5, True) == "5M"
    assert projkit.to_utm(-34.0, -74.0, zone=18, south=True, exact=False) == \
        projkit.to_utm(-34.0, -74.0, zone="18H", exact=False)
    easting, northing = projkit.to_utm([34.0, -34.0], -74.0, zone=[18, 18], south=[False, True], exact=False)
    assert (easting[1], northing[1]) == projkit.to_utm(-34.0, -74.0, zone="18G", exact=False)
    lat, _ = projkit.to_latlon(easting, northing, zone=np.array([18, 18]),
                               south=np.array([False, True]), exact=False)
    np.testing.assert_allclose(lat, [34.0, -34.0], atol=1e-5)
    # the standard zones' texts, and UPS as zone 0
    assert projkit.zone_text(18, True, standard_zones=True) == "18s"
    assert projkit.zone_text(0, False, standard_zones=True) == "n"
    assert projkit.to_latlon(444140.54, 3684706.36, zone=38, south=False, exact=True,
                             standard_zones=True) == \
        projkit.to_latlon(444140.54, 3684706.36, "38n", exact=True, standard_zones=True)
    with pytest.raises(ValueError, match="no UTM zone 0 \\(zones are 1..60\\)"):
        projkit.zone_text(0, False)


def test_epsg_and_split_zone():
    zone, easting, _ = projkit.to_utm([40.0, -33.9, 95.0], [-74.0, 18.4, 0.0], errors="nan", exact=False)
    assert projkit.epsg(zone).tolist() == [32618, 32734, 0]
    assert projkit.epsg("18T") == 32618 and projkit.epsg("1c") == 32701
    number, letter, south = projkit.split_zone(zone)
    assert number.tolist() == [18, 34, 0] and letter.tolist() == ["T", "H", ""]
    assert south.tolist() == [False, True, False]
    assert projkit.split_zone("18T") == (18, "T", False)
    split = projkit.to_utm([40.0, -33.9, 95.0], [-74.0, 18.4, 0.0], errors="nan",
                           split_zone=True, exact=False)
    assert split[0].tolist() == number.tolist() and split[1].tolist() == letter.tolist()
    assert split[2].tobytes() == easting.tobytes()
    standard = projkit.to_utm([40.0, -33.9, 89.0, -85.0], [-74.0, 18.4, 0.0, 0.0], exact=True,
                              standard_zones=True)[0]
    assert projkit.epsg(standard, standard_zones=True).tolist() == [32618, 32734, 32661, 32761]
    assert projkit.split_zone(standard, standard_zones=True)[1].tolist() == ["n", "s", "n", "s"]
    assert projkit.to_utm(40.0, -74.0, split_zone=True, exact=False)[:2] == (18, "T")


# Ctrl-C: the kernels look for signals between blocks of points, so a long call stops soon
# after the signal instead of at its end. The bound is loose: the call would run for seconds.

@pytest.mark.parametrize("threads", [1, 2])
def test_ctrl_c_stops_a_long_call(threads):
    import signal
    import time

    lon = np.linspace(-78.0, -72.0, 6_000_000)

    def interrupt(signum, frame):
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGALRM, interrupt)
    try:
        start = time.perf_counter()
        signal.setitimer(signal.ITIMER_REAL, 0.1)
        with pytest.raises(KeyboardInterrupt):
            projkit.to_utm(40.0, lon, zone="18T", exact=True, threads=threads)
        elapsed = time.perf_counter() - start
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    assert elapsed < 1.0, elapsed
