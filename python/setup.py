"""Build hook: an installed copy remembers the build tree of the checkout it was installed from,
so that it finds the plug-ins built there (after SLATEFEED_FILTERS_PATH and the install prefix).
Everything else is declared in pyproject.toml."""
import os

from setuptools import setup
from setuptools.command.build_py import build_py

HERE = os.path.dirname(os.path.abspath(__file__))


class BuildPyWithBuildTree(build_py):
    def run(self):
        super().run()
        lib = os.path.join(os.path.dirname(HERE), "build", "native", "lib")
        target = os.path.join(self.build_lib, "slatefeed_filters", "_buildtree.py")
        with open(target, "w", encoding="utf-8") as out:
            out.write("# Written at installation: the plug-ins' build tree of the checkout.\n")
            out.write(f"BUILD_TREE_LIB = {lib!r}\n")


setup(cmdclass={"build_py": BuildPyWithBuildTree})
