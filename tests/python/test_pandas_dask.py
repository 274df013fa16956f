"""projkit.pandas and projkit.dask: new columns on frames, and a million points on a local Dask
cluster of two worker processes, every row against projkit-cli."""

import io

import numpy as np
import pandas as pd
import pytest

import projkit
import projkit.dask
import projkit.pandas


@pytest.fixture
def frame():
    return pd.DataFrame({"name": ["new york", "cape town", "pole"],
                         "lat": [40.0, -33.9, 89.0], "lon": [-74.0, 18.4, 0.0]},
                        index=[10, 20, 30])


def test_add_utm_adds_columns_to_a_copy(frame):
    out = projkit.pandas.add_utm(frame, errors="nan", exact=False)
    assert out.columns.tolist() == ["name", "lat", "lon", "zone", "easting", "northing"]
    assert out.index.tolist() == [10, 20, 30]
    # beyond 84N there is no UTM zone: missing in the categorical column
    assert out["zone"].dtype == "category"
    assert out["zone"].tolist()[:2] == ["18T", "34H"] and pd.isna(out.loc[30, "zone"])
    zone, easting, northing = projkit.to_utm(40.0, -74.0, exact=False)
    assert out.loc[10, "easting"] == easting and out.loc[10, "northing"] == northing
    assert np.isnan(out.loc[30, "easting"])
    assert "zone" not in frame.columns


def test_add_utm_in_a_fixed_zone_with_other_names(frame):
    points = frame.rename(columns={"lat": "y", "lon": "x"})
    out = projkit.pandas.add_utm(points.iloc[:1], lat="y", lon="x", zone="18T", exact=True,
                                 columns={"easting": "e", "northing": "n"})
    assert out.columns.tolist() == ["name", "y", "x", "e", "n"]
    assert out["e"].iloc[0] == projkit.to_utm(40.0, -74.0, zone="18T", exact=True)[0]


def test_add_latlon_from_a_zone_column_and_from_one_zone(frame):
    grid = projkit.pandas.add_utm(frame.iloc[:2], exact=False)
    back = projkit.pandas.add_latlon(grid.drop(columns=["lat", "lon"]), exact=False)
    np.testing.assert_allclose(back[["lat", "lon"]], frame.iloc[:2][["lat", "lon"]], atol=1e-5)
    one = projkit.pandas.add_latlon(grid.iloc[:1].drop(columns="zone"), zone="18T",
                                    columns={"lat": "la", "lon": "lo"}, exact=False)
    assert one["la"].iloc[0] == 40.0 and one["lo"].iloc[0] == -74.0


@pytest.mark.parametrize("call, message", [
    pytest.param(lambda f: projkit.pandas.add_utm(f, exact=False), "^row 30: latitude outside -80..84",
                 id="add_utm_own_zone"),
    pytest.param(lambda f: projkit.pandas.add_utm(
        f.set_index("name").assign(lon=[-74.0, 181.0, 0.0]), zone="18T", exact=False),
        "^row 'cape town': longitude outside -180..180", id="string_labels"),
    pytest.param(lambda f: projkit.pandas.add_latlon(
        pd.DataFrame({"easting": [5e5, np.inf], "northing": [0.0, 0.0]}, index=[7, 9]),
        zone="31N", exact=False), "^row 9: UTM X is too large", id="add_latlon"),
])
def test_errors_name_the_index_label(frame, call, message):
    with pytest.raises(ValueError, match=message):
        call(frame)


def test_missing_values_and_nullable_dtypes_are_bad_points():
    """A frame through add_utm(errors="nan"), a CSV file and back: the bad row's zone is
    missing after read_csv, and nullable Float64 columns have gaps."""
    df = pd.DataFrame({"lat": pd.array([40.0, None, 95.0], dtype="Float64"),
                       "lon": pd.array([-74.0, -74.0, pd.NA], dtype="Float64")},
                      index=["a", "b", "c"])
    with pytest.raises(ValueError, match="^row 'b': latitude is NaN"):
        projkit.pandas.add_utm(df, exact=False)
    grid = projkit.pandas.add_utm(df, errors="nan", exact=False)
    assert grid["zone"].isna().tolist() == [False, True, True]
    text = io.StringIO(grid.to_csv())
    read = pd.read_csv(text, index_col=0)
    assert read["zone"].isna().tolist() == [False, True, True]
    for frame in (read, grid, read.astype({"easting": "Float64", "northing": "Float64"})):
        back = projkit.pandas.add_latlon(frame.drop(columns=["lat", "lon"]), errors="nan", exact=False)
        assert back.loc["a", "lat"] == 40.0 and back[["lat", "lon"]].iloc[1:].isna().all().all()
    with pytest.raises(ValueError, match="^row 'b': no zone"):
        projkit.pandas.add_latlon(read.drop(columns=["lat", "lon"]), exact=False)
    import dask.dataframe as dd
    lazy = projkit.dask.add_latlon(dd.from_pandas(read, npartitions=2), errors="nan", exact=False)
    pd.testing.assert_frame_equal(lazy.compute(scheduler="synchronous"),
                                  projkit.pandas.add_latlon(read, errors="nan", exact=False))
    with pytest.raises(ValueError, match="^row 'b': no zone"):
        projkit.dask.add_latlon(dd.from_pandas(read, npartitions=2), exact=False).compute(
            scheduler="synchronous")


