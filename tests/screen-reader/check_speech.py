"""What Orca says while the worked example is entered by keyboard.

Runs run_orca.sh with the program and worked_example.steps and checks Orca's utterances: the window
is announced by its title alone; a box is read once with its whole text; word moves in every box
read the word; after word and line moves in any order, Tab and Shift+Tab name each control reached;
the mass per metre is spoken when 12 is picked and all eight results when «Посчитать» is pressed.
Prints what Orca said, then PASS or FAIL per check.
"""

import json
import os
import sys

from orca_checks import check, check_worked_example, run_orca, said, spoken_name, summary

RUN_TIMEOUT = 100
# The worked example's results, from the shared scenarios (written at build time by describe_window).
with open(os.environ["WINDOW_DESCRIPTION"], encoding="utf-8") as description_file:
    DESCRIPTION = json.load(description_file)
RESULTS = DESCRIPTION["worked"]["results"]


def after(lines, utterance, start=0):
    """The index of the first utterance from `start` on that is `utterance` (keys are echoed with a
    trailing space), or None."""
    for index in range(start, len(lines)):
        if lines[index].strip() == utterance:
            return index
    return None


def main():
    program = sys.argv[1]
    out = run_orca(program, "worked_example.steps", r"space.*79\.92", RUN_TIMEOUT)
    if out is None:
        return 1
    lines = said(out)

    window = [l for l in lines if "dialog" in l]
    check(window[:1] == [os.environ["WINDOW_TITLE"] + " dialog."], "the window is announced by its title alone",
          "%r" % window[:1])
    check("Длина арм. selected." in lines, "Edit1 is read with its whole text on focus")
    check(not any(l.startswith("Длина арм selected") or l.startswith("Длина арм.") and l != "Длина арм. selected."
                  for l in lines), "Edit1 is read once", "%r" % [l for l in lines if "Длина арм" in l])

    # The steps' first word move in each box, counted from the box's focus reading.
    for box, value in (("Edit1", "6000"), ("Edit2", "3000"), ("Edit3", "200"), ("ComboBox1", "12")):
        name = spoken_name(DESCRIPTION, box)
        start = next((i for i, l in enumerate(lines) if l.startswith(name + " ")), len(lines))
        left = after(lines, "left control", start)
        check(left is not None and value in lines[left + 1:left + 3],
              "a word move in %s reads the word %s" % (box, value),
              "%r" % lines[left:left + 3] if left is not None else "no Ctrl echo after %r" % name)

    # The steps Tab from the first box to the diameter box, then Shift+Tab twice, moving by word and
    # by line in every box on the way: each control reached is named, in that order.
    order = DESCRIPTION["tabOrder"]
    names = [spoken_name(DESCRIPTION, c) for c in order[:5] + [order[3], order[2]]]
    roles = (" text.", " push button.", " editable combo box.")
    named = [next(n for n in names if l.startswith(n + " ")) for l in lines
             if l.endswith(roles) and any(l.startswith(n + " ") for n in names)]
    check(named == names, "each control reached by Tab and Shift+Tab is named, in order",
          "named %r, not %r" % (named, names))

    tab = after(lines, "tab", after(lines, "3") or 0)
    check(tab is not None and tab + 1 < len(lines) and lines[tab + 1] == "Посчитать push button.",
          "Tab from Edit2 names «Посчитать»", "%r" % lines[tab:tab + 2] if tab is not None else "no Tab echo")

    # The diameter box is read by its name, not by its caption alone («AIII», the steel class).
    diameter = next(i["name"] for i in DESCRIPTION["inputCaptions"] if i["input"] == DESCRIPTION["diameterBox"])
    check(any(l.startswith(diameter + " ") and "combo box" in l for l in lines),
          "Tab to the diameter box names it «%s»" % diameter, "%r" % [l for l in lines if "combo box" in l])

    check_worked_example(lines, "0.888", RESULTS)

    return summary()


if __name__ == "__main__":
    sys.exit(main())
