"""pip's build of the Python module (see pyproject.toml): CMake configures the core, datum/,
exact/, api/ and python/ alone (PROJKIT_PYTHON_ONLY) and installs the component projkit_python
into the wheel."""

import pathlib
import re

from skbuild import setup

ROOT = pathlib.Path(__file__).resolve().parent


def project_facts():
    """What CMakeLists.txt says of the project, the one place it is said: project(projkit
    VERSION ... DESCRIPTION "..." HOMEPAGE_URL "...") and set(PROJKIT_AUTHOR "...") and
    set(PROJKIT_LICENSE "...")."""
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    patterns = {
        "version": r"project\(\s*projkit\s+VERSION\s+([0-9.]+)",
        "summary": r"project\(\s*projkit\b[^)]*?\bDESCRIPTION\s+\"([^\"]+)\"",
        "homepage": r"project\(\s*projkit\b[^)]*?\bHOMEPAGE_URL\s+\"([^\"]+)\"",
        "author": r"set\(PROJKIT_AUTHOR\s+\"([^\"]+)\"\)",
        "license": r"set\(PROJKIT_LICENSE\s+\"([^\"]+)\"\)",
    }
    facts = {}
    for key, pattern in patterns.items():
        match = re.search(pattern, text)
        if match is None:
            raise RuntimeError(f"CMakeLists.txt does not say the project's {key}")
        facts[key] = match.group(1)
    return facts


FACTS = project_facts()

setup(
    version=FACTS["version"],
    description=FACTS["summary"],
    url=FACTS["homepage"],
    project_urls={"Homepage": FACTS["homepage"]},
    author=FACTS["author"],
    license=FACTS["license"],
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
