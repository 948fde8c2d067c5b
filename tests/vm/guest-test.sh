#!/bin/sh
# Runs inside the test VM: builds the emulated USB MIDI keyboard, then drives vaultkeeper-cli
# through the ALSA sequencer against it.
fail() { echo "VMTEST: FAIL: $*"; exit 1; }
step() { echo "VMTEST: $*"; }

VID=0x1209
PID=0x7D07
PRODUCT=Ferro-B1
CLI=vaultkeeper-cli
g=/sys/kernel/config/usb_gadget/ferro

mount -t configfs none /sys/kernel/config 2>/dev/null

gadget_make() {
  mkdir -p $g/strings/0x409 $g/configs/c.1/strings/0x409 $g/functions/midi.usb0 || return 1
  echo $VID > $g/idVendor; echo $PID > $g/idProduct
  echo "ORVEN" > $g/strings/0x409/manufacturer
  echo "$PRODUCT" > $g/strings/0x409/product
  echo "0001" > $g/strings/0x409/serialnumber
  echo "MIDI" > $g/configs/c.1/strings/0x409/configuration
  ln -s $g/functions/midi.usb0 $g/configs/c.1/
}
gadget_bind() { ls /sys/class/udc > $g/UDC; }
gadget_unbind() { echo "" > $g/UDC; }

# The host side's client is named after the product string; wait until the sequencer lists it.
wait_for_client() {
  i=0
  while ! grep -q "$PRODUCT" /proc/asound/seq/clients 2>/dev/null; do
    i=$((i+1)); [ $i -gt 100 ] && return 1; sleep 0.1
  done
}

# The keyboard's end of the cable: the gadget card's raw MIDI device, played by the simulator.
sim_pid=""
start_keyboard() {
  card=$(awk '/f_midi/{print $1; exit}' /proc/asound/cards)
  [ -n "$card" ] || return 1
  ferro-sim --model $PRODUCT --dir "${1:-/tmp/keyboard}" --rawmidi /dev/snd/midiC${card}D0 2>/tmp/sim.log &
  sim_pid=$!
  # Wait until the simulator holds the device: until then discovery could open the gadget's own
  # sequencer port on the same device first and keep the simulator out.
  i=0
  while ! ls -l /proc/$sim_pid/fd 2>/dev/null | grep -q "midiC${card}D0"; do
    kill -0 $sim_pid 2>/dev/null || return 1
    i=$((i+1)); [ $i -gt 300 ] && return 1; sleep 0.05
  done
}

# A keyboard just plugged in may miss the first question while the USB stack settles (the guest
# is emulated, so it can be slow): ask up to three times.
identify() {
  for attempt in 1 2 3; do
    $CLI --json identify > /tmp/identify.json 2>/tmp/identify.err && return 0
    step "identify attempt $attempt: $(cat /tmp/identify.err)"
    sleep 1
  done
  return 1
}

now_ms() { read up _ < /proc/uptime; echo "${up%.*}${up#*.}0"; }

gadget_make || fail "cannot create the USB gadget"
gadget_bind || fail "cannot bind the USB gadget"
wait_for_client || fail "the keyboard's USB MIDI port never appeared"
start_keyboard || fail "ferro-sim did not start on the gadget's raw MIDI device: $(cat /tmp/sim.log)"
step "sequencer clients:"; aconnect -l 2>&1 | sed 's/^/  /'

# Listen on the software ports: discovery must not send them a single byte.
through=$(aconnect -o 2>/dev/null | awk -F"'" '/Midi Through/{print $0; exit}' | sed 's/client \([0-9]*\):.*/\1/')
aseqdump -p "${through:-14}:0" > /tmp/through.log 2>&1 &
for dev in /dev/snd/midiC0D*; do cat "$dev" > /tmp/virmidi-$(basename $dev).bin 2>/dev/null & done
sleep 0.2

