"""text() and iter_text(): the type and decoding rules, every kind of source, errors raised as
what they are, threads, and the same texts as siftcat's."""
import concurrent.futures
import io
import os
import pickle
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from tests.support import (COMMITTED_PAGES, ROOT, SIFTCAT, corpus_documents, siftcat,
                           siftcat_text, slatefeed_filters)
from slatefeed_filters import FilterError, iter_text, text
from slatefeed_filters._stream import _open_streams, filter_pieces

FIXTURES = ROOT / "tools" / "siftcat" / "tests"

LETTER_LINES = [
    "Dear reader,",
    "",
    "this letter was written in WordPerfect for the Slatefeed demo.",
    "Docsift turns it into plain text: each line end becomes one carriage",
    "return, and the caf\u00e9 keeps its accent.",
    "",
    "Best regards \u2013 the Slatefeed team",
]


def setUpModule():
    global WORK, LETTER
    WORK = tempfile.TemporaryDirectory(prefix="slatefeed-python-")
    LETTER = Path(WORK.name) / "letter.wpd"
    subprocess.run([sys.executable, str(ROOT / "samples" / "make-letter-wpd.py"), str(LETTER)],
                   check=True)


def tearDownModule():
    WORK.cleanup()


class Unseekable(io.RawIOBase):
    """A pipe-like stream: no seeking, and deliveries as short as `step` bytes."""

    def __init__(self, data, step=65536):
        self._data = memoryview(data)
        self._step = step

    def readable(self):
        return True

    def readinto(self, buffer):
        count = min(len(buffer), self._step, len(self._data))
        buffer[:count] = self._data[:count]
        self._data = self._data[count:]
        return count


class OnlyRead:
    """A file object with nothing but read(): no readinto, no seek."""

    def __init__(self, data):
        self._file = io.BytesIO(data)

    def read(self, count=-1):
        return self._file.read(count)


class FailingFile(io.BytesIO):
    """Raises `error` at the n-th read or seek call (counted together)."""

    def __init__(self, data, fail_at, error):
        super().__init__(data)
        self.calls = 0
        self.fail_at = fail_at
        self.error = error

    def _count(self):
        self.calls += 1
        if self.calls == self.fail_at:
            raise self.error

    def readinto(self, buffer):
        self._count()
        return super().readinto(buffer)

    def seek(self, *args):
        self._count()
        return super().seek(*args)


class DecodingRules(unittest.TestCase):
    def test_texts(self):
        # (case, source, options, expected)
        cases = [
            ("UTF-8 page, literal and entity accents", b"<p>caf\xc3\xa9 &eacute;</p>", {},
             "\ncaf\u00e9 \u00e9\n"),
            ("Latin-1 page", b"<p>caf\xe9 &eacute;</p>", {}, "\ncaf\u00e9 \u00e9\n"),
            ("Windows-1252 bytes among UTF-8", b"<p>\x93q\x94 \xe2\x82\xac \x81</p>", {},
             "\n\u201cq\u201d \u20ac \x81\n"),
            ("a UTF-8 sequence cut short at the end", b"<p>x</p>caf\xc3", {}, "\nx\ncaf\u00c3"),
            ("raw: the filter's bytes", b"<p>caf\xc3\xa9 &eacute;</p>", {"raw": True},
             b"\rcaf\xc3\xa9 \xe9\r"),
            ("input encoding Windows-1250", b"<p>\xb9</p>", {"input_encoding": "windows-1250"},
             "\n\u0105\n"),
            ("input encoding KOI8-R", b"<p>\xc1</p>", {"input_encoding": "KOI8-R"},
             "\n\u0430\n"),
            ("input encoding UTF-8: an entity's Latin-1 byte is no character",
             b"<p>\xc3\xa9&eacute;</p>", {"input_encoding": "utf-8"}, "\n\u00e9\ufffd\n"),
            ("type chosen against the extension", FIXTURES / "notes.xyz", {"type": "html"},
             None),
            ("not a WordPerfect file: bytes unchanged, CR LF one line end",
             FIXTURES / "plain.wpd", {},
             "Not a WordPerfect file:\nits bytes come back unchanged.\n"),
        ]
        for case, source, options, expected in cases:
            with self.subTest(case):
                got = text(source, **options)
                if expected is None:
                    expected = text(source.read_bytes(), type="html")
                self.assertEqual(got, expected)

    def test_windows_1252_word_perfect_letter(self):
        self.assertEqual(text(LETTER), "\n".join(LETTER_LINES) + "\n")
        raw = text(LETTER, raw=True)
        self.assertIn(b"caf\xe9", raw)
        self.assertIn(b"\x96", raw)  # the en dash as Windows-1252
        self.assertNotIn(b"\n", raw)

    def test_character_split_between_pieces(self):
        # The filter's first 64 KiB piece ends inside the two bytes of "é", and a CR LF of a
        # copied document falls across the same boundary.
        page = b"a" * 65535 + "\u00e9 end".encode()
        self.assertEqual(text(page, type="html"), "a" * 65535 + "\u00e9 end")
        copied = b"x" * 65535 + b"\r\nnext"
        self.assertEqual(text(copied, type="wpd"), "x" * 65535 + "\nnext")

    def test_line_ends_follow_the_platform(self):
        self.assertEqual(text(b"<p>a</p><p>b</p>"), "\na\n\nb\n".replace("\n", os.linesep))


