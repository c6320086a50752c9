#!/usr/bin/env python3
"""The include check on small trees: each case adds one file to a sound tree and says
whether the check must fail and with what."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "check-includes")

# A tree that passes: a header in every folder the orders place.
SOUND = {
    "src/platform/math/Math.h": "#pragma once\n",
    "src/platform/loop/Engine.h": '#pragma once\n#include "platform/math/Math.h"\n',
    "src/platform/graphics/GraphicsSystem.h": '#pragma once\n#include "platform/loop/Engine.h"\n',
    "src/platform/sound/AudioSystem.h": '#pragma once\n#include "platform/loop/Engine.h"\n',
    "src/core/GameManager.h": "#pragma once\n",
    "src/core/HUDPanel.h": '#pragma once\n#include "player/Player.h"\n',
    "src/progress/CoinManager.h": '#pragma once\n#include "core/GameManager.h"\n',
    "src/player/Player.h": '#pragma once\n#include "progress/CoinManager.h"\n',
    "src/level_objects/Box_Target.h": '#pragma once\n#include "player/Player.h"\n',
    "src/platform/public-headers.txt": "# the public headers\nplatform/math/Math.h\n",
}

CASES = [
    # (file, content, fault the output must hold, or None for a pass)
    ("src/player/Movement.cpp", '#include "core/GameManager.h"\n#include "player/Player.h"\n', None),
    ("src/core/GameComponents.cpp", '#include "level_objects/Box_Target.h"\n', None),
    ("src/platform/sound/Mixer.cpp", '#include "platform/graphics/GraphicsSystem.h"\n',
     "sound/ includes its sibling graphics/"),
    ("src/platform/math/Vec.h", '#include "platform/loop/Engine.h"\n', "from the higher layer loop/"),
    ("src/player/Player.cpp", '#include "level_objects/Box_Target.h"\n', "from the higher layer level_objects/"),
    ("src/progress/LevelSlider.cpp", '#include "core/HUDPanel.h"\n', None),
    ("src/progress/LevelRules.cpp", '#include "core/ShopPanel.h"\n', "from the higher layer core/"),
    ("src/platform/unplaced/Window.cpp", '#include "platform/math/Math.h"\n', "a folder the layer list does not place"),
    ("src/level_objects/Lamp.cpp", '#include "platform/render/Renderer.h"\n', "game code includes the renderer"),
    ("src/level_objects/Lamp.cpp", '#include "platform/math/Math.h"\n', None),
    ("src/level_objects/Lamp.cpp", '#include "platform/loop/Engine.h"\n', "not a public header"),
    ("src/platform/public-headers.txt", "platform/math/Math.h\nplatform/math/Gone.h\n", "Gone.h, which does not exist"),
    ("src/level_objects/Lamp.cpp", '#include "platform/host/Host.h"\n', "game code includes the host"),
    ("src/platform/render/Renderer.cpp", '#include "platform/host/Window.h"\n', "from the higher layer host/"),
    ("src/platform/loop/Engine.cpp", '#ifdef __EMSCRIPTEN__\n#endif\n', "tests for the browser build outside the host"),
    ("src/platform/host/web/Page.cpp", '#ifdef __EMSCRIPTEN__\n#endif\n', None),
]


def run(tree):
    with tempfile.TemporaryDirectory() as root:
        for path, text in tree.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True, text=True)
        return done.returncode, done.stdout


class CheckIncludesTest(unittest.TestCase):
    def test_the_sound_tree_passes(self):
        self.assertEqual(run(SOUND), (0, ""))

    def test_each_case(self):
        for path, text, fault in CASES:
            with self.subTest(path=path):
                code, out = run({**SOUND, path: text})
                if fault is None:
                    self.assertEqual((code, out), (0, ""))
                else:
                    self.assertEqual(code, 1, out)
                    self.assertIn(fault, out)
                    self.assertTrue(out.startswith(os.path.dirname(path)), out)


if __name__ == "__main__":
    unittest.main()
