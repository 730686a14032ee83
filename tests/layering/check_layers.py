#!/usr/bin/env python3
"""Checks that every #include under a source tree follows the layers.

Usage: check_layers.py SRC_DIR [--links FILE] [--widgets-headers DIR ...]

Each folder of src/ may include its own headers and those of the folders
listed for it below, nothing else: a layer never reaches upward or sideways.
Qt Widgets (<QWidget>, <QDialog>, <QtWidgets/...>, the print dialogs, ...)
belongs to the windows and the programs only; the layers without Qt use no
Qt header at all. The current plan (plan/CurrentPlan.h: g_curPlan and
CurrentPlan()) belongs to the main window, its launchers and the programs:
the model, the reports and the editor windows neither include that header
nor name either, but for the current plan's own procedures. The class headers of Qt Widgets are taken from the folders
given with --widgets-headers (the installed QtWidgets include folder), on top
of a short list kept here. An include whose path climbs with ".." is refused
whatever it names.

With --links (one line a target: name, the folders it owns, what it links,
what it passes on, its kind, TAB-separated; lists comma-separated, as the
build writes them), the table and the links must say the same: the folders a target's
sources can see through its links are exactly the folders the table allows
its own folder. A target also passes on (links PUBLIC) only what one of its
headers includes, and passes on everything its headers include.

Prints one line per fault; exits 1 if there is any.
"""

import argparse
import fnmatch
import os
import re
import sys

NO_QT, QT_GUI, QT_WIDGETS = "no Qt", "QtCore/QtGui", "Qt Widgets"

PLATFORM = ("platform/db", "platform/richtext")
MODEL = ("plan", "field", "sources")  # one library: its folders use each other
# Only the model solves linear programmes: nothing above it sees the solver.
BELOW_MODEL = ("core", "platform/db", "platform/lp", "refdata")
BELOW_REPORTS = ("core",) + PLATFORM + ("refdata",) + MODEL
BELOW_EDITORS = BELOW_REPORTS + ("reports", "ui/common", "ui/dialogs")
HEADER_SUFFIXES = (".h", ".hpp", ".inc")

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
    "ui/dialogs": (("core",), QT_WIDGETS),
    "ui/common": (("core", "platform/richtext"), QT_WIDGETS),
    "ui/editors": (BELOW_EDITORS, QT_WIDGETS),
    "ui/main": (BELOW_REPORTS + ("reports", "ui/common", "ui/editors"), QT_WIDGETS),
    # The program sees the main window, the dialogs and the printer it installs.
    "app": (("core", "platform/richtext", "ui/common", "ui/dialogs", "ui/main"), QT_WIDGETS),
    # The merger: the core, the database layer, the saved-query registries, the
    # rows of a tracking database and the shared Qt dialogs.
    "merger": (("core", "platform/db", "refdata/*Queries.h", "refdata/TrackingRows.h", "ui/dialogs"), QT_WIDGETS),
}

# Headers of a lower folder that a folder may still not include.
DENIED = {
    # The platform layers use neither the log nor the shared state.
    "platform/db": ("core/LogFile.h", "core/SharedState.h"),
    "platform/lp": ("core/LogFile.h", "core/SharedState.h"),
    "platform/richtext": ("core/LogFile.h", "core/SharedState.h"),
}

# The current plan is the main window's: the model and the reports reach a
# plan through their owners or take it as an argument, and an editor window
# edits the plan its launcher hands it. Only the current plan's own procedures
# (the global, its backup and the plan-file save and open) use it.
CURRENT_PLAN_HEADER = "plan/CurrentPlan.h"
CURRENT_PLAN_USERS = ("plan/CurrentPlan.h", "plan/CurrentPlan.cpp", "plan/PlanFile.cpp", "plan/FarmDbPlan.cpp")
NO_CURRENT_PLAN = ("plan", "field", "sources", "reports", "ui/editors")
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


def is_header_entry(allowed):
    """A table entry that names headers ("refdata/*Queries.h"), not a folder."""
    return "*" in allowed or allowed.endswith(SOURCE_SUFFIXES)


def may_include(folder, target_folder, target_path):
    if folder == target_folder:
        return True
    for allowed in LAYERS[folder][0]:
        if is_header_entry(allowed):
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


