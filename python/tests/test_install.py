"""The package installs with pip from the checkout, offline, and the installed copy converts with
the plug-ins of the checkout's build tree."""
import os
import subprocess
import sys
import tempfile
import unittest

from tests.support import ROOT


class OfflineInstall(unittest.TestCase):
    def test_pip_install_without_network(self):
        with tempfile.TemporaryDirectory(prefix="slatefeed-pip-") as target:
            env = dict(os.environ, PIP_ROOT_USER_ACTION="ignore", PIP_NO_INPUT="1")
            env.pop("SLATEFEED_FILTERS_PATH", None)
            env.pop("PYTHONPATH", None)
            subprocess.run([sys.executable, "-m", "pip", "install", "--no-index",
                            "--no-build-isolation", "--disable-pip-version-check", "-q",
                            "--target", target, str(ROOT / "python")],
                           env=env, check=True, capture_output=True, timeout=240)
            probe = ("import slatefeed_filters as f; "
                     "print(f.__file__); print(f.plugin_folders()[-1]); "
                     "print(repr(f.text(b'<p>caf\\xc3\\xa9</p>')))")
            run = subprocess.run([sys.executable, "-c", probe], cwd=target, check=True,
                                 env=dict(env, PYTHONPATH=target), capture_output=True,
                                 text=True, timeout=60)
            module, build_tree, converted = run.stdout.splitlines()
            self.assertTrue(module.startswith(target), module)
            self.assertEqual(build_tree, str(ROOT / "build" / "native" / "lib"))
            self.assertEqual(converted, repr("\ncaf\u00e9\n"))


if __name__ == "__main__":
    unittest.main()
