"""Debian's Orca, started as /usr/bin/orca starts it (same arguments), but private to the session it
is started in. /usr/bin/orca looks for other Orcas by the user's process names, machine-wide: with
--replace it kills every one of them (the user's own screen reader on the desktop, another test run's
Orca), and without it refuses to start while any runs. This Orca neither looks for others nor is
named "orca", so that no other start finds it either.
  usage: private_orca.py ORCA-ARGUMENTS...
"""

import sys

ORCA = "/usr/bin/orca"

with open(ORCA, encoding="utf-8") as launcher:
    code = compile(launcher.read(), ORCA, "exec")
scope = {"__name__": "private_orca", "__file__": ORCA}
exec(code, scope)  # defines the launcher's functions; its main() runs only as __main__
scope["otherOrcas"] = lambda: []
scope["setProcessName"] = lambda name: True
sys.argv = [ORCA] + sys.argv[1:]
sys.exit(scope["main"]())
