#!/usr/bin/env bash
# Boots Debian 12's own kernel in qemu (software emulation where there is no
# KVM) with a small initramfs of busybox and the input modules, the machine's
# own root shared read-only over 9p and a tmpfs for what must be writable,
# and runs the pad tests there, whose output it prints. Skips (status 77),
# saying why in one line, without qemu, a static busybox or the kernel
# package (scripts/deps.sh fetches it into the cache).
#
#   vm_test.sh GUEST_TESTS WORK_FOLDER [FOLDER...]
# The FOLDERs (the sources and the build) are shared read-only over the
# guest's own /tmp where they lie under /tmp, as a fresh clone may.
set -euo pipefail
guest_tests="$(realpath "$1")" work="$(realpath -m "$2")"
shift 2
shared=()
for dir in $(for d in "$@"; do realpath -m "$d"; done | awk '{print length, $0}' | sort -n | cut -d' ' -f2-); do
  case "$dir" in /tmp/*) ;; *) continue ;; esac
  inside=
  for s in "${shared[@]}"; do case "$dir/" in "$s"/*) inside=1 ;; esac; done
  [ -n "$inside" ] || shared+=("$dir")
done
cache="${WURLO_KERNEL_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/wurlo/kernel}"

skip() { echo "skipped: the game played with pads in a virtual machine: $*"; exit 77; }
command -v qemu-system-x86_64 >/dev/null || skip "no qemu-system-x86_64 (package qemu-system-x86)"
busybox=/bin/busybox
[ -x "$busybox" ] && ! ldd "$busybox" >/dev/null 2>&1 || skip "no static busybox (package busybox-static)"
deb="$(ls "$cache"/linux-image-6.1.0-*-amd64_*.deb 2>/dev/null | sort -V | tail -n 1 || true)"
[ -n "$deb" ] || skip "no Debian kernel package in $cache (scripts/deps.sh fetches it)"

# The kernel and the modules the machine loads, kept beside the package
# (the whole package unpacks to some 400 MB).
kernel_dir="${deb%.deb}"
if [ ! -d "$kernel_dir" ]; then
  rm -rf "$kernel_dir.part" "$kernel_dir.all"
  dpkg -x "$deb" "$kernel_dir.all"
  mkdir -p "$kernel_dir.part/boot"
  mv "$kernel_dir.all"/boot/vmlinuz-* "$kernel_dir.part/boot/"
  for dir in drivers/input drivers/hid drivers/virtio fs/9p fs/netfs fs/fscache net/9p; do
    mkdir -p "$kernel_dir.part/modules/$dir"
    cp -r "$kernel_dir.all"/lib/modules/*/kernel/"$dir"/. "$kernel_dir.part/modules/$dir/"
  done
  rm -rf "$kernel_dir.all"
  mv "$kernel_dir.part" "$kernel_dir"
fi
vmlinuz="$(ls "$kernel_dir"/boot/vmlinuz-* | head -n 1)"
modules="$kernel_dir/modules"

rm -rf "$work"
mkdir -p "$work/initramfs/"{bin,modules,proc,sys,dev} "$work/share"
cp "$busybox" "$work/initramfs/bin/busybox"

