# Fielding a team of the player and coach programs, shared by
# scripts/start-team (one team) and scripts/run-match (one or two teams):
# starting a program with its output in the logs folder, the start-up order
# (the goalkeeper first, the field players once it is admitted, the coach
# once the team's players have their numbers), the wait for the admissions
# by what the programs tell on their standard output, and the stop by
# process id. It is sourced, not run.
#
# The caller sets before use:
#   field_prog   the name its lines begin with ("start-team", "run-match")
#   logs         the logs folder (absolute)
#   player coach the programs; formations coach_formations their files
#   host port olcoach_port
#   player_extra coach_extra  arrays of options added to each command line
#   field_end_stops  1 when a program that ends stops the whole fielding
#                (no more programs are started once one has ended), 0 when
#                the field players start after a goalkeeper that ended

# --- the processes started -------------------------------------------------
pids=()  # every PID started, in order
declare -A name_of=() status_of=() log_of=() reported=() pid_of=()
stopped=""  # the names of the programs that stop_all had to stop

alive() { kill -0 "$1" 2>/dev/null; }

# Reaps a process that has ended and keeps its exit status.
reap() {
  local pid=$1 st=0
  [[ -n ${status_of[$pid]:-} ]] && return 0
  wait "$pid" 2>/dev/null || st=$?
  status_of[$pid]=$st
}

# Stops every started process that still runs: TERM, then KILL after 2 s;
# by PID only.
stop_all() {
  local pid left i
  for pid in "${pids[@]}"; do
    if [[ -z ${status_of[$pid]:-} ]] && alive "$pid"; then
      kill -TERM "$pid" 2>/dev/null || true
      reported[$pid]=1
      [[ -n ${stopped:-} ]] && stopped+=" "
      stopped+="${name_of[$pid]}"
    fi
  done
  for (( i = 0; i < 20; i++ )); do
    left=0
    for pid in "${pids[@]}"; do
      if [[ -z ${status_of[$pid]:-} ]] && alive "$pid"; then left=1; fi
    done
    (( left )) || break
    sleep 0.1
  done
  for pid in "${pids[@]}"; do
    if [[ -z ${status_of[$pid]:-} ]] && alive "$pid"; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  for pid in "${pids[@]}"; do reap "$pid"; done
}

# start NAME LOGBASE PROGRAM ARGS...: runs a program in the logs folder with
# its output in LOGBASE.out and LOGBASE.err. Both files are emptied before
# the program starts, so that nothing read from them comes from an earlier
# run in the same folder.
start() {
  local name=$1 base=$2
  shift 2
  rm -f "$logs/$base.out" "$logs/$base.err"
  : >"$logs/$base.out"
  : >"$logs/$base.err"
  ( cd "$logs" && exec "$@" ) >>"$logs/$base.out" 2>>"$logs/$base.err" </dev/null &
  local pid=$!
  pids+=("$pid")
  echo "$pid" >>"$logs/pids"
  name_of[$pid]=$name
  log_of[$pid]=$logs/$base
  pid_of[$base]=$pid
}

# The last line of a file that is not blank (at most 300 characters, no
# control characters; only the file's last 4 KiB are read), in `last_line`.
read_last_line() {
  last_line=""
  [[ -s $1 ]] || return 0
  last_line=$(tail -c 4096 "$1" | tr -d '\000-\010\013-\037\177' | grep -v '^[[:space:]]*$' | tail -n 1 |
    head -c 300) || true
}

