// A slow network file system for the tests and benches, as NFS, sshfs or a parallel file
// system's metadata server answer: a read-only mirror of SOURCE at MOUNTPOINT that waits MS
// milliseconds before answering each question about the tree, with up to 256 questions
// waiting at once. Nothing is cached by the kernel, so every question reaches the server.
//   delay_fs MOUNTPOINT MS SOURCE
// Runs until unmounted (or ended by a signal: it unmounts then) and prints how many
// questions it answered and the processor time it spent on each, which must stay small
// beside the wait for the wait to be what is measured.
#define FUSE_USE_VERSION FUSE_MAKE_VERSION(3, 12)
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fuse.h>
#include <limits.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

enum { kServerThreads = 256 };

static struct timespec wait_for;
static int source_fd = -1;  // the mirrored folder; paths are looked up below it
static atomic_long questions;

// Waits the set time, then gives the path below the source ("." for the root).
static const char* Asked(const char* path) {
    atomic_fetch_add_explicit(&questions, 1, memory_order_relaxed);
    while (clock_nanosleep(CLOCK_MONOTONIC, 0, &wait_for, NULL) == EINTR) {
    }
    return path[1] ? path + 1 : ".";
}

static void* Init(struct fuse_conn_info* conn, struct fuse_config* cfg) {
    cfg->use_ino = 1;  // the source's inode numbers: hard links stay recognisable
    cfg->attr_timeout = 0;
    cfg->entry_timeout = 0;
    cfg->negative_timeout = 0;
    conn->want &= ~FUSE_CAP_READDIRPLUS;  // names alone, each entry asked about apart
    return NULL;
}

static int GetAttr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    (void)fi;
    return fstatat(source_fd, Asked(path), st, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : -errno;
}

static int ReadLink(const char* path, char* buf, size_t size) {
    const ssize_t n = readlinkat(source_fd, Asked(path), buf, size - 1);
    if (n < 0) return -errno;
    buf[n] = '\0';
    return 0;
}

static int OpenDir(const char* path, struct fuse_file_info* fi) {
    const int fd = openat(source_fd, Asked(path), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        close(fd);
        return -ENOMEM;
    }
    fi->fh = (uint64_t)(uintptr_t)dir;
    return 0;
}

// The whole listing at once (no offsets): the library keeps it for the parts that follow.
// Each name comes with its type, as NFS, sshfs and most file systems give it.
static int ReadDir(const char* path, void* buf, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)offset;
    (void)flags;
    Asked(path);
    DIR* dir = (DIR*)(uintptr_t)fi->fh;
    rewinddir(dir);
    errno = 0;
    for (struct dirent* e; (e = readdir(dir)) != NULL; errno = 0) {
        const struct stat typed = {.st_ino = e->d_ino, .st_mode = DTTOIF(e->d_type)};
        if (fill(buf, e->d_name, &typed, 0, 0)) return 0;
    }
    return -errno;
}

static int ReleaseDir(const char* path, struct fuse_file_info* fi) {
    (void)path;
    closedir((DIR*)(uintptr_t)fi->fh);
    return 0;
}

static int Open(const char* path, struct fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    const int fd = openat(source_fd, Asked(path), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -errno;
    fi->fh = (uint64_t)fd;
    return 0;
}

static int Read(const char* path, char* buf, size_t size, off_t offset, struct fuse_file_info* fi) {
    Asked(path);
    const ssize_t n = pread((int)fi->fh, buf, size, offset);
    return n < 0 ? -errno : (int)n;
}

static int Release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int StatFs(const char* path, struct statvfs* st) {
    Asked(path);
    return fstatvfs(source_fd, st) == 0 ? 0 : -errno;
}

static const struct fuse_operations kOperations = {
    .getattr = GetAttr,
    .readlink = ReadLink,
    .open = Open,
    .read = Read,
    .statfs = StatFs,
    .release = Release,
    .opendir = OpenDir,
    .readdir = ReadDir,
    .releasedir = ReleaseDir,
    .init = Init,
};

static double ProcessorSeconds(void) {
    struct rusage used;
    getrusage(RUSAGE_SELF, &used);
    return (double)(used.ru_utime.tv_sec + used.ru_stime.tv_sec) +
           (double)(used.ru_utime.tv_usec + used.ru_stime.tv_usec) / 1e6;
}

int main(int argc, char* argv[]) {
    if (argc != 4) {
        fprintf(stderr, "usage: %s MOUNTPOINT MS SOURCE\n", argv[0]);
        return 2;
    }
    const long ms = strtol(argv[2], NULL, 10);
    wait_for.tv_sec = ms / 1000;
    wait_for.tv_nsec = (ms % 1000) * 1000000L;
    source_fd = open(argv[3], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (source_fd < 0) {
        fprintf(stderr, "%s: %s: %s\n", argv[0], argv[3], strerror(errno));
        return 1;
    }
    // Waits end when asked, not up to 50 us later; the server's threads inherit it.
    prctl(PR_SET_TIMERSLACK, 1UL);

    char* options[] = {argv[0], "-o", "ro,fsname=delay_fs,subtype=delay_fs", NULL};
    struct fuse_args args = FUSE_ARGS_INIT(3, options);
    struct fuse* fs = fuse_new(&args, &kOperations, sizeof kOperations, NULL);
    if (!fs) return 1;
    int status = 1;
    if (fuse_mount(fs, argv[1]) == 0) {
        if (fuse_set_signal_handlers(fuse_get_session(fs)) == 0) {
            // Every thread stays: none is started or ended while the walk waits.
            struct fuse_loop_config* loop = fuse_loop_cfg_create();
            fuse_loop_cfg_set_max_threads(loop, kServerThreads);
            fuse_loop_cfg_set_idle_threads(loop, kServerThreads);
            fuse_loop_cfg_set_clone_fd(loop, 1);
            const double before = ProcessorSeconds();
            status = fuse_loop_mt(fs, loop) == 0 ? 0 : 1;
            const long asked = atomic_load(&questions);
            fprintf(stderr, "delay_fs: %ld questions answered, %.1f us of processor each\n", asked,
                    asked ? (ProcessorSeconds() - before) * 1e6 / (double)asked : 0.0);
            fuse_loop_cfg_destroy(loop);
            fuse_remove_signal_handlers(fuse_get_session(fs));
        }
        fuse_unmount(fs);
    }
    fuse_destroy(fs);
    close(source_fd);
    return status;
}
