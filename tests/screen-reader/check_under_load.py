"""Whether Orca keeps up with the window on a busy machine.

Both cores (all the cores the run may use) are kept busy by endless shell loops for the whole run,
from Orca's start to its end. run_orca.sh drives the window with tab_under_load.steps: two boxes
filled, each left by Tab. The checks: after each "tab" Orca echoes, it names the control that the
window's focus order gives next, within LATE seconds of the echo, and it echoes the digits typed in
between. The run waits at most 30 s after the last key; a reader that has fallen silent fails. Prints what Orca said, then PASS or
FAIL per check and how long the run took.
"""

import json
import os
import re
import signal
import subprocess
import sys
import time

from orca_checks import check, run_orca, spoken_name, summary

RUN_TIMEOUT = 200
# Orca on a machine this busy names the next control 0.1 to 0.4 s after its Tab echo (measured on two
# cores); a user waiting ten times as long has been left without a word.
LATE = 4.0
with open(os.environ["WINDOW_DESCRIPTION"], encoding="utf-8") as description_file:
    DESCRIPTION = json.load(description_file)


def seconds(clock):
    """Seconds since midnight of Orca's HH:MM:SS.micro."""
    hours, minutes, rest = clock.split(":")
    return int(hours) * 3600 + int(minutes) * 60 + float(rest)


def busy_loops():
    """One endless loop per core the run may use, each in a session of its own so that it ends whole."""
    return [subprocess.Popen(["sh", "-c", "while :; do :; done"], start_new_session=True)
            for _ in range(len(os.sched_getaffinity(0)))]


def main():
    program = sys.argv[1]
    # The steps press Tab twice from the first box.
    reached = [spoken_name(DESCRIPTION, name) for name in DESCRIPTION["tabOrder"][1:3]]
    # Ends the run as soon as the second control reached has been named.
    until = "tab \f" + re.escape(reached[1]) + " "
    started = time.monotonic()
    loops = busy_loops()
    try:
        out = run_orca(program, "tab_under_load.steps", until, RUN_TIMEOUT, SPEECH_TIMEOUT="30", SPEECH_TIMES="1")
    finally:
        for loop in loops:
            os.killpg(loop.pid, signal.SIGKILL)
            loop.wait()
    if out is None:
        return 1
    # Each line: the time Orca said it, a space, the utterance.
    said = [line.rstrip().split(" ", 1) + [""] for line in out.splitlines() if line.strip()]
    times = [seconds(at) for at, *_ in said]
    lines = [text for _, text, *_ in said]
    print("Orca said:")
    for at, text, *_ in said:
        print("    %s  %s" % (at, text))
    print("the run took %.0f s" % (time.monotonic() - started))

    tabs = [index for index, line in enumerate(lines) if line.strip() == "tab"]
    for number, name in enumerate(reached):
        after = tabs[number] + 1 if number < len(tabs) else None
        if after is None or after >= len(lines):
            check(False, "Tab %d names %s" % (number + 1, name), "%d Tab echo(s), nothing after" % len(tabs))
            continue
        delay = (times[after] - times[after - 1]) % 86400
        check(lines[after].startswith(name + " ") and delay <= LATE,
              "Tab %d names %s within %g s" % (number + 1, name, LATE),
              "%r %.1f s after the Tab echo" % (lines[after], delay))
    between = lines[tabs[0] + 1:tabs[1]] if len(tabs) > 1 else []
    echoed = "".join(line.strip() for line in between if line.strip().isdigit())
    check(echoed == "3000", "the digits typed between the Tabs are echoed in order", "%r" % between)

    return summary()


if __name__ == "__main__":
    sys.exit(main())
