"""Builds one wheel of the se2arc package for one platform.

The package is pure Python over the C library, which travels inside it: the
wheel is tagged for the platform and bitness of that library (py3-none-PLAT)
and for no particular Python version, since only ctypes reaches the library.
scripts/wheels stages the package with its library beside it and runs

    /usr/bin/python3 setup.py -q bdist_wheel --plat-name PLAT -d OUT

for each of win_amd64, win32 and linux_x86_64. The version is the project's
(CMakeLists.txt) and comes in as SE2ARC_VERSION.
"""
import os

from setuptools import Distribution, setup
from wheel.bdist_wheel import bdist_wheel

LIBRARIES = ["se2arc.dll", "libse2arc.so"]


class WithLibrary(Distribution):
    """A distribution with a compiled library in it: installed as a
    platform's package, not as pure Python."""

    def has_ext_modules(self):
        return True


class PlatformWheel(bdist_wheel):
    """A wheel for one platform that any Python 3 of that platform installs."""

    def get_tag(self):
        _, _, platform = super().get_tag()
        return "py3", "none", platform


setup(
    name="se2arc",
    version=os.environ.get("SE2ARC_VERSION", "0"),
    description="Read, write and re-emit Jw_cad transfer files (JWC_TEMP.TXT) for external transformations",
    license="MIT",
    license_files=["LICENSE", "NOTICES.txt"],
    packages=["se2arc"],
    package_data={"se2arc": LIBRARIES + ["py.typed"]},
    python_requires=">=3.8",
    classifiers=[
        "Programming Language :: Python :: 3",
        "Operating System :: Microsoft :: Windows",
        "Operating System :: POSIX :: Linux",
        "Topic :: Multimedia :: Graphics :: Graphics Conversion",
    ],
    distclass=WithLibrary,
    cmdclass={"bdist_wheel": PlatformWheel},
    zip_safe=False,
)
