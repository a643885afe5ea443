"""What both Orca checks share: one run of run_orca.sh, bounded in time, and PASS/FAIL lines."""

import os
import signal
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
failures = []


def check(ok, what, seen=""):
    print(("PASS " if ok else "FAIL ") + what + ("" if ok or not seen else " -- " + seen), flush=True)
    if not ok:
        failures.append(what)


def run_orca(program, steps, until, timeout, **env):
    """Orca's utterances while run_orca.sh drives `program` with `steps` (a file beside this one) until
    an utterance matches `until`; None, with a FAIL line, when the run failed or took over `timeout` s.
    The run has a session of its own, so that one that outlives its time is ended whole, X server and all."""
    run = subprocess.Popen([os.path.join(HERE, "run_orca.sh"), program, os.path.join(HERE, steps), until],
                           stdout=subprocess.PIPE, text=True, start_new_session=True,
                           env=dict(os.environ, **env))
    try:
        out, _ = run.communicate(timeout=timeout)
    except subprocess.TimeoutExpired:
        os.killpg(run.pid, signal.SIGTERM)
        run.communicate()
        print("FAIL the run took more than %d s" % timeout)
        return None
    if run.returncode != 0:
        print(out)
        print("FAIL the run ended with status %d" % run.returncode)
        return None
    return out


def summary():
    """The exit status, after a line saying how the checks went."""
    if failures:
        print("screen-reader: %d check(s) failed" % len(failures), flush=True)
        return 1
    print("screen-reader: all checks passed")
    return 0


def said(out):
    """Orca's log as its utterances, one a line, printed for whoever reads the test's output."""
    lines = [line.rstrip() for line in out.splitlines()]
    print("Orca said:")
    for line in lines:
        print("    " + line)
    return lines


def spoken_name(description, control):
    """What a reader calls `control`: an input's name (its caption's words), or the control's own text."""
    texts = {c["name"]: c["text"] for c in description["controls"]}
    names = {i["input"]: i["name"] for i in description["inputCaptions"] if i["name"]}
    return names.get(control, texts[control])


def words(lines):
    return [w.strip(".,;:") for line in lines for w in line.split()]


def check_worked_example(lines, mass_per_metre, results):
    """What every reader run of the worked example must hear: «Вес 1 п.м.» with the mass per metre
    when 12 is picked, and every result once «Посчитать» is pressed (by Space)."""
    picked = [l for l in lines if l.startswith("Вес 1 п.м.")]
    check(any(mass_per_metre in words([l]) for l in picked),
          "picking 12 says «Вес 1 п.м.» %s" % mass_per_metre, "%r" % picked)
    press = next((i for i, l in enumerate(lines) if l.strip() == "space"), None)
    spoken = words(lines[press + 1:]) if press is not None else []
    missing = list(results)
    for word in spoken:
        if word in missing:
            missing.remove(word)
    check(press is not None and not missing, "after «Посчитать» the eight results are spoken",
          "missing %r from %r" % (missing, lines[press + 1:] if press is not None else lines))
