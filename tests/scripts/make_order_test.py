#!/usr/bin/env python3
# The Makefile configures only once the dependencies are in, however many jobs make runs.
"""Usage: make_order_test.py PATH/TO/Makefile"""
import os
import shutil
import stat
import subprocess
import sys
import tempfile
import unittest

MAKEFILE = None

# Stand-ins for the real tools: each writes one line to the trace as it works. The installer
# takes a while, as a real one does, so a configure run beside it starts before it ends.
FAKES = {
    "scripts/install-deps": 'echo "deps begin" >> "$TRACE"; sleep 1; echo "deps end" >> "$TRACE"\n',
    "scripts/check-style": 'echo "style" >> "$TRACE"\n',
    "bin/cmake": """
if [ "$1" = "--build" ]; then
  echo "compile" >> "$TRACE"
  mkdir -p "$2/tests"
  printf '#!/bin/sh\\n' > "$2/voltmender"; chmod +x "$2/voltmender"
else
  echo "configure" >> "$TRACE"
  while [ $# -gt 0 ]; do
    if [ "$1" = "-B" ]; then mkdir -p "$2"; touch "$2/CMakeCache.txt"; fi
    shift
  done
fi
""",
    "bin/ctest": 'echo "ctest" >> "$TRACE"\n',
}

# The target asked for, make's job option, and the steps the target takes after the installer.
CASES = [
    ("run", "-j8", ["configure", "compile"]),
    ("test", "-j", ["configure", "compile", "ctest"]),
    ("build", "-j8", ["configure", "compile"]),
    ("style", "-j", ["configure", "configure", "style"]),
]


def make_project(root):
    shutil.copy(MAKEFILE, os.path.join(root, "Makefile"))
    for rel, body in FAKES.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write("#!/bin/sh\n" + body)
        os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)


def run_make(root, *args):
    """Runs make in the project with the fakes first on the path; returns the result and trace."""
    trace = os.path.join(root, "trace")
    env = {k: v for k, v in os.environ.items() if k not in ("MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    env["PATH"] = os.path.join(root, "bin") + os.pathsep + env["PATH"]
    env["TRACE"] = trace
    result = subprocess.run(["make", *args], cwd=root, env=env, capture_output=True, text=True,
                            check=False)
    steps = []
    if os.path.exists(trace):
        with open(trace, encoding="utf-8") as f:
            steps = f.read().splitlines()
    return result, steps


class make_order_test(unittest.TestCase):
    def test_configuring_waits_for_the_dependencies_at_any_job_count(self):
        for target, jobs, after in CASES:
            with self.subTest(target=target, jobs=jobs), tempfile.TemporaryDirectory() as root:
                make_project(root)
                result, steps = run_make(root, jobs, target)
                self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
                self.assertEqual(steps, ["deps begin", "deps end"] + after)

    def test_a_configured_tree_is_not_configured_again(self):
        with tempfile.TemporaryDirectory() as root:
            make_project(root)
            os.makedirs(os.path.join(root, "build"))
            open(os.path.join(root, "build", "CMakeCache.txt"), "w", encoding="utf-8").close()
            result, steps = run_make(root, "-j", "build")
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
            self.assertEqual(steps, ["deps begin", "deps end", "compile"])


if __name__ == "__main__":
    MAKEFILE = sys.argv.pop(1)
    unittest.main()
