#!/bin/sh
# Runs inside the test VM after the MIDI checks: the card image on /dev/vda as a vfat file system.
fail() { echo "VMTEST: FAIL: $*"; exit 1; }
step() { echo "VMTEST: $*"; }
CLI=vaultkeeper-cli

mkdir -p /mnt/card
mount -t vfat /dev/vda /mnt/card 2>/tmp/e || fail "cannot mount the card image: $(cat /tmp/e)"
$CLI card-import /mnt/card /test/voice.wav /test/bell.wav > /tmp/import.log 2>/tmp/e || fail "card-import: $(cat /tmp/e)"
step "card-import: $(tr '\n' ' ' < /tmp/import.log)"
$CLI --json card-list /mnt/card > /tmp/list.json 2>/tmp/e || fail "card-list: $(cat /tmp/e)"
step "card-list: $(cat /tmp/list.json)"
grep -q '"name":"voice"' /tmp/list.json || fail "voice.wav is not listed"
# Entry 1 is the recording, 2 the voice, 3 the bell: delete the voice.
$CLI card-delete /mnt/card 2 2>/tmp/e || fail "card-delete: $(cat /tmp/e)"
$CLI card-list /mnt/card 2>&1 | sed 's/^/  /'
umount /mnt/card || fail "cannot unmount the card image"
step "card image written and unmounted"
