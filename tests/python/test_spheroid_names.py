"""The spheroids as people name them (tests/data/spheroid_names.tsv), through the Python module:
spheroid_index reads each name as projkit-cli's -e does, and refuses the unknown ones."""

import pytest

import projkit
from conftest import read_table


@pytest.mark.parametrize("text,index",
                         [(row["text"], row["index"]) for row in read_table("spheroid_names.tsv")])
def test_name(text, index):
    if index == "-":
        with pytest.raises(ValueError, match=r"unknown spheroid '.*' \(give 0\.\.7 or a name from"
                                             r" projkit\.SPHEROIDS\)"):
            projkit.spheroid_index(text)
    else:
        assert projkit.spheroid_index(text) == int(index)
