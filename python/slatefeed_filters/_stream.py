"""One document through a plug-in: the stream record, the host callbacks over a Python file
object and the reading loop."""
import ctypes
import errno
import os

from ._plugins import READ_PROC, SEEK_PROC, FilteredStream

# Bytes asked of ReadFilteredStream per call, and the most a ReadProc call is asked for.
CHUNK_SIZE = 65536

# What the callbacks answer when the Python side raised; the exception itself reaches the caller.
CALLBACK_RAISED = errno.EIO

_RESULT_MESSAGES = {1: "internal error", 14: "out of memory", 87: "stream not open"}


def result_message(code):
    """The text for a filter's result code; a host code is the system's error text."""
    if code in _RESULT_MESSAGES:
        return _RESULT_MESSAGES[code]
    if os.name == "nt":
        return ctypes.FormatError(code).strip().rstrip(".")
    return os.strerror(code)


class FilterError(Exception):
    """A filter answered a nonzero result code for a document.

    Attributes: name (the document's name), filter ("Tagsift" or "Docsift"), code, message."""

    def __init__(self, name, filter, code):
        self.name = name
        self.filter = filter
        self.code = code
        self.message = result_message(code)
        super().__init__(f"{name}: {filter}: {self.message}")

    def __reduce__(self):  # so that it crosses process boundaries (the batch's workers)
        return (FilterError, (self.name, self.filter, self.code))


class _Document:
    """The host side of one open stream: a binary file object whose document starts at `base`."""

    def __init__(self, file, base):
        self.file = file
        self.base = base
        self.failure = None
        self._readinto = getattr(file, "readinto", None)
        self._window = (None, None)

    def read_into(self, address, count):
        if self._readinto is None:
            data = self.file.read(count)
            if len(data) > count:
                raise ValueError("read() returned more bytes than asked for")
            ctypes.memmove(address, data, len(data))
            return len(data)
        key, view = self._window
        if key != (address, count):  # the filter passes the same window on every call
            view = memoryview((ctypes.c_char * count).from_address(address)).cast("B")
            self._window = ((address, count), view)
        delivered = self._readinto(view)
        if delivered is None:
            raise BlockingIOError(errno.EAGAIN, "the stream has no data ready (non-blocking)")
        return delivered

    def seek(self, distance, origin):
        """Moves as asked; returns the new position in the document, or None if refused."""
        if origin == 0:
            target = self.base + distance
        elif origin == 1:
            target = self.file.tell() + distance
        else:
            return None
        if target < self.base:
            return None
        return self.file.seek(target) - self.base


# Open streams by the address of their record, which the plug-ins pass to the callbacks.
_open_streams = {}


@READ_PROC
def _read_proc(stream, buffer, count, delivered):
    delivered[0] = 0
    document = _open_streams.get(stream)
    if document is None:
        return errno.EINVAL
    if count <= 0:
        return 0
    try:
        delivered[0] = document.read_into(buffer, count)
    except BaseException as error:  # noqa: B036 - kept and raised again once the filter returns
        document.failure = error
        return CALLBACK_RAISED
    return 0


@SEEK_PROC
def _seek_proc(stream, distance, new_position, origin):
    document = _open_streams.get(stream)
    if document is None:
        return errno.EINVAL
    try:
        position = document.seek(distance[0], origin)
    except BaseException as error:  # noqa: B036
        document.failure = error
        return CALLBACK_RAISED
    if position is None:
        return errno.EINVAL
    if new_position:
        new_position[0] = position & 0xFFFFFFFF
    return 0


def filter_pieces(library, file, name, base=0):
    """Yields the filter's raw text of the document in `file` in pieces of at most CHUNK_SIZE
    bytes. A callback's exception is raised as itself, a nonzero result as FilterError; the
    bytes written before a failure are yielded first."""
    record = FilteredStream()
    record.ReadProc = _read_proc
    record.SeekProc = _seek_proc
    pointer = ctypes.pointer(record)
    address = ctypes.addressof(record)
    document = _Document(file, base)
    _open_streams[address] = document
    try:
        code = library.create(pointer)
        if code != 0:
            _raise_failure(document)
            raise FilterError(name, library.name, code)  # nothing to close
        try:
            # A callback that raised while Docsift read the header counts even though Docsift
            # recovered by rewinding.
            _raise_failure(document)
            buffer = ctypes.create_string_buffer(CHUNK_SIZE)
            written = ctypes.c_int32()
            while True:
                code = library.read(pointer, buffer, CHUNK_SIZE, ctypes.byref(written))
                count = written.value
                if not 0 <= count <= CHUNK_SIZE:
                    raise RuntimeError(f"{name}: {library.name} reported {count} bytes written")
                if count:
                    yield ctypes.string_at(buffer, count)
                _raise_failure(document)
                if code != 0:
                    raise FilterError(name, library.name, code)
                if count < CHUNK_SIZE:
                    break
        except BaseException:
            # Close once, also after a failed read; Docsift, closed by itself then, answers 87.
            library.close(pointer)
            raise
        closed = library.close(pointer)
        if closed != 0:
            raise FilterError(name, library.name, closed)
    finally:
        del _open_streams[address]


def _raise_failure(document):
    failure = document.failure
    if failure is not None:
        document.failure = None
        raise failure