# 1. Discovery and identification.
identify || { $CLI --trace identify; cat /tmp/sim.log; fail "identify: $(cat /tmp/identify.err)"; }
step "identify: $(cat /tmp/identify.json)"
grep -q '"model":"Ferro-B1"' /tmp/identify.json || fail "identify did not answer Ferro-B1"
grep -q '"identifier":"VK7-2-1"' /tmp/identify.json || fail "identify did not answer VK7-2-1"

# 2. A rhythm there and back; the send to the empty area, a second one that replaces it (its data
# kept first) and a listing of the 50 areas are timed, each a whole run of the tool.
t0=$(now_ms)
$CLI send RHYTHM 3 /test/rhythm.dat 2>/tmp/e || fail "send rhythm: $(cat /tmp/e)"
t1=$(now_ms)
$CLI receive RHYTHM 3 /tmp/rhythm-back.dat 2>/tmp/e || fail "receive rhythm: $(cat /tmp/e)"
cmp /test/rhythm.dat /tmp/rhythm-back.dat || fail "the received rhythm differs from the one sent"
step "rhythm sent and received back identical"
t2=$(now_ms)
$CLI --yes send RHYTHM 3 /test/rhythm.dat 2>/tmp/e || fail "send rhythm again: $(cat /tmp/e)"
t3=$(now_ms)
$CLI list RHYTHM > /tmp/rhythm-list.txt 2>/tmp/e || fail "list rhythms: $(cat /tmp/e)"
t4=$(now_ms)
step "TIMING rhythm: send to an empty area $((t1 - t0)) ms, to an occupied one with keeping $((t3 - t2)) ms; list of $(grep -c . /tmp/rhythm-list.txt) lines $((t4 - t3)) ms"

# 3. A 300 KB multi-track recording there and back, three times, timed.
for run in $(seq 1 ${TIMING_RUNS:-1}); do
  rm -f /tmp/mtr-back.dat
  t0=$(now_ms)
  # The transfer alone: keeping the song it replaces would add a receive of the same size.
  $CLI --yes --no-keep send MULTITRACKRECSONG 1 /test/mtr.dat 2>/tmp/e || fail "send song: $(cat /tmp/e)"
  t1=$(now_ms)
  $CLI receive MULTITRACKRECSONG 1 /tmp/mtr-back.dat 2>/tmp/e || fail "receive song: $(cat /tmp/e)"
  t2=$(now_ms)
  cmp /test/mtr.dat /tmp/mtr-back.dat || fail "the received song differs from the one sent"
  step "TIMING run $run: send $((t1 - t0)) ms, receive $((t2 - t1)) ms ($(wc -c < /test/mtr.dat) bytes)"
done
step "300 KB song sent and received back identical"

# 3b. The whole memory backed up and restored, timed: once without the read-back, then with it
# (the default), which receives the memory again and compares it area by area with the file.
rm -f /tmp/all-1.AL7 /tmp/all-1.AL7.sha256 /tmp/all-2.AL7 /tmp/all-2.AL7.sha256
t0=$(now_ms)
$CLI backup /tmp/all-1.AL7 2>/tmp/e || fail "backup: $(cat /tmp/e)"
t1=$(now_ms)
(cd /tmp && sha256sum -c all-1.AL7.sha256 >/dev/null 2>&1) || fail "the backup's checksum file does not check with sha256sum"
$CLI --yes --no-verify restore /tmp/all-1.AL7 2>/tmp/e || fail "restore without read-back: $(cat /tmp/e)"
t2=$(now_ms)
$CLI --yes restore /tmp/all-1.AL7 2>/tmp/e || fail "restore, read back and compared: $(cat /tmp/e)"
t3=$(now_ms)
$CLI backup /tmp/all-2.AL7 2>/tmp/e || fail "backup after the restore: $(cat /tmp/e)"
cmp /tmp/all-1.AL7 /tmp/all-2.AL7 || fail "the backup taken after the restore differs from the one restored"
step "TIMING whole memory: backup $((t1 - t0)) ms, restore $((t2 - t1)) ms, restore with read-back $((t3 - t2)) ms: the check adds $((t3 - t2 - (t2 - t1))) ms ($(wc -c < /tmp/all-1.AL7) bytes)"