MISSING = [np.nan, None, pd.NA]


@pytest.mark.parametrize("lat", [
    pytest.param(pd.Series([40.0, np.nan], dtype="float64"), id="float64"),
    *[pytest.param(pd.Series([40.0, m], dtype=object), id=f"object_{name}")
      for name, m in zip(("nan", "none", "na"), MISSING)],
    pytest.param(pd.array([40.0, pd.NA], dtype="Float64"), id="Float64"),
    pytest.param(pd.array([40, pd.NA], dtype="Int64"), id="Int64"),
])
def test_missing_latitudes_of_any_dtype_are_bad_rows(lat):
    df = pd.DataFrame({"lat": lat, "lon": [-74.0, -74.0]}).set_axis(["a", "b"])
    with pytest.raises(ValueError, match="^row 'b': latitude is NaN or missing"):
        projkit.pandas.add_utm(df, zone="18T")
    out = projkit.pandas.add_utm(df, zone="18T", errors="nan")
    assert out.loc["a", "easting"] == projkit.to_utm(40.0, -74.0, zone="18T")[0]
    assert np.isnan(out.loc["b", "easting"])


@pytest.mark.parametrize("zone, south", [
    *[pytest.param(pd.Series(["18T", m], dtype=object), None, id=f"texts_{name}")
      for name, m in zip(("nan", "none", "na"), MISSING)],
    pytest.param(pd.array(["18T", pd.NA], dtype="string"), None, id="string"),
    pytest.param(pd.Categorical(["18T", None]), None, id="categorical"),
    pytest.param(pd.array([18, pd.NA], dtype="Int64"), False, id="Int64_numbers"),
    pytest.param(pd.Series([18.0, np.nan]), False, id="float64_numbers"),
    *[pytest.param(pd.Series([18, m], dtype=object), False, id=f"object_numbers_{name}")
      for name, m in zip(("nan", "none", "na"), MISSING)],
])
def test_missing_zones_of_any_dtype_are_bad_rows(zone, south):
    df = pd.DataFrame({"easting": [5e5, 5e5], "northing": [4e6, 4e6], "z": zone}).set_axis(
        ["a", "b"])
    with pytest.raises(ValueError, match="^row 'b': no zone"):
        projkit.pandas.add_latlon(df, zone="z", south=south)
    out = projkit.pandas.add_latlon(df, zone="z", south=south, errors="nan")
    assert out.loc["a", "lat"] == projkit.to_latlon(5e5, 4e6, "18T")[0]
    assert np.isnan(out.loc["b", "lat"]) and np.isnan(out.loc["b", "lon"])
    points = pd.DataFrame({"lat": [40.0, 40.0], "lon": [-74.0, -74.0], "z": zone})
    forward = projkit.pandas.add_utm(points, zone="z", south=south, errors="nan", epsg=True)
    assert forward["epsg"].tolist()[0] == 32618 and pd.isna(forward["epsg"].iloc[1])


def test_numbers_in_an_object_column_convert():
    from decimal import Decimal
    df = pd.DataFrame({"lat": pd.Series([Decimal("40.5"), np.float32(40.5), 40.5, None],
                                        dtype=object), "lon": -74.0})
    out = projkit.pandas.add_utm(df, zone="18T", errors="nan")
    assert out["easting"].iloc[:3].nunique() == 1 and np.isnan(out["easting"].iloc[3])


@pytest.mark.parametrize("errors", ["raise", "nan"])
def test_a_text_among_numbers_names_its_row_and_column(errors):
    # a column read as texts because one cell holds an angle text: never a silent bad row
    df = pd.DataFrame({"lat": [40.0, "40 26 46N"], "lon": [-74.0, -74.0]}, index=["a", "b"])
    with pytest.raises(TypeError, match="^row 'b': column 'lat' must be real numbers, not "
                                        "'40 26 46N'"):
        projkit.pandas.add_utm(df, errors=errors)
    with pytest.raises(TypeError, match="^point 1: lat must be real numbers, not '40'"):
        projkit.to_utm(np.array([40.0, "40"], dtype=object), -74.0, errors=errors)
    with pytest.raises(ValueError, match="^point 1: zone '18T' among zone numbers"):
        projkit.to_latlon(5e5, 4e6, [18, "18T"], south=False)


