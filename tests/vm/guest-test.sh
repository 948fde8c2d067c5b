#!/bin/sh
# Runs inside the test VM: builds the emulated USB MIDI keyboard, then drives the program against it.
fail() { echo "VMTEST: FAIL: $*"; exit 1; }
step() { echo "VMTEST: $*"; }

VID=0x1209
PID=0x7D07
PRODUCT=Ferro-B1

mount -t configfs none /sys/kernel/config 2>/dev/null
g=/sys/kernel/config/usb_gadget/ferro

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

gadget_make || fail "cannot create the USB gadget"
gadget_bind || fail "cannot bind the USB gadget"
wait_for_client || fail "the keyboard's USB MIDI port never appeared"

# The gadget's own raw MIDI device (the keyboard's end of the cable).
card=$(grep -l 'f_midi' /proc/asound/card*/id 2>/dev/null | head -n 1)
[ -n "$card" ] || card=$(awk '/f_midi/{print $1; exit}' /proc/asound/cards)
step "cards:"; cat /proc/asound/cards | sed 's/^/  /'
step "sequencer clients:"; aconnect -l 2>&1 | sed 's/^/  /'
ls -la /dev/snd | sed 's/^/  /'
[ -f /test/phase2.sh ] && . /test/phase2.sh
exit 0