# 3c. A full keyboard (every area of every category occupied): the whole memory backed up, then
# kept area by area in the Vault as a snapshot, both timed. The keyboard then goes back to its own memory.
kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null
cp -r /test/full-keyboard /tmp/full-keyboard
start_keyboard /tmp/full-keyboard || fail "ferro-sim did not start on the full memory: $(cat /tmp/sim.log)"
mkdir -p /tmp/snaphome
rm -f /tmp/full.AL7 /tmp/full.AL7.sha256
t0=$(now_ms)
$CLI backup /tmp/full.AL7 2>/tmp/e || fail "backup of the full keyboard: $(cat /tmp/e)"
t1=$(now_ms)
HOME=/tmp/snaphome $CLI --json snapshot > /tmp/snap.json 2>/tmp/e || fail "snapshot: $(cat /tmp/e)"
t2=$(now_ms)
HOME=/tmp/snaphome $CLI --json snapshots > /tmp/snaps.json 2>/tmp/e || fail "list of snapshots: $(cat /tmp/e)"
id=$(sed -n 's/.*"id":"\([0-9a-z-]*\)".*/\1/p' /tmp/snap.json)
[ -n "$id" ] && grep -q "\"$id\"" /tmp/snaps.json || fail "the snapshot taken is not listed: $(cat /tmp/snap.json) / $(cat /tmp/snaps.json)"
step "TIMING full keyboard: backup $((t1 - t0)) ms ($(wc -c < /tmp/full.AL7) bytes), snapshot $((t2 - t1)) ms: $(cat /tmp/snap.json)"
kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null
start_keyboard || fail "ferro-sim did not start again on its own memory: $(cat /tmp/sim.log)"

# 4. The keyboard unplugged in the middle of a receive: an error, and no file.
rm -f /tmp/cut.dat
$CLI --trace receive MULTITRACKRECSONG 1 /tmp/cut.dat 2>/tmp/cut.err &
cli=$!
i=0
# Unplug once the keyboard has sent a few pieces of the song.
while :; do
  n=$(grep -c '^<' /tmp/cut.err 2>/dev/null); n=${n:-0}
  [ "$n" -ge 20 ] || [ $i -ge 500 ] && break
  i=$((i+1)); sleep 0.02
done
[ "$n" -ge 20 ] || fail "the receive to be cut never got going: $(tail -n 3 /tmp/cut.err)"
gadget_unbind
wait $cli
rc=$?
[ $rc -ne 0 ] || fail "a receive cut by unplugging reported success"
[ ! -e /tmp/cut.dat ] || fail "a receive cut by unplugging left a file"
step "unplugged mid-receive: exit $rc, $(grep -v '^[<>]' /tmp/cut.err | tail -n 1)"
kill $sim_pid 2>/dev/null; wait $sim_pid 2>/dev/null

# 5. Plugged in again: the keyboard is found again.
gadget_bind || fail "cannot bind the USB gadget again"
wait_for_client || fail "the keyboard did not come back"
start_keyboard || fail "ferro-sim did not start again: $(cat /tmp/sim.log)"
identify || fail "identify after replugging: $(cat /tmp/identify.err)"
grep -q '"model":"Ferro-B1"' /tmp/identify.json || fail "identify after replugging: $(cat /tmp/identify.json)"
step "identify after replugging: $(cat /tmp/identify.json)"

# 6. The software ports heard nothing.
sleep 0.2
if grep -qi 'system exclusive\|sysex' /tmp/through.log; then fail "a message went to Midi Through: $(cat /tmp/through.log)"; fi
for f in /tmp/virmidi-*.bin; do
  [ -s "$f" ] && fail "a message went to a virtual raw MIDI port ($f: $(wc -c < $f) bytes)"
done
step "no message went to Midi Through or the virmidi ports"

# 7. The SD card: a real vfat file system.
sh /test/guest-card.sh || exit 1
exit 0