class Types(unittest.TestCase):
    def test_extension_map(self):
        for extension in (".htm", ".HTML", ".xhtml", ".shtml", ".wpd", ".WP", ".wp6", ".wp7",
                          ".wpt"):
            with self.subTest(extension):
                expected = "html" if "htm" in extension.lower() else "wpd"
                self.assertEqual(slatefeed_filters.rules.type_by_name("a.b" + extension),
                                 expected)
        self.assertEqual(slatefeed_filters.rules.type_by_name("..htm"), "html")
        for name in ("page.html.bak", "README", ".htm", "sub/.wpd"):
            with self.subTest(name):
                self.assertIsNone(slatefeed_filters.rules.type_by_name(name))

    def test_content_decides_for_bytes_and_nameless_streams(self):
        page = b" \r\n\t<p>hi</p>"
        for source in (page, io.BytesIO(page), Unseekable(page, step=1)):
            with self.subTest(type(source).__name__):
                self.assertEqual(text(source), "\nhi\n")
        self.assertEqual(text(LETTER.read_bytes()), text(LETTER))
        self.assertEqual(text(Unseekable(LETTER.read_bytes())), text(LETTER))

    def test_no_filter(self):
        for source in (b"plain words", FIXTURES / "notes.xyz", Unseekable(b"plain"), b""):
            with self.subTest(repr(source)[:30]):
                with self.assertRaisesRegex(ValueError, "no filter"):
                    text(source)
        with self.assertRaisesRegex(ValueError, "notes.xyz"):
            iter_text(FIXTURES / "notes.xyz")  # before any iteration
        with self.assertRaises(ValueError):
            text(b"<p>", type="pdf")
        with self.assertRaises(LookupError):
            text(b"<p>", input_encoding="no-such-charset")

    def test_what_is_no_source(self):
        with open(FIXTURES / "page.html", encoding="utf-8") as text_mode:
            for source in (text_mode, 42, None):
                with self.subTest(repr(source)[:30]):
                    with self.assertRaises(TypeError):
                        iter_text(source)

    def test_file_errors_are_the_systems(self):
        with self.assertRaises(FileNotFoundError):
            text(Path(WORK.name) / "missing.html")
        folder = Path(WORK.name) / "folder.html"
        folder.mkdir(exist_ok=True)
        with self.assertRaises(IsADirectoryError):
            text(folder)


