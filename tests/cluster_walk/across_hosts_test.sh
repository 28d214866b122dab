#!/usr/bin/env bash
# quillmere-mpi over three hosts (network namespaces joined by a bridge, Open MPI over TCP)
# walks a tree on a slow network file system that every host sees, and writes the results
# file one process writes of it, byte for byte after the header's time and free space, with
# 1, 3 and 6 ranks (whose shares, once the mount is found slow, are walked side by side).
# Skipped (77) where the hosts or the mount cannot be made.
#   across_hosts_test.sh QUILLMERE QUILLMERE-MPI DELAY-FS
set -uo pipefail
quillmere=$1
quillmere_mpi=$2
delay_fs=${3:-}
NET_HOSTS_DIR=$(mktemp -d)
source "$(dirname "$0")/../testing/net_hosts.sh"
mount_point=$NET_HOSTS_DIR/mount
finish() {
    delay_unmount "$mount_point"
    net_hosts_down
    rm -rf "$NET_HOSTS_DIR"
}
trap finish EXIT
trap 'exit 143' TERM INT
command -v mpirun >/dev/null || { echo "SKIP: no mpirun"; exit 77; }
net_hosts_up 3 >"$NET_HOSTS_DIR/why" || { echo "SKIP: $(cat "$NET_HOSTS_DIR/why")"; exit 77; }

# A tree with what the walk treats apart: nested and empty directories, files of several
# links, symbolic links (to a directory too), names with spaces.
tree=$NET_HOSTS_DIR/tree
for d in 1 2 3 4 5 6; do
    for e in 1 2 3 4; do
        mkdir -p "$tree/d$d/e $e/deep/er"
        for f in 1 2 3 4 5 6 7 8; do head -c $((d * e * f * 37)) /dev/zero >"$tree/d$d/e $e/f$f"; done
        head -c 5000 /dev/zero >"$tree/d$d/e $e/deep/er/last"
    done
done
mkdir "$tree/empty"
ln "$tree/d1/e 1/f8" "$tree/d2/linked"
ln -s ../d1 "$tree/d3/to-d1"
delay_mount "$delay_fs" "$mount_point" 1 "$tree" >"$NET_HOSTS_DIR/why" ||
    { echo "SKIP: $(cat "$NET_HOSTS_DIR/why")"; exit 77; }

export QT_QPA_PLATFORM=offscreen
records() { tail -c +23 "$1"; }
status=0
for switches in "-L4096" "--disk-usage -F"; do
    rm -f "$NET_HOSTS_DIR"/*.qmf
    # shellcheck disable=SC2086
    "$quillmere" $switches -V"$NET_HOSTS_DIR/one.qmf" -X "$mount_point" || { echo "FAIL: quillmere"; exit 1; }
    for ranks in 1 3 6; do
        out=$NET_HOSTS_DIR/spread$ranks.qmf
        # shellcheck disable=SC2086
        if ! net_mpirun -n "$ranks" "$quillmere_mpi" $switches -V"$out" -X "$mount_point"; then
            echo "FAIL: mpirun -n $ranks over 3 hosts ($switches) ended with an error"
            status=1
        elif ! cmp <(records "$NET_HOSTS_DIR/one.qmf") <(records "$out"); then
            echo "FAIL: mpirun -n $ranks over 3 hosts ($switches) wrote other records"
            status=1
        else
            echo "ok: mpirun -n $ranks over 3 hosts ($switches): $(stat -c %s "$out") bytes, the same records"
        fi
    done
done
exit $status
