#!/usr/bin/env python3
"""Checks that every #include under a source tree follows the layers.

Usage: check_layers.py SRC_DIR [--widgets-headers DIR ...]

Each folder of src/ may include its own headers and those of the folders
listed for it below, nothing else: a layer never reaches upward or sideways.
Qt Widgets (<QWidget>, <QDialog>, <QtWidgets/...>, the print dialogs, ...)
belongs to the windows and the programs only; the layers without Qt use no
Qt header at all. The current plan (plan/CurrentPlan.h: g_curPlan and
CurrentPlan()) belongs to the windows, the launchers and the programs: the
model and the reports neither include that header nor name either, but for
the current plan's own procedures. The class headers of Qt Widgets are taken from the folders
given with --widgets-headers (the installed QtWidgets include folder), on top
of a short list kept here. Prints one line per fault; exits 1 if there is
any.
"""

import argparse
import fnmatch
import os
import re
import sys

NO_QT, QT_GUI, QT_WIDGETS = "no Qt", "QtCore/QtGui", "Qt Widgets"

PLATFORM = ("platform/db", "platform/lp", "platform/richtext")
MODEL = ("plan", "field", "sources")  # one library: its folders use each other
BELOW_MODEL = ("core", "platform/db", "platform/lp", "refdata")
BELOW_REPORTS = ("core",) + PLATFORM + ("refdata",) + MODEL
BELOW_EDITORS = BELOW_REPORTS + ("reports", "ui/common")

# The allowed edges, bottom-up. folder: (what it may include besides its own
# headers: folders, or "folder/pattern" for single headers; the Qt it may use).
LAYERS = {
    "core": ((), NO_QT),
    "platform/db": (("core",), NO_QT),
    "platform/lp": (("core",), NO_QT),
    "platform/richtext": (("core",), QT_GUI),
    "refdata": (("core", "platform/db"), NO_QT),
    "plan": (BELOW_MODEL + MODEL, NO_QT),
    "field": (BELOW_MODEL + MODEL, NO_QT),
    "sources": (BELOW_MODEL + MODEL, NO_QT),
    "reports": (BELOW_REPORTS, QT_GUI),
    "ui/common": (BELOW_REPORTS + ("reports",), QT_WIDGETS),
    "ui/editors": (BELOW_EDITORS, QT_WIDGETS),
    "ui/main": (BELOW_EDITORS + ("ui/editors",), QT_WIDGETS),
    "app": (BELOW_EDITORS + ("ui/editors", "ui/main"), QT_WIDGETS),
    # The merger: the core, the database layer and the saved-query registries.
    "merger": (("core", "platform/db", "refdata/*Queries.h"), QT_WIDGETS),
}

# Headers of a lower folder that a folder may still not include.
DENIED = {
    # The platform layers use neither the log nor the shared state.
    "platform/db": ("core/LogFile.h", "core/SharedState.h"),
    "platform/lp": ("core/LogFile.h", "core/SharedState.h"),
    "platform/richtext": ("core/LogFile.h", "core/SharedState.h"),
}

# The current plan is the main window's: the model and the reports reach a
# plan through their owners or take it as an argument. Only the current plan's
# own procedures (the global, its backup and the plan-file save and open) use it.
CURRENT_PLAN_HEADER = "plan/CurrentPlan.h"
CURRENT_PLAN_USERS = ("plan/CurrentPlan.h", "plan/CurrentPlan.cpp", "plan/PlanFile.cpp", "plan/FarmDbPlan.cpp")
NO_CURRENT_PLAN = ("plan", "field", "sources", "reports")
CURRENT_PLAN_USE = re.compile(r"\bCurrentPlan\s*\(|\bg_curPlan\b")

