"""Reads the calculator window out of process, as a screen reader does, over AT-SPI.

Drives the worked example through the accessibility interfaces only (texts set through
EditableText, the diameter picked through the combo box's list, the button pressed through its
action) and then checks what a screen reader would find: every result with its exact text and a
description made of its captions, the captions linked to what they label, a window that is a
window, no unnamed control or filler, and a change event for every result that changed.

Every text object (the three boxes, the diameter box's edit line, every caption and result) is
asked for its text before, at and after every offset from -1 to its length + 1 by every AT-SPI
boundary type, as screen readers ask while the user moves through it; each answer must come
within a second and fit the text. The words of two texts are checked exactly.

Each check prints PASS or FAIL with what was seen; the exit status is 1 when any check failed.
Run by run_with_atspi.sh, which provides the buses and starts the program.
"""

import ctypes
import ctypes.util
import json
import os
import sys
import time

import pyatspi
from gi.repository import Atspi, GLib

APP_NAME = "rebarcalc"
WINDOW_TITLE = os.environ["WINDOW_TITLE"]  # the program's title, form's kTitle
APP_TIMEOUT = 20.0
# How long a change may take to reach this test: generous, so that only a change that never comes
# runs into it, on a busy machine too.
EVENT_TIMEOUT = 30.0

# The window as the program is built from it, and the worked example of the shared scenarios
# (written at build time by describe_window; its path comes in WINDOW_DESCRIPTION). Positions are
# designed client coordinates, which the program scales with its font.
with open(os.environ["WINDOW_DESCRIPTION"], encoding="utf-8") as description_file:
    WINDOW = json.load(description_file)
DESIGNED_WIDTH = WINDOW["clientWidth"]
CONTROLS = {control["name"]: control for control in WINDOW["controls"]}
WORKED = WINDOW["worked"]


def top_left(name):
    return tuple(CONTROLS[name]["rect"][:2])


def input_entry(name):
    return next(entry for entry in WINDOW["inputCaptions"] if entry["input"] == name)


def caption_of(name):
    return input_entry(name)["caption"]


# name, designed top-left, text after the worked example, description from its captions
RESULTS = [(result["label"], top_left(result["label"]), text, result["description"])
           for result, text in zip(WINDOW["results"], WORKED["results"])]
MASS_PER_METRE = (WINDOW["massPerMetre"], top_left(WINDOW["massPerMetre"]), WORKED["massPerMetre"],
                  input_entry(WINDOW["massPerMetre"])["description"])

# caption name, its designed top-left, its text, and the control it labels
CAPTIONS = [(caption_of(name), top_left(caption_of(name)), CONTROLS[caption_of(name)]["text"], name)
            for name in (WINDOW["massPerMetre"], WINDOW["diameterBox"])]

# The decorative rectangles: left, top, width, height.
SHAPES = [(control["name"], tuple(control["rect"])) for control in WINDOW["controls"] if control["kind"] == "Shape"]

TEXT_ROLES = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC}
WINDOW_ROLES = {pyatspi.ROLE_DIALOG, pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW}

failures = []


def check(ok, what, seen=""):
    print(("PASS " if ok else "FAIL ") + what + ("" if ok or not seen else " -- " + seen), flush=True)
    if not ok:
        failures.append(what)
    return ok


def abort(message):
    print("FAIL " + message, flush=True)
    print("a11y: stopped early, %d check(s) failed" % (len(failures) + 1), file=sys.stderr)
    sys.exit(1)


