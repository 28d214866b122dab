# A FUSE file system whose statfs never answers, as a network mount whose server has gone
# away: python3 hung_fs.py MOUNTPOINT (runs until unmounted). Every directory is empty.
import errno, stat, sys, threading
try:
    from fuse import FUSE, FuseOSError, Operations
except ImportError:
    from fusepy import FUSE, FuseOSError, Operations
class Hung(Operations):
    def getattr(self, path, fh=None):
        if path == '/':
            return dict(st_mode=stat.S_IFDIR | 0o755, st_nlink=2)
        raise FuseOSError(errno.ENOENT)
    def readdir(self, path, fh):
        return ['.', '..']
    def statfs(self, path):
        threading.Event().wait()  # never
if __name__ == '__main__':
    FUSE(Hung(), sys.argv[1], foreground=True, nothreads=False)
