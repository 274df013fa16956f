"""Shared pieces of the Python tests: the tables of tests/data, and the built projkit-cli, run
with an argument vector."""

import os
import pathlib
import subprocess

import pytest

DATA = pathlib.Path(__file__).resolve().parents[1] / "data"


def read_table(name):
    """The rows of the table tests/data/<name> (tab-separated, '#' lines for comments, a header
    line first), each a dict by the header's column names."""
    lines = [line for line in (DATA / name).read_text(encoding="utf-8").splitlines()
             if line and not line.startswith("#")]
    header = lines[0].split("\t")
    return [dict(zip(header, line.split("\t"))) for line in lines[1:]]


@pytest.fixture(scope="session")
def cli():
    """Runs projkit-cli with arguments and standard input; returns its output lines. The
    program comes from PROJKIT_CLI (ctest sets it) or build/projkit-cli."""
    path = os.environ.get("PROJKIT_CLI") or str(
        pathlib.Path(__file__).resolve().parents[2] / "build" / "projkit-cli")
    if not os.access(path, os.X_OK):
        pytest.fail(f"projkit-cli not found at {path}: build it first")

    def run(args, lines=None, text=None):
        """Output lines for input lines; the whole output text for an input text."""
        data = text if text is not None else "".join(line + "\n" for line in lines)
        done = subprocess.run([path, *args], input=data.encode(), capture_output=True,
                              check=False)
        assert done.returncode in (0, 1), done.stderr.decode()
        out = done.stdout.decode()
        return out if text is not None else out.splitlines()

    return run