def pump(seconds):
    """Lets pending AT-SPI events reach their listeners for the given time."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() >= deadline:
            return value
        pump(0.1)


def descendants(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def text_of(node):
    try:
        return node.queryText().getText(0, -1)
    except NotImplementedError:
        return None


# Whole-screen coordinates, made relative to the window here: what toolkits report for window
# coordinates varies.
window_origin = (0, 0)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x - window_origin[0], box.y - window_origin[1], box.width, box.height


def describe(node):
    if node is None:
        return "nothing"
    states = node.getState()
    return "role=%s name=%r description=%r text=%r extents=%r%s" % (
        node.getRoleName(), node.name, node.description, text_of(node), extents(node),
        " focusable" if states.contains(pyatspi.STATE_FOCUSABLE) else "")


def same(a, b):
    return a is not None and b is not None and a.path == b.path


def find_child(parent, name):
    """The child of `parent` called `name`, waited for as it appears on the bus."""

    def look():
        for child in parent:
            if child is not None and child.name == name:
                return child
        return None

    return wait_for(look, APP_TIMEOUT)


def find_app():
    return find_child(pyatspi.Registry.getDesktop(0), APP_NAME)


def find_window(app):
    return find_child(app, WINDOW_TITLE)


class Window:
    """The window's accessible tree, with objects found by where they are drawn."""

    def __init__(self, window):
        global window_origin
        self.window = window
        box = window.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        window_origin = (box.x, box.y)
        width = box.width
        self.scale = width / DESIGNED_WIDTH if width > 0 else 1.0
        self.nodes = [n for n in descendants(window)]

    def scaled(self, value):
        return int(round(value * self.scale))

    def at(self, designed_top_left, roles=None, tolerance=3):
        """The object whose top-left corner is nearest the designed point, within a few pixels.

        Roles narrow the search where a caption and its control share a corner."""
        x, y = (self.scaled(v) for v in designed_top_left)
        best, best_distance = None, None
        for node in self.nodes:
            if roles is not None and node.getRole() not in roles:
                continue
            nx, ny, width, height = extents(node)
            if width <= 0 or height <= 0:
                continue
            distance = max(abs(nx - x), abs(ny - y))
            if distance <= tolerance + self.scale and (best is None or distance < best_distance):
                best, best_distance = node, distance
        return best

    def named(self, name, role):
        matches = [n for n in self.nodes if n.name == name and n.getRole() == role]
        return matches[0] if len(matches) == 1 else None


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() == "press":
            return action.doAction(index)
    raise AssertionError("no press action; actions: %r" %
                         [action.getName(i) for i in range(action.nActions)])


def pick_diameter(combo, row_text, mass_text, shows):
    """Picks a row of the diameter list, first through the list row's own action, then as a
    screen reader user does: focus on the box, select its text and type the row. Returns how it
    was done, or None when the program took neither as a pick."""
    for listing in (n for n in descendants(combo) if n.getRole() == pyatspi.ROLE_LIST):
        for row in (n for n in listing if n is not None and n.name == row_text):
            try:
                action = row.queryAction()
            except NotImplementedError:
                continue
            for index in range(action.nActions):
                action.doAction(index)
                if wait_for(lambda: shows() == mass_text, 1.5):
                    return "the list row's action %r" % action.getName(index)
                print("NOTE the list row's action %r did not reach the program" % action.getName(index),
                      flush=True)

    # The box hands the focus to its line edit, which is what takes it.
    takers = [n for n in [combo] + list(descendants(combo))
              if n.getRole() != pyatspi.ROLE_LIST and n.getState().contains(pyatspi.STATE_SHOWING)]
    if not any(n.queryComponent().grabFocus() for n in takers):
        print("NOTE the diameter box and its line edit refused the focus", flush=True)
    focused = wait_for(lambda: any(n.getState().contains(pyatspi.STATE_FOCUSED)
                                   for n in takers), EVENT_TIMEOUT)
    if not focused:
        print("NOTE the diameter box does not report the focus", flush=True)
    keys = [("Control_L", pyatspi.KEY_PRESS), ("a", pyatspi.KEY_PRESSRELEASE), ("Control_L", pyatspi.KEY_RELEASE)]
    keys += [(character, pyatspi.KEY_PRESSRELEASE) for character in row_text]
    for name, kind in keys:
        keysym = keysym_of(name)
        if kind == pyatspi.KEY_PRESSRELEASE:
            pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        else:
            pyatspi.Registry.generateKeyboardEvent(keycode_of(keysym), None, kind)
        pump(0.1)
    if wait_for(lambda: shows() == mass_text, EVENT_TIMEOUT):
        return "typing %r into the focused box (synthesised keys)" % row_text
    return None


def keysym_of(name):
    # X keysyms: Latin-1 characters are their own code; the control key is 0xffe3.
    return {"Control_L": 0xFFE3}.get(name, ord(name) if len(name) == 1 else None)


