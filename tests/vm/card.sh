# The SD card part of the VM test, sourced by tests/vm/run: a FAT32 image made with mkfs.vfat is the
# guest's second disk; the guest imports and deletes audio on it with vaultkeeper-cli
# (guest-card.sh); the host then checks the image with fsck.vfat and mtools.

# Kernel parts and modules the guest needs for a virtio disk with a vfat file system.
card_kernel_parts="./lib/modules/*/kernel/drivers/virtio ./lib/modules/*/kernel/drivers/block/virtio_blk.ko* ./lib/modules/*/kernel/fs/fat ./lib/modules/*/kernel/fs/nls"
card_modules="virtio virtio_ring virtio_pci virtio_blk fat vfat nls_cp437 nls_ascii nls_utf8"
card_qemu_args=""

card_ensure_tools() {
  local missing=()
  for p in dosfstools mtools sox; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null 2>&1
}

# card_prepare ROOT WORK BUILD: the image (with the keyboard's folder, one recording and its
# catalogue), the two WAV files for the guest, and the expected card file of the one that stays.
card_prepare() {
  local root=$1 work=$2 build=$3
  card_ensure_tools || { say "cannot install dosfstools/mtools/sox"; return 1; }
  local img=$work/card.img c=$work/card
  rm -rf "$c"; mkdir -p "$c"
  rm -f "$img"
  mkfs.vfat -C -F 32 -n FERROCARD "$img" 65536 >/dev/null || return 1
  # A card as the keyboard leaves it: a recording and a catalogue that lists it.
  sox -n -r 44100 -b 16 -c 2 "$c/REC00001.WAV" synth 1 sine 440 vol 0.3 || return 1
  python3 - "$c/ORVENWAV.DIR" <<'PY' || return 1
import struct, sys
data = 44100 * 4
rec = b"REC00001" + b"WAV" + bytes([0]) + struct.pack("<ii", data, 1) + b"Take 1".ljust(12)
open(sys.argv[1], "wb").write(rec + bytes(32))
PY
  export MTOOLS_SKIP_CHECK=1
  mmd -i "$img" ::MUSICDAT && mcopy -i "$img" "$c/REC00001.WAV" "$c/ORVENWAV.DIR" ::MUSICDAT/ || return 1
  # Two files of layouts the card does not play: 48 kHz mono and 16 kHz stereo, both 16-bit so that
  # the conversion is deterministic and the host can predict the card file.
  sox -n -r 48000 -b 16 -c 1 "$root/test/voice.wav" synth 2 sine 1000 vol 0.5 || return 1
  sox -n -r 16000 -b 16 -c 2 "$root/test/bell.wav" synth 1.5 pluck 220 || return 1
  "$build/bin/vaultkeeper-cli" wav-convert "$root/test/bell.wav" "$c/bell-expected.wav" >/dev/null || return 1
  cp "$here/guest-card.sh" "$root/test/"
  card_qemu_args="-drive file=$img,format=raw,if=virtio"
}

# card_check WORK: the image after the guest unmounted it.
card_check() {
  local work=$1 img=$1/card.img c=$1/card
  export MTOOLS_SKIP_CHECK=1
  fsck.vfat -n "$img" > "$c/fsck.log" 2>&1 || { say "FAIL: fsck.vfat -n finds the card image damaged:"; cat "$c/fsck.log"; return 1; }
  local files
  files=$(mdir -a -b -i "$img" ::MUSICDAT | sed 's#.*/##')
  local wv7
  wv7=$(printf '%s\n' "$files" | grep -E '^_[0-9A-F]{7}\.WV7$')
  [ "$(printf '%s\n' "$wv7" | grep -c .)" -eq 1 ] || { say "FAIL: expected one .WV7 file on the card, found: $files"; return 1; }
  for f in ORVENWAV.DIR "$wv7"; do
    mattrib -i "$img" "::MUSICDAT/$f" > "$c/attr" || return 1
    # mattrib prints the set attributes before the name: R read-only, H hidden, S system.
    for a in R H S; do
      sed 's/::.*//' "$c/attr" | grep -q "$a" || { say "FAIL: $f lacks attribute $a: $(cat "$c/attr")"; return 1; }
    done
  done
  mcopy -n -i "$img" "::MUSICDAT/ORVENWAV.DIR" "::MUSICDAT/$wv7" "$c/" || return 1
  cmp "$c/$wv7" "$c/bell-expected.wav" || { say "FAIL: the card file differs from the conversion of bell.wav"; return 1; }
  python3 - "$c/ORVENWAV.DIR" "$wv7" "$(stat -c %s "$c/$wv7")" <<'PY' || return 1
import struct, sys
raw = open(sys.argv[1], "rb").read()
name, size = sys.argv[2], int(sys.argv[3])
assert len(raw) % 32 == 0, "catalogue size %d" % len(raw)
recs = [raw[i:i + 32] for i in range(0, len(raw), 32)]
assert recs[-1] == bytes(32), "trailer %r" % recs[-1]
entries = recs[:-1]
assert len(entries) == 2, "%d entries" % len(entries)
assert entries[0][:11] == b"REC00001WAV" and entries[0][11] == 0, entries[0]
e = entries[1]
assert e[:11] == name.replace(".", "").encode(), e
assert e[11] == 2, "kind %d" % e[11]
data, seconds = struct.unpack("<ii", e[12:20])
assert data == size - 44, "data size %d for a file of %d" % (data, size)
assert seconds == 1, "seconds %d" % seconds
assert e[20:32] == b"bell        ", e[20:32]
PY
  say "card image: fsck clean, catalogue and $wv7 hidden, system, read-only, bytes as written"
}
