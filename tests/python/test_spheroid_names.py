"""The spheroids as people name them (tests/data/spheroid_names.tsv), through the Python module:
spheroid_index reads each name as projkit-cli's -e does, and refuses the unknown ones."""

import pathlib

import pytest

import projkit

TABLE = pathlib.Path(__file__).resolve().parents[1] / "data" / "spheroid_names.tsv"


def _rows():
    lines = [line for line in TABLE.read_text(encoding="utf-8").splitlines()
             if line and not line.startswith("#")]
    return [tuple(line.split("\t")) for line in lines[1:]]


@pytest.mark.parametrize("text,index", _rows())
def test_name(text, index):
    if index == "-":
        with pytest.raises(ValueError, match=r"unknown spheroid '.*' \(give 0\.\.7 or a name from"
                                             r" projkit\.SPHEROIDS\)"):
            projkit.spheroid_index(text)
    else:
        assert projkit.spheroid_index(text) == int(index)