# The modules and what they need, each after what it needs (the package has
# no modules.dep: the dependencies are read from each module's own notes).
declare -A loaded=()
order=()
need() {
  local name="$1" file dep
  [ -n "${loaded[$name]:-}" ] && return
  loaded[$name]=1
  file="$(find "$modules" -name "$name.ko" -o -name "${name//_/-}.ko" | head -n 1)"
  [ -n "$file" ] || { echo "no module $name in $modules" >&2; exit 1; }
  for dep in $(tr '\0' '\n' <"$file" | sed -n 's/^depends=//p' | tr ',' ' '); do
    need "$dep"
  done
  cp "$file" "$work/initramfs/modules/"
  order+=("$(basename "$file")")
}
for m in virtio_pci 9pnet_virtio 9p evdev uinput uhid hid hid-generic; do need "$m"; done
printf '%s\n' "${order[@]}" >"$work/initramfs/modules/order"

cat >"$work/initramfs/init" <<'INIT'
#!/bin/busybox sh
/bin/busybox --install -s /bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
for m in $(cat /modules/order); do insmod /modules/$m || echo "insmod $m failed"; done
work=$(sed -n 's/.*wurlo.work=\([^ ]*\).*/\1/p' /proc/cmdline)
r=/newroot
mkdir -p $r
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose,ro root $r
mount -t devtmpfs dev $r/dev
mount -t proc proc $r/proc
mount -t sysfs sys $r/sys
mount -t tmpfs tmp $r/tmp
mount -t tmpfs run $r/run
mkdir -p $r/dev/pts $r/dev/shm
mount -t devpts pts $r/dev/pts
mount -t tmpfs shm $r/dev/shm
for i in $(sed -n 's/.*wurlo.shared=\([^ ]*\).*/\1/p' /proc/cmdline | tr ',' ' '); do
  dir=$(sed -n "s/.*wurlo.dir$i=\([^ ]*\).*/\1/p" /proc/cmdline)
  mkdir -p $r$dir
  mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000,cache=loose,ro dir$i $r$dir
done
mkdir -p $r$work
mount -t 9p -o trans=virtio,version=9p2000.L,msize=512000 work $r$work
chroot $r /bin/sh $work/run.sh
poweroff -f
INIT
chmod +x "$work/initramfs/init"
(cd "$work/initramfs" && find . | "$busybox" cpio -o -H newc --quiet >"$work/initramfs.cpio")

# What runs in the machine, as root in the shared root with /tmp its own.
cat >"$work/share/run.sh" <<RUN
export WURLO_SHOTS="$work/share" HOME=/tmp TMPDIR=/tmp XDG_RUNTIME_DIR=/tmp PATH=/usr/local/bin:/usr/bin:/bin:/usr/sbin:/sbin LANG=C.UTF-8
cd /tmp
"$guest_tests" >"$work/share/guest.log" 2>&1
echo \$? >"$work/share/status"
RUN

accel=tcg,thread=multi
[ -w /dev/kvm ] && grep -qw -e vmx -e svm /proc/cpuinfo && accel=kvm
share_args=() share_append="" share_list=""
for i in "${!shared[@]}"; do
  case "${shared[$i]}" in *[[:space:],=]*) echo "cannot share ${shared[$i]}: spaces, commas and = are not passed to the machine"; exit 1 ;; esac
  share_args+=(-virtfs "local,path=${shared[$i]},mount_tag=dir$i,security_model=none,readonly=on,multidevs=remap")
  share_append+=" wurlo.dir$i=${shared[$i]}"
  share_list+="${share_list:+,}$i"
done
[ -n "$share_list" ] && share_append+=" wurlo.shared=$share_list"
start=$(date +%s)
timeout 600 qemu-system-x86_64 -machine q35 -accel "$accel" -smp 2 -m 1536 \
  -kernel "$vmlinuz" -initrd "$work/initramfs.cpio" \
  -append "console=ttyS0 quiet panic=-1 wurlo.work=$work/share$share_append" \
  -virtfs "local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap" \
  -virtfs "local,path=$work/share,mount_tag=work,security_model=none,multidevs=remap" "${share_args[@]}" \
  -nic none -display none -monitor none -serial "file:$work/console.log" -no-reboot \
  || { echo "qemu failed or timed out:"; tail -n 30 "$work/console.log"; exit 1; }
echo "the virtual machine ($accel) ran for $(( $(date +%s) - start )) s"
cat "$work/share/guest.log" 2>/dev/null || { echo "the tests never ran:"; tail -n 30 "$work/console.log"; exit 1; }
status="$(cat "$work/share/status" 2>/dev/null || echo none)"
[ "$status" = 0 ] || { echo "the tests in the virtual machine ended with status $status"; exit 1; }
