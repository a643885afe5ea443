"""What Debian's Orca says while the worked example is entered by keyboard in the page, shown by
Chromium with its accessibility on: «Вес 1 п.м.» with 0.888 when 12 is picked, and all eight results
when «Посчитать» is pressed, as for the Linux program.
  usage: orca_page.py SITE TABLE      (TABLE: the scenario table dump_scenarios prints)
"""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "screen-reader"))
from orca_checks import check_worked_example, run_orca, said, summary  # noqa: E402


def main():
    site, table = sys.argv[1], sys.argv[2]
    with open(table, encoding="utf-8") as f:
        worked = json.load(f)["scenarios"][0]
    out = run_orca(os.path.join(HERE, "page-under-orca.sh"), os.path.join(HERE, "worked_example.steps"),
                   r"space.*79\.92", 200, PAGE_SITE=site, SPEECH_TIMEOUT="60")
    if out is None:
        return 1
    lines = said(out)
    check_worked_example(lines, worked["massPerMetre"], worked["results"])
    return summary()


if __name__ == "__main__":
    sys.exit(main())
