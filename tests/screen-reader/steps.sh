# What a .steps file drives the window with, sourced by it; run_orca.sh runs the steps with ORCA_LOG
# set to Orca's debug log (written a line at a time). Each key is pressed once Orca has answered the
# one before: a step waits for what Orca says in answer to it (or, for a key it answers silently, for
# the event it has handled), so the pace is Orca's own on a quiet or a busy machine alike. A wait
# that reaches STEP_LIMIT seconds (60 by default) ends the steps with status 1, naming the step.
STEP_LIMIT=${STEP_LIMIT:-60}
step_from=0 step=

# What Orca has logged since the step began.
step_log() { tail -n +"$((step_from + 1))" "$ORCA_LOG"; }
step_speech() { step_log | sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *{'established.*$/\1/p"; }

step_begin() {
  step=$*
  step_from=$(wc -l <"$ORCA_LOG")
}

step_wait() {  # step_wait WHAT COMMAND...: until COMMAND succeeds, or fail the steps
  local what=$1 deadline=$((SECONDS + STEP_LIMIT))
  shift
  until "$@"; do
    if ((SECONDS >= deadline)); then
      echo "steps: after $step, Orca did not $what within $STEP_LIMIT s; since then it said:" >&2
      step_speech | sed 's/^/    /' >&2
      exit 1
    fi
    sleep 0.05
  done
}

spoken() { step_speech | grep -Eq -- "$1"; }
handled() { step_log | grep -Fq -- "^^^^^ PROCESS OBJECT EVENT $1 ^^^^^"; }

# Waits until Orca has said, since the step began, an utterance matching the extended regular
# expression PATTERN (one utterance a line; a key's echo ends with a space).
said() { step_wait "say /$1/" spoken "$1"; }

# key KEY PATTERN: presses KEY (xdotool's name, e.g. Tab or shift+Tab) and waits for PATTERN.
key() {
  step_begin "$1"
  xdotool key "$1"
  said "$2"
}

# press KEY: a key that changes nothing where it is pressed (End with the caret at the end), so that
# Orca has nothing to answer; the next step's wait covers it, as Orca takes keys in order.
press() {
  step_begin "$1"
  xdotool key "$1"
}

# silent KEY EVENT: presses KEY, which Orca answers with no speech (End where nothing is read, say),
# and waits until Orca has handled EVENT (e.g. object:text-caret-moved) from it.
silent() {
  step_begin "$1"
  xdotool key "$1"
  step_wait "handle $2" handled "$2"
}

# chord MODIFIERS KEY PATTERN: a chord as fingers play it, modifiers down, KEY pressed and released,
# modifiers let go only once Orca has answered (it tells a word move from a character move by the
# modifiers still held). With "--handled EVENT" for PATTERN, a chord Orca answers with no speech
# waits, as silent does, for EVENT instead.
chord() {
  local modifiers=${1//+/ }
  step_begin "$1+$2"
  # Orca echoes each modifier as it goes down ("left control"); the key waits for the last of them.
  local last=${modifiers##* }
  [[ $last == ctrl ]] && last=control
  xdotool keydown $modifiers
  said "^left ${last} ?$"
  step_from=$(wc -l <"$ORCA_LOG")
  xdotool key "$2"
  if [[ $3 == --handled ]]; then step_wait "handle $4" handled "$4"; else said "$3"; fi
  xdotool keyup $modifiers
}

# type TEXT: each character typed once Orca has echoed the one before.
type() {
  local i c
  for ((i = 0; i < ${#1}; i++)); do
    c=${1:i:1}
    step_begin "typing ${c} of $1"
    xdotool type "$c"
    said "^${c} ?$"
  done
}