# Milliseconds of the wall clock, in `now`.
clock_ms() {
  local t=${EPOCHREALTIME/[.,]/}
  now=$(( 10#$t / 1000 ))
}

# Tenths of a second from the clock reading START (milliseconds) to `now`,
# as "1.2", in `elapsed`.
since() {
  elapsed="$(( (now - $1) / 1000 )).$(( (now - $1) % 1000 / 100 ))"
}

# --- the command lines -----------------------------------------------------
# The player program's: team, shirt number (its place in the formation), the
# server and the formations file. The players write their action logs into
# logfiles/ of the logs folder.
build_player_args() {
  local team=$1 num=$2
  mkdir -p "$logs/logfiles"
  player_args=(-teamname "$team" -number "$num" -host "$host" -port "$port" -formations "$formations"
               "${player_extra[@]}")
}

# The coach program's: it talks to the online coach port.
build_coach_args() {
  local team=$1
  mkdir -p "$logs/logfiles"
  coach_args=(-teamname "$team" -host "$host" -port "$olcoach_port" -formations "$coach_formations"
              "${coach_extra[@]}")
}

# --- one team's start-up ---------------------------------------------------
# A team is known by a key (run-match: its side, l or r; start-team: t). Its
# programs' logs are player-<tag><number> and coach[-<tag>] with the tag of
# field_tag (run-match: the side; start-team: none).
declare -A field_count=() field_team=() field_tag=() field_label=()
declare -A field_launched=() field_launch_time=() field_done=() field_have=() field_coached=()
declare -A settled=()

# field_team KEY TEAM COUNT TAG LABEL: a team to field, with the label of
# its line once its players are there ("left team KVO", "team KVO").
field_team() {
  field_team[$1]=$2 field_count[$1]=$3 field_tag[$1]=$4 field_label[$1]=$5
  field_launched[$1]=0 field_launch_time[$1]=0 field_done[$1]=0 field_have[$1]=0 field_coached[$1]=0
}

field_player_base() { player_base="player-${field_tag[$1]}$2"; }
field_coach_base() { coach_base="coach${field_tag[$1]:+-${field_tag[$1]}}"; }

# Starts the players of a team from number `first` to `last`. The player
# program waits 100 ms per place in the formation before its init, so the
# players of a team started at once are numbered in the order of their
# places.
launch_players() {
  local key=$1 first=$2 last=$3 num tag=${field_tag[$1]}
  for (( num = first; num <= last; num++ )); do
    build_player_args "${field_team[$key]}" "$num"
    field_player_base "$key" "$num"
    start "player ${tag}${num} (${field_team[$key]})" "$player_base" "$player" "${player_args[@]}"
  done
}

# The line with which a player tells its shirt number ("Admitted as player N
# on the left side"), in `admission`; only a complete line counts.
read_admission() {
  local file=$1 line
  admission=""
  [[ -f $file ]] || return 1
  while IFS= read -r line; do
    if [[ $line == "Admitted as player "* ]]; then
      admission=$line
      return 0
    fi
  done <"$file"
  return 1
}

# Looks once at the players of a team that were started and are still
# starting. A player is settled once it has its shirt number (a number other
# than the one it was started for is reported) or has ended; `numbered` and
# `settled_count` count them.
poll_team() {
  local key=$1 num base
  numbered=0 settled_count=0
  for (( num = 1; num <= field_launched[$key]; num++ )); do
    field_player_base "$key" "$num"
    base=$player_base
    if [[ -z ${settled[$base]:-} ]]; then
      if read_admission "$logs/$base.out"; then
        [[ $admission == "Admitted as player $num "* ]] ||
          echo "$field_prog: warning: $base was started for number $num: $admission" >&2
        settled[$base]=numbered
      elif ! alive "${pid_of[$base]}"; then
        settled[$base]=ended
      fi
    fi
    case ${settled[$base]:-} in
      numbered) numbered=$((numbered + 1)); settled_count=$((settled_count + 1)) ;;
      ended) settled_count=$((settled_count + 1)) ;;
    esac
  done
}

# field_step KEY MAY_LAUNCH MAY_COACH: one step of a team's start-up, at the
# clock reading `now`: the goalkeeper (once MAY_LAUNCH is 1); the field
# players once it has its number or has ended (or 20 s after its start: one
# of them may then take number 1); one line once every player has its
# number or has ended (or 20 s after their start, with a warning for each
# one still without a number); then the coach, once MAY_COACH is 1 and at
# least one player has its number (a server may refuse an online coach whose
# team has no player), unless there is no coach program. Sets
# `field_coached[KEY]` once the coach is started (or would have been).
field_step() {
  local key=$1 may_launch=$2 may_coach=$3 num
  (( ! field_coached[$key] )) || return 0
  if (( ! field_launched[$key] )); then
    (( may_launch )) || return 0
    launch_players "$key" 1 1
    field_launched[$key]=1
    field_launch_time[$key]=$now
    return 0
  fi
  if (( ! field_done[$key] )); then
    poll_team "$key"
    field_have[$key]=$numbered
    # a player that ended, for a caller that then stops everything
    (( ! field_end_stops || settled_count == numbered )) || return 0
    if (( field_launched[$key] < field_count[$key] )); then
      (( settled_count > 0 || now - field_launch_time[$key] > 20000 )) || return 0
      launch_players "$key" 2 "${field_count[$key]}"
      field_launched[$key]=${field_count[$key]}
      field_launch_time[$key]=$now
      return 0
    fi
    (( settled_count == field_count[$key] || now - field_launch_time[$key] > 20000 )) || return 0
    field_done[$key]=1
    for (( num = 1; num <= field_count[$key]; num++ )); do
      field_player_base "$key" "$num"
      [[ -n ${settled[$player_base]:-} ]] ||
        echo "$field_prog: warning: $player_base has no shirt number after 20 s" >&2
    done
    since "$field_t0"
    echo "$field_prog: ${field_label[$key]}: $numbered/${field_count[$key]} players with their numbers after $elapsed s"
  fi
  (( may_coach && field_have[$key] > 0 )) || return 0
  field_coached[$key]=1
  [[ -n $coach ]] || return 0
  local tag=${field_tag[$key]}
  build_coach_args "${field_team[$key]}"
  field_coach_base "$key"
  start "coach${tag:+ $tag} (${field_team[$key]})" "$coach_base" "$coach" "${coach_args[@]}"
}

# The wall clock at the start of the fielding, for the lines above.
field_begin() {
  clock_ms
  field_t0=$now
}
