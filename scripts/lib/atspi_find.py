# Finds a control of the running program on the desktop's accessibility bus by its role
# and its name, as a screen reader sees them. Shared by scripts/lib/press.py and the test
# that reads the results table.
import pyatspi

# Rows of lists and tables are never what is looked for; leaving them out keeps the search
# short in a directory list of thousands of rows.
SKIPPED = {"list", "list item", "table", "table cell", "tree table"}


def find(node, role, name):
    try:
        if node.getRoleName() == role and node.name == name:
            return node
        if node.getRoleName() in SKIPPED:
            return None
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), role, name)
            if found is not None:
                return found
    except Exception:  # a window that closes while it is searched
        pass
    return None


def find_in_quillmere(role, name):
    """The first control of that role and name in a running Quillmere, or None."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "Quillmere":
            continue
        found = find(app, role, name)
        if found is not None:
            return found
    return None
