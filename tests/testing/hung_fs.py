# FUSE file systems that stop answering, as a network mount whose server has gone away:
#   python3 hung_fs.py MOUNTPOINT statfs   statfs never answers; every directory is empty
#   python3 hung_fs.py MOUNTPOINT dies     answers (a directory "sub" and a file "file")
#                                          until ".die" is looked up; from then on no
#                                          question is answered at all
#   python3 hung_fs.py MOUNTPOINT fails    answers, but the reading of its root ("sub" and
#                                          "file") fails with EIO after the first part
#   python3 hung_fs.py MOUNTPOINT delay MS SOURCE
#                                          answers, as a slow network file system does: a
#                                          read-only mirror of SOURCE that waits MS
#                                          milliseconds before each answer, with as many
#                                          requests waiting at once as the kernel sends
# Runs until unmounted or killed. Nothing is cached by the kernel, so every question after
# the death reaches the file system.
import errno, itertools, os, stat, sys, threading, time
try:
    from fuse import FUSE, FuseOSError, Operations
except ImportError:
    from fusepy import FUSE, FuseOSError, Operations

NEVER = threading.Event()
DEAD = threading.Event()

class Hung(Operations):
    def __init__(self, mode):
        self.mode = mode
        self.handles = itertools.count(1)
        self.read = set()  # the open directories whose first part has been read
    def _alive(self):
        if DEAD.is_set():
            NEVER.wait()
    def getattr(self, path, fh=None):
        if self.mode == 'fails' and path == '/sub':
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2)
        if self.mode == 'dies':
            if path == '/.die':
                DEAD.set()
                raise FuseOSError(errno.ENOENT)
            self._alive()
            if path == '/sub':
                return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2)
            if path == '/file':
                return dict(st_mode=stat.S_IFREG | 0o644, st_nlink=1, st_size=5)
        if path == '/':
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2)
        raise FuseOSError(errno.ENOENT)
    def opendir(self, path):
        self._alive()
        return next(self.handles)
    def readdir(self, path, fh):
        self._alive()
        if self.mode == 'fails' and path == '/':
            return self._first_part_only(fh)
        if self.mode == 'dies' and path == '/':
            return ['.', '..', 'sub', 'file']
        return ['.', '..']
    def _first_part_only(self, fh):
        # With offsets, every part of the reading is asked anew; the second fails.
        if fh in self.read:
            raise FuseOSError(errno.EIO)
        self.read.add(fh)
        directory = dict(st_mode=stat.S_IFDIR | 0o755)
        return [('.', directory, 1), ('..', directory, 2), ('sub', directory, 3)]
    def statfs(self, path):
        if self.mode == 'statfs':
            NEVER.wait()
        self._alive()
        return dict(f_bsize=4096, f_frsize=4096, f_blocks=1000, f_bfree=500, f_bavail=500)

class Delayed(Operations):
    def __init__(self, delay, source):
        self.delay = delay
        self.source = source
    def _at(self, path):
        time.sleep(self.delay)  # the GIL is free meanwhile: the waits overlap
        return self.source + path
    def getattr(self, path, fh=None):
        try:
            s = os.lstat(self._at(path))
        except OSError as e:
            raise FuseOSError(e.errno)
        return {k: getattr(s, k) for k in ('st_mode', 'st_nlink', 'st_size', 'st_uid', 'st_gid',
                                           'st_atime', 'st_mtime', 'st_ctime', 'st_blocks')}
    def opendir(self, path):
        if not os.path.isdir(self._at(path)):
            raise FuseOSError(errno.ENOTDIR)
        return 0
    def readdir(self, path, fh):
        try:
            return ['.', '..'] + os.listdir(self._at(path))
        except OSError as e:
            raise FuseOSError(e.errno)
    def readlink(self, path):
        return os.readlink(self._at(path))
    def statfs(self, path):
        s = os.statvfs(self._at(path))
        return {k: getattr(s, k) for k in ('f_bsize', 'f_frsize', 'f_blocks', 'f_bfree',
                                           'f_bavail', 'f_files', 'f_ffree', 'f_namemax')}

if __name__ == '__main__':
    mode = sys.argv[2] if len(sys.argv) > 2 else 'statfs'
    if mode == 'delay':
        FUSE(Delayed(float(sys.argv[3]) / 1000, os.path.abspath(sys.argv[4])), sys.argv[1],
             foreground=True, nothreads=False, ro=True, attr_timeout=0, entry_timeout=0,
             negative_timeout=0)
        sys.exit(0)
    FUSE(Hung(mode), sys.argv[1], foreground=True, nothreads=False, attr_timeout=0,
         entry_timeout=0, negative_timeout=0)
