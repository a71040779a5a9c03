#!/usr/bin/env python3
"""scripts/layers: green on the repository, red (naming file and line) on planted includes."""
import os
import subprocess
import sys
import tempfile

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SCRIPT = os.path.join(ROOT, "scripts", "layers")


def run(*args):
    return subprocess.run([sys.executable, SCRIPT, *args], capture_output=True, text=True)


def plant(root, path, lines):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write("\n".join(lines) + "\n")


failures = []

tree = run()
if tree.returncode != 0:
    failures.append("the repository breaks the order:\n" + tree.stdout + tree.stderr)

with tempfile.TemporaryDirectory() as root:
    # Up the order, sideways between features, and what is allowed.
    plant(root, "engine/core/Up.h", ["#pragma once", '#include "game/flow/states/GameLogic.h"'])
    plant(root, "game/map/Sideways.cpp", ["#include <vector>", '#include "game/screens/main/MainScreen.h"'])
    plant(root, "game/map/Fine.cpp",
          ['#include "game/map/Fine.h"', '#include "game/contracts/GameFlow.h"', '#include "engine/log/Debug.h"',
           "#include <string>"])
    plant(root, "game/flow/Top.cpp", ['#include "game/map/Fine.h"', '#include "game/screens/main/MainScreen.h"'])
    planted = run("--root", root)
    expected = ["engine/core/Up.h:2:", "game/map/Sideways.cpp:2:"]
    if planted.returncode != 1:
        failures.append(f"planted includes: exit {planted.returncode}, expected 1")
    for mark in expected:
        if mark not in planted.stdout:
            failures.append(f"planted includes: {mark} not named in:\n{planted.stdout}")
    for allowed in ("Fine.cpp", "Top.cpp"):
        if allowed in planted.stdout:
            failures.append(f"an allowed include was refused: {allowed}\n{planted.stdout}")

for failure in failures:
    print("FAIL:", failure)
if not failures:
    print("layers: the tree keeps to the order, and the planted includes are refused")
sys.exit(1 if failures else 0)
