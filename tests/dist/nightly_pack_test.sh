#!/usr/bin/env bash
# The nightly units as systemd runs them, from an installed prefix (see
# install_test.sh): systemd-analyze verifies them where it exists, and the
# service's commands run in systemd's order, with a board's environment file
# and little else, on sample boards: a healthy board is packed and checked, a
# damaged one is left alone, and each failure ends the run with its status.
# The README's crontab line is run the same way.
#
#   nightly_pack_test.sh PREFIX README
set -euo pipefail
prefix="$(cd "$1" && pwd)"
readme="$2"
units="$prefix/lib/systemd/system"
service="$units/voziza-pack@.service"
example="$prefix/share/doc/voziza/examples/board.env"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# systemd and a shell must read the environment file alike: comments, blank
# lines and NAME='value' without quotes or expansions inside.
if grep -Ev "^(#.*|[A-Z_][A-Z0-9_]*='[^'\$\`]*')?$" "$example"; then
  fail "board.env has lines that systemd and sh read differently"
fi
grep -q '^EnvironmentFile=/etc/voziza/%i.env$' "$service" || fail "the service reads no /etc/voziza/%i.env"

if command -v systemd-analyze > /dev/null; then
  mkdir "$work/units"
  cp "$service" "$work/units/voziza-pack@test.service"
  cp "$units/voziza-pack@.timer" "$work/units/voziza-pack@test.timer"
  # It also asks man for every page that Documentation= names.
  if ! report="$(MANPATH="$prefix/share/man" systemd-analyze verify \
                 "$work/units/voziza-pack@test.timer" "$work/units/voziza-pack@test.service" 2>&1)" ||
     grep -q "voziza-pack@" <<< "$report"; then
    fail "systemd-analyze verify: $report"
  fi
else
  echo "systemd-analyze is not installed: the units are not verified"
fi

# The service's commands in the order systemd runs them, one a line, with its
# continuation lines joined and $$ made $ as systemd does. They must hold no
# other $ and no specifier, which systemd would expand first.
sed -e ':more' -e '/\\$/{N; s/\\\n/ /; b more' -e '}' "$service" > "$work/joined"
for key in ExecStartPre ExecStart ExecStartPost; do
  sed -n "s/^$key=//p" "$work/joined"
done > "$work/commands"
if grep '%' "$work/commands" || sed 's/\$\$//g' "$work/commands" | grep '\$'; then
  fail "the service's commands hold what systemd expands"
fi
sed -i 's/\$\$/$/g' "$work/commands"
[ "$(wc -l < "$work/commands")" -ge 3 ] || fail "the service has no check, packs and check"

# Runs the service with an environment file, as systemd does: in /, with
# systemd's PATH and the file's variables only; the first command that fails
# ends the run with its status. Its output goes to $work/log.
run_service() {
  local environment="$1"
  : > "$work/log"
  while IFS= read -r command; do
    env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
      bash -c 'set -a; . "$1"; set +a; cd /; eval "exec $2"' service "$environment" "$command" \
      >> "$work/log" 2>&1 < /dev/null || return $?
  done < "$work/commands"
}

# A sample board below $1, and its environment file with the packs $2.
sample_board() {
  "$prefix/bin/voziza-sample" "$1" --users 80 --messages 120 --entries 60 > /dev/null
  sed -e "s|^VOZIZA_DRIVE_C=.*|VOZIZA_DRIVE_C='$1'|" -e "s|^VOZIZA_PACKS=.*|VOZIZA_PACKS='$2'|" \
    "$example" > "$1.env"
}

data_sums() { (cd "$1/ZEPH/DATA" && find . -type f -print0 | sort -z | xargs -0 sha256sum); }

status_of() {
  local status=0
  run_service "$1" || status=$?
  echo "$status"
}

# A healthy board: checked, packed with the example's packs, checked again.
sample_board "$work/healthy" "$(sed -n "s/^VOZIZA_PACKS='\(.*\)'$/\1/p" "$example")"
before="$(data_sums "$work/healthy")"
status="$(status_of "$work/healthy.env")"
[ "$status" = 0 ] || fail "the healthy board's run ended with $status: $(cat "$work/log")"
after="$(data_sums "$work/healthy")"
for file in ZPUSER.DAT ZPHEADER.1 ZPMSG.1 ZPFILES.1; do
  [ "$(grep " ./$file\$" <<< "$before")" != "$(grep " ./$file\$" <<< "$after")" ] ||
    fail "$file was not packed"
