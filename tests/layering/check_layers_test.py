#!/usr/bin/env python3
"""The layer check over a small tree that follows the layers, and over
copies of it with one include added; with the tree's target links, over
copies of those with one link changed."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "check_layers.py")
FIXTURE = os.path.join(HERE, "fixture", "src")
LINKS = os.path.join(HERE, "fixture", "links.tsv")

# (name, file under src/, line added, the fault reported; None: no fault)
CASES = [
    ("core includes the plan", "core/Dates.h", '#include "plan/Plan.h"', "core/ may not include plan/Plan.h"),
    ("core reaches the plan by a relative path", "core/Dates.cpp", '#include "../plan/Plan.h"',
     "includes ../plan/Plan.h, a path that climbs with .."),
    ("core climbs out of the tree to the plan", "core/Dates.cpp", '#include "../../src/plan/Plan.h"',
     "includes ../../src/plan/Plan.h, a path that climbs with .."),
    ("a window climbs to its own folder's header", "ui/main/frmMain.cpp", '#include "../main/frmMain.h"',
     "a path that climbs with .."),
    ("reports include a widget", "reports/PlanReport.h", "#include <QWidget>", "reports/ may not include <QWidget>"),
    ("reports include a Qt Widgets path", "reports/PlanReport.h", "#include <QtWidgets/QDialog>",
     "reports/ may not include <QtWidgets/QDialog>"),
    ("reports include a print dialog", "reports/PlanReport.h", "#include <QPrintDialog>",
     "reports/ may not include <QPrintDialog>"),
    ("the model includes Qt", "plan/Plan.h", "#include <QString>", "plan/ may not include <QString>"),
    ("refdata includes the model", "refdata/ValuesDb.h", '#include "field/Field.h"',
     "refdata/ may not include field/Field.h"),
    ("one platform layer includes another", "platform/richtext/RichTextWindow.h",
     '#include "platform/db/Database.h"', "platform/richtext/ may not include platform/db/Database.h"),
    ("a platform layer uses the log", "platform/db/Database.h", '#include "core/LogFile.h"',
     "platform/db/ may not include core/LogFile.h"),
    ("the model includes a window", "sources/ManureApp.h", '#include "ui/editors/frmNote.h"',
     "sources/ may not include ui/editors/frmNote.h"),
    ("the merger includes a reference gateway", "merger/frmMerger.cpp", '#include "refdata/ValuesDb.h"',
     "merger/ may not include refdata/ValuesDb.h"),
    ("the merger includes the model", "merger/frmMerger.cpp", '#include "plan/Plan.h"',
     "merger/ may not include plan/Plan.h"),
    ("a folder outside the table", "tools/Convert.cpp", '#include "core/Dates.h"',
     "tools/Convert.cpp: folder not in the layer table"),
    ("the field includes the current plan", "field/Field.h", '#include "plan/CurrentPlan.h"',
     "field/ may not include plan/CurrentPlan.h (the current plan)"),
    ("the plan includes the current plan", "plan/Plan.h", '#include "plan/CurrentPlan.h"',
     "plan/ may not include plan/CurrentPlan.h (the current plan)"),
    ("a report asks for the current plan", "reports/PlanReport.h",
     'inline const CPlan& Shown() { return CurrentPlan("Shown"); }', "reports/ may not use the current plan"),
    ("an application reads the global", "sources/ManureApp.h", "inline bool Open() { return g_curPlan != nullptr; }",
     "sources/ may not use the current plan"),
    ("a comment names the current plan", "sources/ManureApp.h", "// not the g_curPlan: the owner's plan", None),
    ("a call that only ends in the name", "plan/Plan.h", "void SetNewCurrentPlan(int plan);", None),
    ("an editor includes the current plan", "ui/editors/frmNote.h", '#include "plan/CurrentPlan.h"',
     "ui/editors/ may not include plan/CurrentPlan.h (the current plan)"),
    ("an editor asks for the current plan", "ui/editors/frmNote.h",
     'inline CPlan& Edited() { return CurrentPlan("frmNote.Edited"); }', "ui/editors/ may not use the current plan"),
    ("an editor reads the global", "ui/editors/frmNote.h", "inline bool Open() { return g_curPlan != nullptr; }",
     "ui/editors/ may not use the current plan"),
    ("an editor edits the plan it is handed", "ui/editors/frmNote.h", '#include "plan/Plan.h"', None),
    ("the main window uses the current plan", "ui/main/frmMain.h", '#include "plan/CurrentPlan.h"', None),
    ("an editor includes a widget", "ui/editors/frmNote.h", "#include <QWidget>", None),
    ("the field includes the plan (one model)", "field/Field.h", '#include "plan/Plan.h"', None),
    ("the main window includes the database layer", "ui/main/frmMain.h", '#include "platform/db/Database.h"',
     None),
    ("the merger includes a saved-query registry", "merger/frmMerger.cpp", '#include "refdata/ValuesQueries.h"',
     None),
    ("a platform layer includes the error type", "platform/db/Database.h", '#include "core/RunTimeError.h"',
     None),
    ("the solver layer uses the shared state", "platform/lp/LinearProgram.h", '#include "core/SharedState.h"',
     "platform/lp/ may not include core/SharedState.h"),
    ("the solver layer includes the database layer", "platform/lp/LinearProgram.h",
     '#include "platform/db/Database.h"', "platform/lp/ may not include platform/db/Database.h"),
    ("the solver layer includes the model", "platform/lp/LinearProgram.h", '#include "plan/Plan.h"',
     "platform/lp/ may not include plan/Plan.h"),
    ("refdata includes the solver layer", "refdata/ValuesDb.h", '#include "platform/lp/LinearProgram.h"',
     "refdata/ may not include platform/lp/LinearProgram.h"),
    ("the model includes the solver layer", "sources/ManureApp.h", '#include "platform/lp/LinearProgram.h"', None),
]


# (name, target, its new links, its new passed-on links, file and line added
# or None, the fault reported; None: no fault)
LINK_CASES = [
    ("a window helper stops linking the report window", "tilvar_ui_common", "tilvar_core,Qt6::Widgets",
     "$<LINK_ONLY:tilvar_core>,Qt6::Widgets", None,
     "tilvar_ui_common: the table allows ui/common/ to use platform/richtext/, which its links do not reach"),
    ("a window helper links the model", "tilvar_ui_common", "tilvar_core,tilvar_richtext,tilvar_model,Qt6::Widgets",
     "$<LINK_ONLY:tilvar_core>,$<LINK_ONLY:tilvar_richtext>,$<LINK_ONLY:tilvar_model>,Qt6::Widgets", None,
     "tilvar_ui_common: links reach plan/, which the table does not allow ui/common/"),
    ("the merger links the model", "tilvar_merger", "tilvar_db,tilvar_core,tilvar_refdata,tilvar_model",
     "$<LINK_ONLY:tilvar_db>,$<LINK_ONLY:tilvar_core>,$<LINK_ONLY:tilvar_refdata>,$<LINK_ONLY:tilvar_model>", None,
     "tilvar_merger: links reach field/, which the table does not allow merger/"),
    ("a library passes on what no header includes", "tilvar_ui_common", "tilvar_core,tilvar_richtext,Qt6::Widgets",
     "$<LINK_ONLY:tilvar_core>,tilvar_richtext,Qt6::Widgets", None,
     "tilvar_ui_common: links tilvar_richtext PUBLIC, but none of its headers includes it (link it PRIVATE)"),
    ("a header includes what its library links privately", "tilvar_ui_common",
     "tilvar_core,tilvar_richtext,Qt6::Widgets", "$<LINK_ONLY:tilvar_core>,$<LINK_ONLY:tilvar_richtext>,Qt6::Widgets",
     ("ui/common/FormHelpers.h", '#include "platform/richtext/RichTextWindow.h"'),
     "ui/common/FormHelpers.h: includes platform/richtext/RichTextWindow.h, but tilvar_ui_common does not link "
     "tilvar_richtext PUBLIC"),
    ("a header includes what its library passes on", "tilvar_ui_common", "tilvar_core,tilvar_richtext,Qt6::Widgets",
     "$<LINK_ONLY:tilvar_core>,tilvar_richtext,Qt6::Widgets",
     ("ui/common/FormHelpers.h", '#include "platform/richtext/RichTextWindow.h"'), None),
    ("a folder of the table that no target owns", "tilvar_ui_common", "", "", None,
     "ui/common/: in the layer table, but no target owns it"),
]


def run_check(src, *extra):
    return subprocess.run([sys.executable, CHECK, src, *extra], capture_output=True, text=True)


class LayerCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="layers-")
        self.src = os.path.join(self.tmp, "src")
        shutil.copytree(FIXTURE, self.src)

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def add_line(self, relpath, line):
        path = os.path.join(self.src, relpath)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "a") as f:
            f.write(line + "\n")

    def test_the_fixture_follows_the_layers(self):
        result = run_check(self.src)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertEqual(result.stdout, "")

    def test_one_added_include(self):
        for name, relpath, line, fault in CASES:
            with self.subTest(name):
                shutil.rmtree(self.src)
                shutil.copytree(FIXTURE, self.src)
                self.add_line(relpath, line)
                result = run_check(self.src)
                if fault is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(fault, result.stdout)
                    self.assertIn(relpath + ":", result.stdout)

    def test_widget_classes_come_from_the_given_folders(self):
        widgets = os.path.join(self.tmp, "QtWidgets")
        os.mkdir(widgets)
        open(os.path.join(widgets, "QCalendarWidget"), "w").close()
        self.add_line("reports/PlanReport.h", "#include <QCalendarWidget>")
        self.assertEqual(run_check(self.src).returncode, 0, "a name that is not listed reads as QtGui")
        result = run_check(self.src, "--widgets-headers", widgets)
        self.assertEqual(result.returncode, 1)
        self.assertIn("reports/ may not include <QCalendarWidget>", result.stdout)


class LinkCheckTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="layer-links-")
        self.src = os.path.join(self.tmp, "src")
        self.links = os.path.join(self.tmp, "links.tsv")
        shutil.copytree(FIXTURE, self.src)
        with open(LINKS) as f:
            self.rows = [line.rstrip("\n").split("\t") for line in f if line.strip()]

    def tearDown(self):
        shutil.rmtree(self.tmp)

    def write_links(self, rows):
        with open(self.links, "w") as f:
            for row in rows:
                f.write("\t".join(row) + "\n")

    def test_the_fixture_links_agree_with_the_table(self):
        self.write_links(self.rows)
        result = run_check(self.src, "--links", self.links)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_one_changed_link(self):
        for name, target, links, passed, added, fault in LINK_CASES:
            with self.subTest(name):
                shutil.rmtree(self.src)
                shutil.copytree(FIXTURE, self.src)
                rows = []
                for row in self.rows:
                    if row[0] != target:
                        rows.append(row)
                    elif links or passed:
                        rows.append([row[0], row[1], links, passed, row[4]])
                self.write_links(rows)
                if added is not None:
                    with open(os.path.join(self.src, added[0]), "a") as f:
                        f.write(added[1] + "\n")
                result = run_check(self.src, "--links", self.links)
                if fault is None:
                    self.assertEqual(result.returncode, 0, result.stdout)
                else:
                    self.assertEqual(result.returncode, 1, result.stdout)
                    self.assertIn(fault, result.stdout)


if __name__ == "__main__":
    unittest.main()
