"""Turning what the caller passes (a path, bytes, a binary file object) into a file object the
callbacks read, with the document's name and type."""
import contextlib
import io
import os
import shutil
import tempfile

from .rules import SNIFF_BYTES, WHITE_SPACE, type_by_content, type_by_name

# A WordPerfect document from a stream that cannot seek is spooled, in memory up to this size.
SPOOL_IN_MEMORY = 8 * 1024 * 1024


def display_name(source):
    if isinstance(source, (bytes, bytearray, memoryview)):
        return "<bytes>"
    if isinstance(source, (str, os.PathLike)):
        return os.fsdecode(source)
    name = getattr(source, "name", None)
    if isinstance(name, (str, bytes)):
        return os.fsdecode(name)
    return "<stream>"


class NoFilterError(ValueError):
    """No filter serves the document: neither its name nor its first bytes tell."""


def check_source(source):
    if isinstance(source, (bytes, bytearray, memoryview, str, os.PathLike)):
        return
    if not hasattr(source, "read") or isinstance(source, io.TextIOBase):
        raise TypeError(f"source must be a path, bytes or a binary file object, not "
                        f"{source.__class__.__name__}")


def type_for_name(source, type):
    """The type known without reading: given, or from a path's extension (ValueError if none).
    None means the content decides."""
    if type is not None:
        return type
    if isinstance(source, (str, os.PathLike)):
        found = type_by_name(source)
        if found is None:
            raise NoFilterError(f"{display_name(source)}: no filter for this file (use type=)")
        return found
    if not isinstance(source, (bytes, bytearray, memoryview)):
        name = getattr(source, "name", None)
        if isinstance(name, (str, bytes)):
            return type_by_name(name)
    return None


class _HeadThenRest(io.RawIOBase):
    """The bytes already read from a stream that cannot seek back, then the rest of it."""

    def __init__(self, head, rest):
        super().__init__()
        self._head = memoryview(head)
        self._rest = rest

    def readable(self):
        return True

    def readinto(self, buffer):
        if self._head:
            count = min(len(buffer), len(self._head))
            buffer[:count] = self._head[:count]
            self._head = self._head[count:]
            return count
        readinto = getattr(self._rest, "readinto", None)
        if readinto is not None:
            return readinto(buffer)
        data = self._rest.read(len(buffer))
        buffer[:len(data)] = data
        return len(data)


def _read_head(file):
    """The first bytes of a stream, enough to tell its type."""
    head = b""
    while len(head) < SNIFF_BYTES:
        chunk = file.read(SNIFF_BYTES - len(head))
        if not chunk:
            break
        head += chunk
        if len(head) >= 4 and head.lstrip(WHITE_SPACE):
            break
    return head


def _seekable(file):
    try:
        return bool(file.seekable())
    except (AttributeError, OSError, ValueError):
        return False


@contextlib.contextmanager
def opened(source, type):
    """Yields (file, base, type) for a source; `type` None means detect it from the content.
    Closes what it opened; a caller's file object stays open."""
    if isinstance(source, (bytes, bytearray, memoryview)):
        data = bytes(source)
        if type is None:
            type = type_by_content(data[:SNIFF_BYTES])
        yield io.BytesIO(data), 0, type
        return
    if isinstance(source, (str, os.PathLike)):
        with open(source, "rb", buffering=0) as file:
            yield file, 0, type
        return
    file = source
    seekable = _seekable(file)
    base = file.tell() if seekable else 0
    if type is None:
        head = _read_head(file)
        type = type_by_content(head)
        if seekable:
            file.seek(base)
        else:
            file = _HeadThenRest(head, file)
    if type == "wpd" and not seekable:
        # Docsift seeks: the document goes to a temporary file first, removed afterwards.
        with tempfile.SpooledTemporaryFile(SPOOL_IN_MEMORY) as spool:
            shutil.copyfileobj(file, spool, 65536)
            spool.seek(0)
            yield spool, 0, type
        return
    yield file, base, type
