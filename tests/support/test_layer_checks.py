"""Plants includes and namespaces in a small source tree and runs
scripts/check-layers on it: each breach of the layers' order is found, each
allowed include or namespace passes."""

import os
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "..", "scripts", "check-layers")

# (file under src/, its include line, the breach expected or None)
CASES = [
    ("model/globals.h", '#include "window/form_parts.h"', "widget code"),
    ("image/classic_image.cpp", '#include "platform/widgets/controls.h"', "widget code"),
    ("text/text_render.cpp", "#include <QWidget>", "Qt Widgets"),
    ("platform/gui/canvas.cpp", "#include <QtWidgets/QApplication>", "Qt Widgets"),
    ("generate/generation.cpp", "#include <QMessageBox>", "Qt Widgets"),
    ("platform/data_root.cpp", '#include "model/records.h"', "model is not below it"),
    ("model/records.h", '#include "platform/gui/colors.h"', "platform/gui is not below it"),
    ("link/pn_frames.cpp", '#include "image/pn_image.h"', "image is not below it"),
    ("image/pn_image.cpp", '#include "link/pn_frames.h"', "link is not below it"),
    ("canvas/placement.cpp", '#include "generate/generation.h"', "generate is not below it"),
    ("clockmedia/clock_render.cpp", '#include "text/text_render.h"', "text is not below it"),
    ("preview/paging.cpp", '#include "clockmedia/clock_text.h"', None),
    ("generate/generation.cpp", '#include "platform/richtext/rich_document.h"', None),
    ("text/text_render.cpp", '#include "platform/bytes.h"', None),
    ("platform/gui/canvas.cpp", "#include <QImage>", None),
    ("platform/gui/canvas.cpp", "#include <QAction>", None),
    ("platform/widgets/controls.cpp", "#include <QWidget>", None),
    ("window/canvas/cellbmp.cpp", '#include "generate/generation.h"', None),
    # namespaces follow the layers
    ("text/text_render.h", "namespace textarea {\nint f();\n}", "lives inside qm"),
    ("clockmedia/clock_text.cpp", "namespace qm::clockarea {\nint f();\n}", None),
    ("model/globals.h", "namespace qm::window {\nint f();\n}", "qm::window is the window layer's"),
    ("platform/widgets/controls.h", "namespace qm::window {\nint f();\n}", "qm::window is the window layer's"),
    ("window/clockmedia/clock_panel.cpp", "namespace qm::clockarea {\nint f() { return 1; }\n}",
     "only forward-declares"),
    ("window/clockmedia/clock_panel.cpp", "namespace clockarea {\nnamespace {\nint f();\n}\n}",
     "lives in qm::window"),
    ("window/link/link_commands.h", "namespace qm::link {\nstruct GroupPlan;\nenum class Mode : int;\n}", None),
    ("window/link/link_commands.h", "namespace qm::link { class LanSearch; }", None),
    ("window/preview/pic_show.h", "namespace qm {\nclass TPicShow {};\n}", None),
    ("window/panel_layout.h", "namespace qm::window::layout {\nint f();\n}", None),
]


def run(tree):
    done = subprocess.run([sys.executable, SCRIPT, tree], capture_output=True, text=True)
    return done.returncode, done.stdout


class LayerChecks(unittest.TestCase):
    def test_each_planted_include_is_judged_by_the_order(self):
        for path, line, breach in CASES:
            with self.subTest(path=path, line=line), tempfile.TemporaryDirectory() as tree:
                target = os.path.join(tree, "src", path)
                os.makedirs(os.path.dirname(target))
                with open(target, "w", encoding="utf-8") as f:
                    f.write('#pragma once\n#include "platform/bytes.h"\n' + line + "\n")
                rc, out = run(tree)
                if breach is None:
                    self.assertEqual(rc, 0, out)
                else:
                    self.assertEqual(rc, 1, out)
                    self.assertIn(f"src/{path}", out)
                    self.assertIn(breach, out)

    def test_the_checkout_keeps_the_order(self):
        rc, out = run(os.path.join(HERE, "..", ".."))
        self.assertEqual(rc, 0, out)


if __name__ == "__main__":
    unittest.main()