done
[ ! -e "$work/healthy/ZEPH/DATA/VUROZURI.DAT" ] || fail "the healthy board's run left VUROZURI.DAT"
[ "$(grep -c 'exit code 0$' "$work/log")" = 2 ] || fail "voziza-check did not pass before and after"

# A damaged file base: voziza-check's status 2, and nothing packed.
sample_board "$work/damaged" "U D:365; M K D:90; F"
truncate -s 1050 "$work/damaged/ZEPH/DATA/ZPFILES.3"
before="$(data_sums "$work/damaged")"
status="$(status_of "$work/damaged.env")"
[ "$status" = 2 ] || fail "the damaged board's run ended with $status, not 2"
[ "$before" = "$(data_sums "$work/damaged")" ] || fail "the damaged board was changed"

# Inconsistent files are what the packs repair: users out of name order.
sample_board "$work/unsorted" "U D:365"
users="$work/unsorted/ZEPH/DATA/ZPUSER.DAT"
record=$(( $(stat -c %s "$users") / ($(od -An -tu2 -N2 "$users") + 1) ))
{ head -c "$record" "$users"; tail -c "$record" "$users"
  tail -c +$((record + 1)) "$users" | head -c -"$record"; } > "$work/reordered"
cp "$work/reordered" "$users"
status="$(status_of "$work/unsorted.env")"
[ "$status" = 0 ] || fail "the unsorted board's run ended with $status: $(cat "$work/log")"
grep -q "inconsistent" "$work/log" || fail "the unsorted board was not found inconsistent first"

# No pack named, and a pack that fails: that status, and no pack after it.
sample_board "$work/nopacks" ""
before="$(data_sums "$work/nopacks")"
status="$(status_of "$work/nopacks.env")"
[ "$status" = 64 ] || fail "an empty VOZIZA_PACKS ended with $status, not 64"
[ "$before" = "$(data_sums "$work/nopacks")" ] || fail "an empty VOZIZA_PACKS changed the board"

sample_board "$work/failing" "M B:99; F"
files_before="$(data_sums "$work/failing" | grep ' ./ZPFILES\.')"
status="$(status_of "$work/failing.env")"
[ "$status" = 1 ] || fail "M B:99 on a board of 3 message bases ended with $status, not 1"
[ "$files_before" = "$(data_sums "$work/failing" | grep ' ./ZPFILES\.')" ] ||
  fail "F ran after the failed M"

# The README's crontab line, as cron runs it: with sh, in the home
# directory, with cron's PATH (here the prefix's programs before it). It
# writes nothing when all went well, since cron mails what a job writes.
line="$(sed -n '/^```crontab$/,/^```$/{/^[0-9]/p}' "$readme")"
[ -n "$line" ] || fail "the README has no crontab line"
job="$(awk '{ $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print }' <<< "$line")"
run_cron() {
  local environment="$1"
  (cd "$work" && env -i PATH="$prefix/bin:/usr/bin:/bin" HOME="$work" \
     sh -c "${job//\/etc\/voziza\/board.env/$environment}" > "$work/log" 2>&1 < /dev/null) || true
}
sample_board "$work/cron" ""
before="$(data_sums "$work/cron")"
run_cron "$work/cron.env"
[ ! -s "$work/log" ] || fail "the crontab line wrote on a healthy board: $(cat "$work/log")"
[ "$before" != "$(data_sums "$work/cron")" ] || fail "the crontab line packed nothing"
sample_board "$work/cron-damaged" ""
truncate -s 1050 "$work/cron-damaged/ZEPH/DATA/ZPFILES.3"
before="$(data_sums "$work/cron-damaged")"
run_cron "$work/cron-damaged.env"
grep -q "exit code 2$" "$work/log" || fail "the crontab line did not report the damaged board"
[ "$before" = "$(data_sums "$work/cron-damaged")" ] || fail "the crontab line changed a damaged board"

if [ "$failures" -gt 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "the nightly service packed a healthy board and stopped on each failure"