class Sources(unittest.TestCase):
    def documents(self):
        yield LETTER
        yield from COMMITTED_PAGES
        yield from corpus_documents()[:6]

    def test_every_kind_of_source_gives_the_same_text(self):
        for path in self.documents():
            data = path.read_bytes()
            expected = text(path)
            offset = io.BytesIO(b"junk before the document" + data)
            offset.seek(24)
            sources = {
                "bytes": data,
                "bytearray": bytearray(data),
                "opened file": open(path, "rb"),
                "buffered reader at an offset": offset,
                "one byte per read": Unseekable(data, step=1),
                "read() only": OnlyRead(data),
            }
            for kind, source in sources.items():
                with self.subTest(path=path.name, source=kind):
                    self.assertEqual(text(source, type=slatefeed_filters.rules.type_by_name(
                        path)), expected)
            sources["opened file"].close()

    def test_a_callers_file_stays_open_and_is_read_from_its_position(self):
        with open(FIXTURES / "page.html", "rb") as file:
            file.read(7)
            text(file, type="html")
            self.assertFalse(file.closed)

    def test_pieces_come_as_the_filter_makes_them(self):
        # 4 MB of page through a stream that tells how far it has been read.
        class Counting(io.RawIOBase):
            def __init__(self):
                self.delivered = 0

            def readable(self):
                return True

            def readinto(self, buffer):
                if self.delivered >= 4_000_000:
                    return 0
                count = min(len(buffer), 4_000_000 - self.delivered)
                buffer[:count] = (b"<p>word</p> " * (count // 12 + 1))[:count]
                self.delivered += count
                return count

        source = Counting()
        pieces = iter_text(source, type="html")
        first = next(pieces)
        self.assertLess(source.delivered, 1_000_000)
        sizes = [len(first)] + [len(piece) for piece in pieces]
        self.assertGreater(len(sizes), 10)
        self.assertLessEqual(max(sizes), 65536)
        self.assertEqual(source.delivered, 4_000_000)

        # A conversion left half-way closes its stream when the generator is closed.
        pieces = iter_text(Counting(), type="html")
        next(pieces)
        self.assertEqual(len(_open_streams), 1)
        pieces.close()
        self.assertEqual(_open_streams, {})


class Errors(unittest.TestCase):
    def test_a_callbacks_exception_comes_back_as_itself(self):
        # The letter with its document area moved beyond the first window: Docsift's Create
        # reads (call 1), seeks there (call 2), and the first Read reads (call 3).
        letter = bytearray(LETTER.read_bytes())
        offset, size = struct.unpack_from("<I", letter, 4)[0], struct.unpack_from("<I", letter, 20)[0]
        letter[offset:offset] = bytes(100000)
        struct.pack_into("<I", letter, 4, offset + 100000)
        struct.pack_into("<I", letter, 20, size + 100000)
        self.assertEqual(text(bytes(letter), type="wpd"), text(LETTER))
        data = {"html": b"<p>x</p>" * 20000, "wpd": bytes(letter)}
        # (type, failing call); a failing seek in Docsift's Create makes the filter rewind and
        # go on, yet the exception still reaches the caller.
        for type, fail_at in (("html", 1), ("html", 3), ("wpd", 1), ("wpd", 2), ("wpd", 3)):
            with self.subTest(type=type, fail_at=fail_at):
                error = OSError(5, "the disk is on fire")
                source = FailingFile(data[type], fail_at, error)
                with self.assertRaises(OSError) as raised:
                    text(source, type=type)
                self.assertIs(raised.exception, error)
                self.assertEqual(_open_streams, {})
        with self.assertRaises(KeyboardInterrupt):
            text(FailingFile(data["html"], 1, KeyboardInterrupt()), type="html")

    def test_filter_results_become_filter_errors(self):
        class FakeFilter:
            """Writes two bytes, then answers `code`, as a failing read does."""
            name = "Tagsift"

            def __init__(self, code):
                self.code = code
                self.closed = 0

            def create(self, stream):
                return 0

            def read(self, stream, buffer, size, written):
                written._obj.value = 2
                buffer[0:2] = b"ok"
                return self.code

            def close(self, stream):
                self.closed += 1
                return 0

        for code, message in ((1, "internal error"), (14, "out of memory"),
                              (87, "stream not open"), (2, os.strerror(2))):
            with self.subTest(code=code):
                fake = FakeFilter(code)
                pieces = filter_pieces(fake, io.BytesIO(b"<p>"), "page.html")
                self.assertEqual(next(pieces), b"ok")  # what came before the failure
                with self.assertRaises(FilterError) as raised:
                    next(pieces)
                error = raised.exception
                self.assertEqual((error.name, error.filter, error.code, error.message),
                                 ("page.html", "Tagsift", code, message))
                self.assertEqual(str(error), f"page.html: Tagsift: {message}")
                self.assertEqual(fake.closed, 1)
                self.assertEqual(str(pickle.loads(pickle.dumps(error))), str(error))


class PluginSearch(unittest.TestCase):
    def test_folders_in_order(self):
        saved = os.environ["SLATEFEED_FILTERS_PATH"]
        try:
            os.environ["SLATEFEED_FILTERS_PATH"] = os.pathsep.join(["/first", "", "/second"])
            folders = slatefeed_filters.plugin_folders()
        finally:
            os.environ["SLATEFEED_FILTERS_PATH"] = saved
        self.assertEqual(folders, ["/first", "/second", "/usr/local/lib",
                                   str(ROOT / "build" / "native" / "lib")])
        self.assertEqual(slatefeed_filters.load_filters()["html"],
                         os.path.join(saved, "libtagsift.so"))


class Threads(unittest.TestCase):
    def test_threads_converting_at_once_give_the_serial_texts(self):
        documents = [LETTER, *COMMITTED_PAGES, *corpus_documents()]
        serial = {path: text(path) for path in documents}
        work = documents * 6
        with concurrent.futures.ThreadPoolExecutor(max_workers=8) as pool:
            texts = list(pool.map(lambda path: (path, text(path.read_bytes(), type=(
                slatefeed_filters.rules.type_by_name(path)))), work))
        for path, got in texts:
            self.assertEqual(got, serial[path], path.name)


@unittest.skipUnless(SIFTCAT.exists(), "siftcat is not built")
class SameAsSiftcat(unittest.TestCase):
    def test_committed_pages_and_corpus(self):
        for path in [LETTER, *COMMITTED_PAGES, *corpus_documents()]:
            with self.subTest(path.name):
                self.assertEqual(text(path), siftcat_text(path))
                self.assertEqual(text(path, raw=True), siftcat("--raw", path))

    def test_streams_as_standard_input(self):
        for path in (LETTER, FIXTURES / "page.html"):
            with self.subTest(path.name), open(path, "rb") as stdin:
                self.assertEqual(text(Unseekable(path.read_bytes(), step=4096)),
                                 siftcat("-", stdin=stdin).decode("utf-8"))

    def test_input_encodings(self):
        page = Path(WORK.name) / "high-bytes.html"
        # Letters with accents after them, which stay two characters in Windows-1255 and -1258,
        # and bytes those leave undefined right after a letter.
        page.write_bytes(b"<p>" + bytes(range(0x80, 0x100)) + b" \xe2\x82A \xc3\xa9"
                         b" a\xec\xcc \xe0\xc8 \xfa\xff</p>")
        names = [f"windows-{n}" for n in range(1250, 1259)] + ["utf-8", "koi8-r"]
        names += [f"iso-8859-{n}" for n in range(1, 16) if n != 12]
        for name in names:
            with self.subTest(name):
                self.assertEqual(text(page, input_encoding=name),
                                 siftcat_text(page, "--input-encoding", name))


if __name__ == "__main__":
    unittest.main()