def files_under(src, root, suffixes):
    """(path, path under src/) of every file below root with one of the endings, in order."""
    for dirpath, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(suffixes):
                path = os.path.join(dirpath, name)
                yield path, os.path.relpath(path, src).replace(os.sep, "/")


def check(src, widgets):
    faults = []
    for path, rel in files_under(src, src, SOURCE_SUFFIXES):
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
            if ".." in header.replace("\\", "/").split("/"):
                faults.append(f"{where}: includes {header}, a path that climbs with ..")
                continue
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


def read_links(path):
    """target -> (folders, linked targets, passed-on targets, kind); a link
    only for the linker ($<LINK_ONLY:...>) passes nothing on."""
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line.strip():
                continue
            name, folders, links, passed, kind = (line.split("\t") + ["", "", "", ""])[:5]
            split = lambda text: [item for item in text.split(",") if item]
            targets[name] = (split(folders), split(links),
                             [item for item in split(passed) if not item.startswith("$<LINK_ONLY:")], kind)
    return targets


def table_folder(allowed):
    """The folder of a table entry ("refdata/*Queries.h" is in refdata)."""
    if not is_header_entry(allowed):
        return allowed
    return folder_of(allowed) or allowed.rsplit("/", 1)[0]


def includes_of(src, folders):
    """(header file, included path under src/) of every header of the folders."""
    found = []
    for folder in folders:
        for path, rel in files_under(src, os.path.join(src, folder), HEADER_SUFFIXES):
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = resolve(src, os.path.dirname(rel), m.group(2).strip(), m.group(1) == '"')
                    if target is not None:
                        found.append((rel, target.replace(os.sep, "/")))
    return found


def check_links(src, targets):
    faults = []
    owner = {}
    for name, (folders, _, _, kind) in targets.items():
        for folder in folders:
            # A program shares its folder with the library it is built on.
            if kind != "EXECUTABLE" or folder not in owner:
                owner[folder] = name

    def passed_on(name, seen):
        """The targets a link to this one makes visible, itself included."""
        if name in seen or name not in targets:
            return
        seen.add(name)
        for dep in targets[name][2]:
            passed_on(dep, seen)

    for name, (folders, links, passed, kind) in sorted(targets.items()):
        visible = set()
        for dep in links:
            passed_on(dep, visible)
        seen_folders = set(folders)
        for dep in visible:
            seen_folders.update(targets[dep][0])
        for folder in folders:
            if folder not in LAYERS:
                faults.append(f"{name}: owns {folder}/, which is not in the layer table")
                continue
            allowed = {folder} | {table_folder(entry) for entry in LAYERS[folder][0]}
            allowed = {f for f in allowed if f in owner or f in folders}
            for extra in sorted(seen_folders - allowed):
                faults.append(f"{name}: links reach {extra}/, which the table does not allow {folder}/")
            # A program built on the library of its folder needs only part of it.
            shares = kind == "EXECUTABLE" and owner.get(folder) != name
            for missing in sorted(allowed - seen_folders if not shares else ()):
                faults.append(f"{name}: the table allows {folder}/ to use {missing}/, which its links do not reach")
        # What the headers include is what the target passes on; nothing
        # includes the headers of a program.
        if kind == "EXECUTABLE":
            continue
        reached = set()
        for dep in passed:
            passed_on(dep, reached)
        included = set()
        for header, target in includes_of(src, folders):
            target_folder = folder_of(target)
            dep = owner.get(target_folder)
            if dep is None or dep == name or target_folder in folders:
                continue
            included.add(dep)
            if dep not in reached:
                faults.append(f"{header}: includes {target}, but {name} does not link {dep} PUBLIC")
        for dep in passed:
            if dep in targets and dep not in included:
                faults.append(f"{name}: links {dep} PUBLIC, but none of its headers includes it (link it PRIVATE)")
    for folder in sorted(LAYERS):
        if folder not in owner and os.path.isdir(os.path.join(src, folder)):
            faults.append(f"{folder}/: in the layer table, but no target owns it")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src")
    parser.add_argument("--widgets-headers", action="append", default=[])
    parser.add_argument("--links")
    args = parser.parse_args()
    if not os.path.isdir(args.src):
        print(f"{args.src}: no such folder")
        return 2
    faults = check(args.src, widgets_headers(args.widgets_headers))
    if args.links:
        faults += check_links(args.src, read_links(args.links))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) break the layers")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