def keycode_of(keysym):
    """The X key code that carries a keysym, from the X server's own keyboard map. A modifier is
    held by key code, so it is looked up in libX11, which every X program here already loads."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XKeysymToKeycode.restype = ctypes.c_ubyte
    x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        raise RuntimeError("cannot open the X display to look up key codes")
    try:
        code = x11.XKeysymToKeycode(display, keysym)
    finally:
        x11.XCloseDisplay(display)
    if code == 0:
        raise RuntimeError("no key code carries keysym 0x%x" % keysym)
    return code



# AT-SPI boundary types; the _END kinds reach the program as the same unit as the _START kinds.
BOUNDARIES = [
    ("char", pyatspi.TEXT_BOUNDARY_CHAR),
    ("word start", pyatspi.TEXT_BOUNDARY_WORD_START),
    ("word end", pyatspi.TEXT_BOUNDARY_WORD_END),
    ("sentence start", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
    ("sentence end", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
    ("line start", pyatspi.TEXT_BOUNDARY_LINE_START),
    ("line end", pyatspi.TEXT_BOUNDARY_LINE_END),
]
ANSWER_TIMEOUT = 1.0


def text_answers(node):
    """Asks `node` every text question; returns (answers, problems). answers maps (boundary name,
    place, offset) to (text, start, end). A question that is not answered within a second, or whose
    answer does not fit the text, is a problem."""
    text = node.queryText()
    whole = text.getText(0, -1)
    length = len(whole)
    answers, problems = {}, []
    ask = {"before": text.getTextBeforeOffset, "at": text.getTextAtOffset, "after": text.getTextAfterOffset}
    for name, boundary in BOUNDARIES:
        for offset in range(-1, length + 2):
            for place, question in ask.items():
                began = time.monotonic()
                try:
                    answer = tuple(question(offset, boundary))
                except Exception as error:  # a timed-out call raises
                    # A program that has stopped answering answers nothing more.
                    problems.append("%s %s %d: %s" % (name, place, offset, error))
                    return answers, problems
                took = time.monotonic() - began
                if took > ANSWER_TIMEOUT:
                    problems.append("%s %s %d took %.2f s" % (name, place, offset, took))
                got, start, end = answer
                answers[(name, place, offset)] = answer
                if (start, end) == (-1, -1) and got == "":
                    if 0 <= offset <= length or offset == -1:
                        problems.append("%s %s %d: nothing for an offset inside the text" % (name, place, offset))
                elif not (0 <= start <= end <= length and whole[start:end] == got):
                    problems.append("%s %s %d: %r (%d-%d) is not part of %r" % (name, place, offset, got, start, end,
                                                                               whole))
        # The pieces found "at" each offset tile the text, and their neighbours are the pieces
        # before and after.
        pieces = sorted({answers.get((name, "at", o))[1:] for o in range(length)
                         if answers.get((name, "at", o)) and answers[(name, "at", o)][0]})
        covered = 0
        for start, end in pieces:
            if start != covered:
                problems.append("%s: the pieces %r do not tile %r" % (name, pieces, whole))
                break
            covered = end
        if length and covered != length:
            problems.append("%s: the pieces %r do not cover %r" % (name, pieces, whole))
        for offset in range(length):
            at, before, after = (answers.get((name, p, offset)) for p in ("at", "before", "after"))
            if at and before and before[0] and before[2] != at[1]:
                problems.append("%s before %d ends at %d, not where the piece at it starts (%d)"
                                % (name, offset, before[2], at[1]))
            if at and after and after[0] and after[1] != at[2]:
                problems.append("%s after %d starts at %d, not where the piece at it ends (%d)"
                                % (name, offset, after[1], at[2]))
    return answers, problems


def check_words(node, what, expected):
    """The words of `node`'s text, asked at every offset including the end, are `expected`: a
    list of (word, start, end), each word with the spaces after it, as readers say them."""
    length = len(node.queryText().getText(0, -1))
    answers, problems = text_answers(node)
    seen = [answers.get(("word start", "at", offset)) for offset in range(length + 1)]
    wanted = [next(w for w in expected if w[1] <= offset < w[2]) if offset < length else expected[-1]
              for offset in range(length + 1)]
    check(not problems and seen == wanted, "the words of %s are %r at every offset" % (what, [w[0] for w in expected]),
          "; ".join(problems[:5]) + (" seen %r" % seen if seen != wanted else ""))


def main():
    app = find_app()
    if app is None:
        abort("application %r on the accessibility bus within %.0f s" % (APP_NAME, APP_TIMEOUT))
    print("PASS application %r is on the accessibility bus" % APP_NAME, flush=True)
    window_node = find_window(app)
    if window_node is None:
        abort("window %r among the application's children: %r" % (WINDOW_TITLE, [c.name for c in app]))
    check(window_node.getRole() in WINDOW_ROLES, "window role is dialog, frame or window",
          "role=%s" % window_node.getRoleName())

    window = Window(window_node)
    edits = {}
    for name in ("Edit1", "Edit2", "Edit3"):
        spoken = input_entry(name)["name"]
        edits[name] = window.named(spoken, pyatspi.ROLE_TEXT)
        if edits[name] is None:
            abort("text box %s named %r found" % (name, spoken))
    diameter_box = WINDOW["diameterBox"]
    diameter_name = input_entry(diameter_box)["name"]
    # On Linux Qt names a combo box by its text, and readers take its label from the caption related
    # to it; the edit line, where the caret is and the focus goes, carries the box's name.
    combo = window.at(top_left(diameter_box), {pyatspi.ROLE_COMBO_BOX})
    button = window.named(CONTROLS["Button1"]["text"], pyatspi.ROLE_PUSH_BUTTON)
    if combo is None:
        abort("diameter box found at its designed place")
    check(window.named(diameter_name, pyatspi.ROLE_TEXT) is not None,
          "the diameter box's edit line is named %r" % diameter_name,
          "; ".join(describe(n) for n in window.nodes if n.getRole() == pyatspi.ROLE_TEXT))
    if button is None:
        abort("button «Посчитать» found")
    mass = window.at(MASS_PER_METRE[1], TEXT_ROLES | {pyatspi.ROLE_FILLER})
    if mass is None:
        abort("StaticText21 found at its designed place")

    # Events are collected from here on: picking the diameter changes StaticText21, pressing the
    # button changes the results.
    events = []

    def on_event(event):
        events.append((event.type, event.source.path if event.source is not None else None,
                       event.any_data))

    event_types = ["object:property-change:accessible-name", "object:text-changed"]
    pyatspi.Registry.registerEventListener(on_event, *event_types)
    pump(0.5)

    # A frozen program would hold a question for D-Bus's 25 s; a second is already far too long.
    Atspi.set_timeout(int(ANSWER_TIMEOUT * 1000) + 500, -1)
    check_words(edits["Edit1"], "«Длина арм.»", [("Длина ", 0, 6), ("арм.", 6, 10)])

    for name, value in WORKED["lengths"]:
        set_text(edits[name], value)
        seen = wait_for(lambda n=edits[name], v=value: text_of(n) == v, EVENT_TIMEOUT)
        check(seen, "%s takes %r through EditableText" % (name, value), "text=%r" % text_of(edits[name]))
    bar = dict(WORKED["lengths"])["Edit1"]
    check_words(edits["Edit1"], "\"%s\"" % bar, [(bar, 0, len(bar))])

    how = pick_diameter(combo, WORKED["row"], MASS_PER_METRE[2], lambda: mass.name)
    if not check(how is not None, "diameter %s picked through the accessibility interfaces shows %s"
                 % (WORKED["row"], MASS_PER_METRE[2]), "%s: %s" % (MASS_PER_METRE[0], describe(mass))):
        abort("no way through AT-SPI picks a diameter the program takes")
    print("     (picked through %s)" % how, flush=True)

    # The pick's change of the mass per metre has reached the listener before the press is counted.
    wait_for(lambda: mass is not None and any(p == mass.path for _, p, _ in events), EVENT_TIMEOUT)
    events_before_press = len(events)
    press(button)
    # Wait until every result reads what it should (or the time is up, and the checks below say
    # what was seen instead); then look the objects up again, since self-sizing moves edges, and
    # wait until each result's change has reached the listener.
    wait_for(lambda: all((window.at(designed, TEXT_ROLES) is not None and
                          window.at(designed, TEXT_ROLES).name == text) for _, designed, text, _ in RESULTS),
             EVENT_TIMEOUT)
    window = Window(window_node)
    result_paths = [node.path for node in (window.at(designed) for _, designed, _, _ in RESULTS) if node is not None]
    wait_for(lambda: all(any(path == p for _, p, _ in events[events_before_press:]) for path in result_paths),
             EVENT_TIMEOUT)

    for name, designed, text, description in RESULTS + [MASS_PER_METRE]:
        node = window.at(designed)
        seen = describe(node)
        if not check(node is not None, "%s found at its designed place" % name, seen):
            continue
        check(node.getRole() in TEXT_ROLES, "%s role is label or static" % name, seen)
        check(node.name == text, "%s accessible name is %r" % (name, text), seen)
        check(text_of(node) == text, "%s text is %r" % (name, text), seen)
        check(node.description == description, "%s description is %r" % (name, description), seen)

    for name, designed, text, target_name in CAPTIONS:
        caption = window.at(designed, TEXT_ROLES)
        target = combo if target_name == WINDOW["diameterBox"] else window.at(MASS_PER_METRE[1])
        # The caption that names an input carries the input's name, which readers read it by.
        spoken = input_entry(target_name)["name"] or text
        if not check(caption is not None and caption.name == spoken and text_of(caption) == text,
                     "caption %s «%s» found, named %r" % (name, text, spoken), describe(caption)):
            continue
        targets = []
        for relation in caption.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABEL_FOR:
                targets += [relation.getTarget(i) for i in range(relation.getNTargets())]
        check(any(same(t, target) for t in targets), "«%s» is LABEL_FOR %s" % (text, target_name),
              "label-for targets: %r; relations: %r" % (
                  [describe(t) for t in targets],
                  [pyatspi.relationToString(r.getRelationType()) for r in caption.getRelationSet()]))

    # A closed list is not showing and cannot be reached; whatever can take the focus now must say
    # what it is.
    unnamed = [n for n in window.nodes
               if n.getState().contains(pyatspi.STATE_FOCUSABLE) and n.getState().contains(pyatspi.STATE_SHOWING)
               and not n.name.strip()]
    check(not unnamed, "every focusable control has a name", "; ".join(describe(n) for n in unnamed))

    fillers = [n for n in window.nodes if n.getRole() == pyatspi.ROLE_FILLER and not n.name.strip()]
    check(not fillers, "no unnamed filler in the window", "%d: %s" % (len(fillers), "; ".join(describe(n) for n in fillers)))

    for name, (left, top, width, height) in SHAPES:
        box = (window.scaled(left), window.scaled(top), window.scaled(left + width) - window.scaled(left),
               window.scaled(top + height) - window.scaled(top))
        there = [n for n in window.nodes
                 if all(abs(a - b) <= 1 + window.scale for a, b in zip(extents(n), box))]
        wrong = [n for n in there if n.getRole() != pyatspi.ROLE_SEPARATOR or n.name]
        check(not wrong, "%s is absent or an unnamed separator" % name, "; ".join(describe(n) for n in wrong))

    changed = {}
    for event_type, path, _ in events[events_before_press:]:
        changed.setdefault(path, set()).add(event_type)
    for name, designed, _, _ in RESULTS:
        node = window.at(designed)
        raised = changed.get(node.path, set()) if node is not None else set()
        check(bool(raised), "%s raised a name or text change during the calculation" % name,
              "events from it: none; %d events in all from %d objects" % (
                  len(events) - events_before_press, len(changed)))
    mass_events = {t for t, path, _ in events[:events_before_press] if mass is not None and path == mass.path}
    check(bool(mass_events), "StaticText21 raised a name or text change when the diameter was picked",
          "events before the press: %r" % [(t, p) for t, p, _ in events[:events_before_press]])

    # Every text object, boxes and captions and results, as they stand after the calculation.
    texts = [n for n in window.nodes if "Text" in pyatspi.listInterfaces(n)]
    slow = []
    for node in texts:
        _, problems = text_answers(node)
        slow += ["%s %r: %s" % (node.getRoleName(), node.name, p) for p in problems]
    check(len(texts) >= 4 + len(RESULTS) + 20 and not slow,
          "%d text objects answer every boundary question at every offset at once and fittingly" % len(texts),
          "%d problems: %s" % (len(slow), "; ".join(slow[:8])))

    pyatspi.Registry.deregisterEventListener(on_event, *event_types)
    if failures:
        print("a11y: %d check(s) failed" % len(failures), file=sys.stderr)
        return 1
    print("a11y: all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
