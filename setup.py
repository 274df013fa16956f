"""pip's build of the Python module (see pyproject.toml): CMake configures the core, datum/,
api/ and python/ alone (PROJKIT_PYTHON_ONLY) and installs the component projkit_python into the
wheel."""

import pathlib
import re

from skbuild import setup

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    """The one version: project(VERSION ...) of CMakeLists.txt."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    match = re.search(r"project\(\s*projkit\s+VERSION\s+([0-9.]+)", text)
    if match is None:
        raise RuntimeError("no project(projkit VERSION ...) in CMakeLists.txt")
    return match.group(1)


setup(
    version=project_version(),
    packages=["projkit"],
    package_dir={"projkit": "python/projkit"},
    package_data={"projkit": ["py.typed", "*.pyi"]},
    cmake_args=[
        "-DCMAKE_BUILD_TYPE=Release",
        "-DPROJKIT_PYTHON_ONLY=ON",
        "-DPROJKIT_PYTHON=/usr/bin/python3",
        "-DPROJKIT_PYTHON_INSTALL_DIR=python",  # package_dir: where scikit-build looks
    ],
    cmake_install_target="projkit_python_install",
)
