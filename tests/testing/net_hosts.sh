# Hosts on one machine for running MPI across them, and a slow network file system that
# every host sees; sourced by the tests and benches that walk across hosts (bash, as root).
#
#   net_hosts_up N           N hosts h0..h(N-1): network namespaces joined by a bridge (in a
#                            namespace of its own), 10.43.0.1.. on eth0; each process started
#                            on a host has that host's name. False, saying why, when the
#                            namespaces cannot be made here. Not in a subshell: the names
#                            are this shell's.
#   net_mpirun ARGS...       mpirun on h0 over every host (Open MPI's TCP transport alone,
#                            ranks placed host by host in turn), with ARGS after its own
#   net_hosts_down           the hosts and bridge gone
#   delay_mount SERVER POINT MS SRC
#                            a read-only mirror of SRC at POINT that waits MS ms before each
#                            answer (SERVER: the build's delay_fs, from tests/testing/delay_fs.c);
#                            false when it cannot be mounted
#   delay_unmount POINT      the mount gone; the server then writes to POINT.log how many
#                            questions it answered and its processor time for each
# NET_HOSTS_DIR (a temporary folder of the caller's) holds the host file and remote shell.

net_hosts_prefix="qm$$"
net_hosts_up() {
    local n=$1 i
    if [ "$(id -u)" -ne 0 ]; then echo "making network namespaces needs root"; return 1; fi
    if ! ip netns add "$net_hosts_prefix-sw" 2>/dev/null; then
        echo "network namespaces cannot be made here"
        return 1
    fi
    ip -n "$net_hosts_prefix-sw" link add br0 type bridge
    ip -n "$net_hosts_prefix-sw" link set br0 up
    : >"$NET_HOSTS_DIR/hostfile"
    for ((i = 0; i < n; i++)); do
        ip netns add "$net_hosts_prefix-h$i"
        ip -n "$net_hosts_prefix-sw" link add "p$i" type veth peer name eth0 \
            netns "$net_hosts_prefix-h$i"
        ip -n "$net_hosts_prefix-sw" link set "p$i" master br0 up
        ip -n "$net_hosts_prefix-h$i" addr add "10.43.0.$((i + 1))/24" dev eth0
        ip -n "$net_hosts_prefix-h$i" link set eth0 up
        ip -n "$net_hosts_prefix-h$i" link set lo up
        echo "h$i slots=64" >>"$NET_HOSTS_DIR/hostfile"
    done
    # mpirun's remote shell: the command runs in the host's namespace under its name.
    cat >"$NET_HOSTS_DIR/remote-shell" <<SHELL
#!/bin/sh
host=\$1
shift
exec ip netns exec "$net_hosts_prefix-\$host" unshare --uts /bin/sh -c 'hostname "\$0"; eval "\$1"' "\$host" "\$*"
SHELL
    chmod +x "$NET_HOSTS_DIR/remote-shell"
}

net_mpirun() {
    OMPI_ALLOW_RUN_AS_ROOT=1 OMPI_ALLOW_RUN_AS_ROOT_CONFIRM=1 \
        ip netns exec "$net_hosts_prefix-h0" unshare --uts /bin/sh -c 'hostname h0; exec "$@"' \
        sh mpirun --hostfile "$NET_HOSTS_DIR/hostfile" \
        --map-by node --mca plm_rsh_agent "$NET_HOSTS_DIR/remote-shell" --mca btl tcp,self \
        --mca oob_tcp_if_include eth0 --mca btl_tcp_if_include eth0 "$@"
}

net_hosts_down() {
    local name
    for name in $(ip netns list 2>/dev/null | awk '{print $1}'); do
        case $name in "$net_hosts_prefix"-*) ip netns del "$name" ;; esac
    done
    return 0
}

delay_mount() {
    local server=$1 point=$2 ms=$3 source=$4 tries
    [ -e /dev/fuse ] || { echo "no /dev/fuse"; return 1; }
    [ -x "$server" ] || { echo "the delaying file system's server is not built (libfuse3-dev)"; return 1; }
    mkdir -p "$point"
    "$server" "$point" "$ms" "$source" </dev/null >"$point.log" 2>&1 &
    delay_server=$!
    for ((tries = 0; tries < 100; tries++)); do
        grep -q " $point " /proc/self/mountinfo && return 0
        sleep 0.05
    done
    echo "the delaying file system could not be mounted at $point: $(cat "$point.log")"
    return 1
}

delay_unmount() {
    fusermount3 -u -z "$1" 2>/dev/null || fusermount -u -z "$1" 2>/dev/null
    [ -n "${delay_server:-}" ] && wait "$delay_server" 2>/dev/null
    delay_server=
    return 0
}
