"""The package as pip builds it, from a copy of the source tree (as a clean clone has it):
`pip install --no-build-isolation .` into a fresh venv made with --system-site-packages, the
version from project(VERSION ...), `python3 -m build --no-isolation --wheel`, `pip uninstall`
leaving nothing behind, and the wheel installed and imported after the source and its build are
gone. Offline: nothing is fetched (--no-index), the build tools are Debian's.

    /usr/bin/python3 pip_install_test.py <source-dir> <project-version>
"""

import pathlib
import shutil
import subprocess
import sys
import tempfile
import zipfile


def ignored(folder, names):
    """What a clean clone does not have: build folders at the top, the pip build's leftovers."""
    top = pathlib.Path(folder) == SOURCE
    return [n for n in names
            if n in (".git", "node_modules", "__pycache__", "_skbuild")
            or n.endswith(".egg-info") or (top and (n.startswith("build") or n == "dist"))]


SOURCE = pathlib.Path(sys.argv[1]).resolve() if len(sys.argv) > 1 else pathlib.Path()

CHECK = """
import importlib.metadata, pathlib, sys, projkit
assert pathlib.Path(projkit.__file__).is_relative_to(sys.prefix), projkit.__file__
assert projkit.__version__ == importlib.metadata.version("projkit") == sys.argv[1]
assert projkit.to_utm(34.0, -75.0, zone="18S", exact=False) == (500000.0, 3762156.103087191)
import projkit.pandas, projkit.dask
print(projkit.__version__)
"""


def run(*args, cwd):
    done = subprocess.run([str(a) for a in args], cwd=cwd, capture_output=True, text=True,
                          check=False)
    if done.returncode != 0:
        sys.exit(f"failed: {' '.join(map(str, args))}\n{done.stdout[-4000:]}{done.stderr[-4000:]}")
    return done.stdout


def main():
    version = sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        tmp = pathlib.Path(tmp)
        copy = tmp / "src"
        shutil.copytree(SOURCE, copy, ignore=ignored)
        run("/usr/bin/python3", "-m", "venv", "--system-site-packages", tmp / "venv", cwd=tmp)
        python = tmp / "venv" / "bin" / "python3"
        pip = [python, "-m", "pip", "--disable-pip-version-check", "--no-input"]

        run(*pip, "install", "--no-build-isolation", "--no-index", ".", cwd=copy)
        assert run(python, "-c", CHECK, version, cwd=tmp).strip() == version
        listed = run(*pip, "list", "--format=freeze", cwd=tmp)
        assert f"projkit=={version}" in listed.splitlines(), listed
        # What CMakeLists.txt says of the project, and a description of the package's own.
        shown = run(*pip, "show", "--verbose", "projkit", cwd=tmp).splitlines()
        for line in ("License: MIT", "Author: The projkit developers",
                     "Home-page: https://projkit.example.org/"):
            assert line in shown, f"pip show lacks {line!r}:\n" + "\n".join(shown)

        run(python, "-m", "build", "--no-isolation", "--wheel", cwd=copy)
        (wheel,) = (copy / "dist").glob(f"projkit-{version}-*.whl")
        names = zipfile.ZipFile(wheel).namelist()
        for name in ("projkit/__init__.py", "projkit/__init__.pyi", "projkit/py.typed",
                     "projkit/pandas.py", "projkit/dask.py"):
            assert name in names, names
        assert any(n.startswith("projkit/_projkit.") and n.endswith(".so") for n in names), names

        run(*pip, "uninstall", "--yes", "projkit", cwd=tmp)
        site = pathlib.Path(run(python, "-c", "import sysconfig; print(sysconfig.get_path('purelib'))",
                                cwd=tmp).strip())
        left = [p.name for p in site.iterdir() if p.name.lower().startswith("projkit")]
        assert not left, left

        # The wheel alone: the source tree and its build are gone.
        kept = tmp / wheel.name
        shutil.copy(wheel, kept)
        shutil.rmtree(copy)
        run(*pip, "install", "--no-index", kept, cwd=tmp)
        assert run(python, "-c", CHECK, version, cwd=tmp).strip() == version
    print("ok")


if __name__ == "__main__":
    main()