# Qt Widgets classes that live outside the QtWidgets folder, and the most
# common ones in case that folder is not given.
KNOWN_WIDGETS_HEADERS = {
    "QAbstractPrintDialog", "QPageSetupDialog", "QPrintDialog", "QPrintPreviewDialog", "QPrintPreviewWidget",
    "QApplication", "QWidget", "QDialog", "QMainWindow", "QMessageBox", "QFileDialog", "QTextEdit",
    "QPlainTextEdit", "QPushButton", "QLabel", "QLineEdit", "QComboBox", "QCheckBox", "QListWidget",
    "QTabWidget", "QTableWidget", "QVBoxLayout", "QHBoxLayout", "QGridLayout", "QMenuBar", "QMenu",
    "QStatusBar", "QToolBar", "QScrollArea", "QSpinBox", "QRadioButton", "QGroupBox", "QFrame",
}

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".cxx", ".inc")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def folder_of(relpath):
    """The table folder a path under src/ belongs to, or None."""
    best = None
    for folder in LAYERS:
        if relpath == folder or relpath.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def may_include(folder, target_folder, target_path):
    if folder == target_folder:
        return True
    for allowed in LAYERS[folder][0]:
        if "*" in allowed:
            if fnmatch.fnmatchcase(target_path, allowed):
                return True
        elif allowed == target_folder:
            return True
    return False


def widgets_headers(folders):
    names = set(KNOWN_WIDGETS_HEADERS)
    for folder in folders:
        # Class headers only: some lowercase ones (qaction.h) forward to QtGui.
        names.update(name for name in os.listdir(folder) if name.startswith("Q"))
    return names


def qt_module_of(header, widgets):
    """The least Qt a header needs: NO_QT when it is not Qt's."""
    parts = header.split("/")
    if parts[0] == "QtWidgets" or header in ("QtPrintSupport",) or parts[-1] in widgets:
        return QT_WIDGETS
    if re.fullmatch(r"Qt[A-Za-z]+", parts[0]) or re.fullmatch(r"Q[A-Z]\w*|q\w+\.h", header):
        return QT_GUI
    return NO_QT


QT_RANK = {NO_QT: 0, QT_GUI: 1, QT_WIDGETS: 2}


def resolve(src, including_dir, header, quoted):
    """The path under src/ an include names, or None when it is not ours."""
    candidates = []
    if quoted:
        candidates.append(os.path.normpath(os.path.join(including_dir, header)))
    candidates.append(os.path.normpath(header))
    for rel in candidates:
        if rel.startswith(".."):
            continue
        if os.path.isfile(os.path.join(src, rel)):
            return rel
    # A header named by its folder that does not exist (yet) still counts.
    rel = os.path.normpath(header)
    if quoted and not rel.startswith("..") and folder_of(rel) and "/" in rel:
        return rel
    return None


def check(src, widgets):
    faults = []
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(root, name)
            rel = os.path.relpath(path, src).replace(os.sep, "/")
            folder = folder_of(rel)
            if folder is None:
                faults.append(f"{rel}: folder not in the layer table")
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                lines = f.readlines()
            no_current_plan = folder in NO_CURRENT_PLAN and rel not in CURRENT_PLAN_USERS
            for number, line in enumerate(lines, 1):
                if no_current_plan and CURRENT_PLAN_USE.search(line.split("//", 1)[0]):
                    faults.append(f"{rel}:{number}: {folder}/ may not use the current plan")
                m = INCLUDE.match(line)
                if not m:
                    continue
                quoted, header = m.group(1) == '"', m.group(2).strip()
                where = f"{rel}:{number}"
                target = resolve(src, os.path.dirname(rel), header, quoted)
                if target is not None:
                    target = target.replace(os.sep, "/")
                    target_folder = folder_of(target)
                    if target_folder is None:
                        faults.append(f"{where}: includes {target}, which is in no folder of the layer table")
                    elif not may_include(folder, target_folder, target):
                        faults.append(f"{where}: {folder}/ may not include {target} ({target_folder}/)")
                    elif target in DENIED.get(folder, ()):
                        faults.append(f"{where}: {folder}/ may not include {target}")
                    elif no_current_plan and target == CURRENT_PLAN_HEADER:
                        faults.append(f"{where}: {folder}/ may not include {target} (the current plan)")
                    continue
                needs = qt_module_of(header, widgets)
                allowed = LAYERS[folder][1]
                if QT_RANK[needs] > QT_RANK[allowed]:
                    faults.append(f"{where}: {folder}/ may not include <{header}> ({needs}; allowed: {allowed})")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src")
    parser.add_argument("--widgets-headers", action="append", default=[])
    args = parser.parse_args()
    if not os.path.isdir(args.src):
        print(f"{args.src}: no such folder")
        return 2
    faults = check(args.src, widgets_headers(args.widgets_headers))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) break the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
