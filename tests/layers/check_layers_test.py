#!/usr/bin/env python3
# The layer check passes a tree that keeps the layering and names each fault of one that breaks it.
"""Usage: check_layers_test.py PATH/TO/check-layers"""
import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = None

# A tree that keeps every rule: each folder reaches down its own layers, standard and
# library headers in angle brackets, files beside their own, and a top-level main.cpp
# that the check leaves alone.
CLEAN = {
    "main.cpp": '#include "game/setup.h"\n',
    "platform/world.h": "#include <vector>\n#include <nlohmann/json.hpp>\n",
    "platform/sdl/renderer.cpp": '#include "platform/world.h"\n#include <SDL2/SDL.h>\n',
    "art/shapes.cpp": '#include "art/shapes.h"\n#include "platform/image.h"\n',
    "content/globals.cpp": '#include "art/catalogue.h"\n',
    "ui/button.cpp": '#include "content/globals.h"\n',
    "progress/store.cpp": '#include "ui/button.h"\n',
    "startup/boot.cpp": '#include "progress/store.h"\n',
    "board/ray.cpp": '#include "board/ray.h"\n#include "startup/boot.h"\n#include "ray_steps.h"\n',
    "solver/search.cpp": '#include "board/ray.h"\n',
    "online/news.cpp": '#include "startup/boot.h"\n#include "platform/http.h"\n',
    "play/game_gui.cpp": (
        '#include "board/ray.h"\n#  include <board/element.h>\n#include "solver/search.h"\n'
    ),
    "menus/menu_scene.cpp": '#include "play/game_gui.h"\n#include "online/news.h"\n',
    "editor/editor.cpp": '#include "play/game_gui.h"\n#include "online/news.h"\n',
    "game/setup.cpp": (
        '#include "menus/menu_scene.h"\n#include "editor/editor.h"\n#include "online/news.h"\n'
        "// #include \"../anything.h\" is only a comment\n"
    ),
}

# One file added to the clean tree, and the fault the check must name for it.
FAULTS = [
    ("upward, quoted", "board/ray2.cpp", '#include "menus/menu_scene.h"\n',
     "{src}/board/ray2.cpp (board) may not include menus/menu_scene.h"),
    ("upward, angle brackets", "board/ray2.cpp", "#include <menus/menu_scene.h>\n",
     "{src}/board/ray2.cpp (board) may not include menus/menu_scene.h"),
    ("upward, spaced directive", "board/ray2.cpp", ' #  include "game/setup.h"\n',
     "{src}/board/ray2.cpp (board) may not include game/setup.h"),
    ("platform reaching into the game", "platform/headless/gfx.cpp", '#include "art/shapes.h"\n',
     "{src}/platform/headless/gfx.cpp (platform) may not include art/shapes.h"),
    ("between folders of one row", "editor/tools.cpp", '#include "menus/menu_scene.h"\n',
     "{src}/editor/tools.cpp (editor) may not include menus/menu_scene.h"),
    ("online above its row", "online/invites.cpp", '#include "play/game_gui.h"\n',
     "{src}/online/invites.cpp (online) may not include play/game_gui.h"),
    ("play reaching the online layer", "play/result.h", '#include "online/news.h"\n',
     "{src}/play/result.h (play) may not include online/news.h"),
    ("parent folder, quoted", "play/result.cpp", '#include "../board/ray.h"\n',
     "{src}/play/result.cpp includes '../board/ray.h' through '..'"),
    ("parent folder, angle brackets", "play/result.cpp", "#include <../board/ray.h>\n",
     "{src}/play/result.cpp includes '../board/ray.h' through '..'"),
    ("parent folder inside an allowed path", "menus/x.cpp", '#include "play/../board/ray.h"\n',
     "{src}/menus/x.cpp includes 'play/../board/ray.h' through '..'"),
    ("a folder the table does not place", "lab/search.cpp", '#include "board/ray.h"\n',
     "folder 'lab' has no place in the layering table"),
    ("the solver reaching play", "solver/hints.cpp", '#include "play/game_gui.h"\n',
     "{src}/solver/hints.cpp (solver) may not include play/game_gui.h"),
]


def write_tree(root, files):
    for rel, text in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def run_check(src):
    return subprocess.run([SCRIPT, src], capture_output=True, text=True, check=False)


class check_layers_test(unittest.TestCase):
    def test_a_tree_that_keeps_the_layering_passes_silently(self):
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            write_tree(src, CLEAN)
            result = run_check(src)
            self.assertEqual(result.stderr, "")
            self.assertEqual(result.returncode, 0)

    def test_each_fault_fails_with_its_own_message(self):
        for what, rel, text, message in FAULTS:
            with self.subTest(what), tempfile.TemporaryDirectory() as tmp:
                src = os.path.join(tmp, "src")
                write_tree(src, {**CLEAN, rel: text})
                result = run_check(src)
                self.assertEqual(result.returncode, 1)
                self.assertEqual(result.stderr.splitlines(),
                                 ["check-layers: " + message.format(src=src)])

    def test_every_fault_of_a_tree_is_reported_not_just_the_first(self):
        first_per_file = {}
        for _, rel, text, message in FAULTS:
            first_per_file.setdefault(rel, (text, message))
        with tempfile.TemporaryDirectory() as tmp:
            src = os.path.join(tmp, "src")
            write_tree(src, {**CLEAN, **{rel: text for rel, (text, _) in first_per_file.items()}})
            result = run_check(src)
            self.assertEqual(result.returncode, 1)
            expected = ["check-layers: " + m.format(src=src) for _, m in first_per_file.values()]
            self.assertCountEqual(result.stderr.splitlines(), expected)

if __name__ == "__main__":
    SCRIPT = sys.argv.pop(1)
    unittest.main()