def test_zone_numbers_epsg_and_split_columns(frame):
    out = projkit.pandas.add_utm(frame, errors="nan", epsg=True, split_zone=True, exact=False)
    assert out["epsg"].tolist()[:2] == [32618, 32734] and out["epsg"].isna().tolist()[2]
    assert out["zone_number"].tolist()[:2] == [18, 34] and pd.isna(out["zone_number"].iloc[2])
    assert out["zone_letter"].tolist()[:2] == ["T", "H"]
    fixed = projkit.pandas.add_utm(frame.iloc[:1], zone=18, south=False, epsg=True, exact=False)
    assert fixed["epsg"].tolist() == [32618]
    assert fixed["easting"].iloc[0] == out["easting"].iloc[0]
    standard = projkit.pandas.add_utm(frame.iloc[:2], exact=True, standard_zones=True, epsg=True)
    assert standard["zone"].tolist() == ["18n", "34s"]
    assert standard["epsg"].tolist() == [32618, 32734]
    with pytest.raises(ValueError, match="WGS 84"):
        projkit.pandas.add_utm(frame, spheroid="Clarke 1866", epsg=True, exact=False)
    texts = projkit.pandas.add_utm(frame.iloc[:2], categorical=False, exact=False)
    assert texts["zone"].dtype == object and texts["zone"].tolist() == ["18T", "34H"]


def test_dask_meta_is_what_the_partitions_give(frame):
    import dask.dataframe as dd
    ddf = dd.from_pandas(frame.iloc[:2], npartitions=2)
    lazy = projkit.dask.add_utm(ddf, exact=False)
    computed = lazy.compute(scheduler="synchronous")
    assert lazy.columns.tolist() == computed.columns.tolist()
    # the same dtypes; the categories of the zone column are known once computed
    assert lazy.dtypes.astype(str).to_dict() == computed.dtypes.astype(str).to_dict()
    back = projkit.dask.add_latlon(lazy.drop(columns=["lat", "lon"]), exact=False).compute(
        scheduler="synchronous")
    np.testing.assert_allclose(back[["lat", "lon"]], frame.iloc[:2][["lat", "lon"]], atol=1e-5)


def test_convergence_columns_by_default_in_pandas_and_dask(frame):
    """The exact engine is the default of both; convergence=True adds its two columns."""
    import dask.dataframe as dd
    two = frame.iloc[:2]
    out = projkit.pandas.add_utm(two, convergence=True)
    assert out.columns.tolist()[-2:] == ["convergence", "scale"]
    zone, easting, northing, gamma, scale = projkit.to_utm(two["lat"], two["lon"],
                                                           convergence=True)
    np.testing.assert_array_equal(out["easting"], easting)
    np.testing.assert_array_equal(out["convergence"], gamma)
    np.testing.assert_array_equal(out["scale"], scale)
    lazy = projkit.dask.add_utm(dd.from_pandas(two, npartitions=2), convergence=True)
    pd.testing.assert_frame_equal(lazy.compute(scheduler="synchronous"), out,
                                  check_categorical=False)
    renamed = projkit.pandas.add_utm(two.iloc[:1], zone="18T", convergence=True,
                                     columns={"convergence": "gamma", "scale": "k"})
    assert renamed.columns.tolist()[-2:] == ["gamma", "k"]
    with pytest.raises(ValueError, match="convergence needs exact=True"):
        projkit.pandas.add_utm(two, exact=False, convergence=True)


# Debian's tornado warns about its own event loop set-up inside distributed.
@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_a_million_points_on_a_local_cluster_equal_projkit_cli(cli, tmp_path):
    import dask.dataframe as dd
    from distributed import Client, LocalCluster

    count = 1_000_000
    rng = np.random.default_rng(18)
    points = pd.DataFrame({"lat": rng.uniform(-80, 84, count).astype(np.float32),
                           "lon": rng.uniform(-180, 180, count).astype(np.float32)})
    path = tmp_path / "points.csv"
    points.to_csv(path, index=False, float_format="%.9g")

    text = path.read_text()
    out = cli(["--legacy", "-p", "17"], text=text[text.index("\n") + 1:])
    # a point the window's engine refuses (where it would be over 1 m off) is a bad row, here
    # and in the module alike; such points are rare, if there are any
    lines = ["- nan nan" if line.startswith("ERROR") else line for line in out.splitlines()]
    assert len(lines) == count
    expected = pd.read_csv(io.StringIO("\n".join(lines)), sep=" ", header=None,
                           names=["zone", "easting", "northing"], na_values={"zone": ["-"]},
                           dtype={"zone": object}, float_precision="round_trip")
    assert expected["zone"].isna().sum() < 100

    with LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                      dashboard_address=":0") as cluster, Client(cluster):
        ddf = dd.read_csv(path, blocksize=4_000_000, float_precision="round_trip")
        assert ddf.npartitions >= 4
        result = projkit.dask.add_utm(ddf, exact=False, errors="nan").compute()

    assert len(result) == count
    assert result["zone"].astype(object).fillna("-").tolist() == \
        expected["zone"].fillna("-").tolist()
    np.testing.assert_array_equal(result["easting"].to_numpy(), expected["easting"].to_numpy())
    np.testing.assert_array_equal(result["northing"].to_numpy(), expected["northing"].to_numpy())
