"""Which filter serves a document and how its bytes become text: the same rules as siftcat's.

Type: `type` ("html" or "wpd") when given; else a named document by its extension; else, for
bytes and streams without a usable name, by the first bytes: a WordPerfect header gives "wpd",
a "<" after white space gives "html".

Text: the filters write single-byte text with CR line ends. Tagsift copies a page's own bytes and
writes entity values as Latin-1 bytes, so its output is decoded as UTF-8 where the bytes form
valid UTF-8 and as Windows-1252 byte by byte where they do not. Docsift's output is decoded as
Windows-1252. An `input_encoding` names the page's or document's code page instead. Line ends
become the platform's (LF on Linux, CR LF on Windows); raw output keeps the filters' bytes.
"""
import codecs
import os

TYPES = ("html", "wpd")

EXTENSIONS = {
    ".htm": "html", ".html": "html", ".xhtml": "html", ".shtml": "html",
    ".wpd": "wpd", ".wp": "wpd", ".wp6": "wpd", ".wp7": "wpd", ".wpt": "wpd",
}

WORDPERFECT_MAGIC = b"\xffWPC"
WHITE_SPACE = b" \t\r\n\f\v"

# How many first bytes content detection looks at.
SNIFF_BYTES = 65536


def split_extension(name):
    """(stem, extension) of a file name or path. The extension, with its dot, is what follows
    the file name's last dot ("..htm" has ".htm", "name." has "."), unless that dot begins the
    name (".profile" has none); the stem is the rest."""
    name = os.fsdecode(name)
    start = max(name.rfind(separator) for separator in {"/", os.sep}) + 1
    dot = name.rfind(".")
    if dot <= start:
        return name, ""
    return name[:dot], name[dot:]


def type_by_name(name):
    """The type for a file name by its last extension (any case), or None."""
    return EXTENSIONS.get(split_extension(name)[1].lower())


def type_by_content(head):
    """The type for a document that starts with the bytes `head`, or None."""
    if head.startswith(WORDPERFECT_MAGIC):
        return "wpd"
    if head.lstrip(WHITE_SPACE).startswith(b"<"):
        return "html"
    return None


def check_type(type):
    if type not in TYPES:
        raise ValueError(f"unknown type {type!r}: use one of {', '.join(TYPES)}")
    return type


def _windows_1252_table():
    # Python's codec leaves five bytes undefined; they decode to the C1 controls of the same
    # number, as Windows itself decodes them.
    chars = []
    for byte in range(256):
        try:
            chars.append(bytes([byte]).decode("cp1252"))
        except UnicodeDecodeError:
            chars.append(chr(byte))
    return "".join(chars)


WINDOWS_1252 = _windows_1252_table()


def _windows_1252_bytes(error):
    """Error handler: the bytes that are not valid UTF-8, as Windows-1252, byte by byte."""
    if not isinstance(error, UnicodeDecodeError):
        raise error
    bad = error.object[error.start:error.end]
    return "".join(WINDOWS_1252[b] for b in bad), error.end


_HANDLER = "slatefeed-windows-1252-bytes"
codecs.register_error(_HANDLER, _windows_1252_bytes)


class _Windows1252Decoder:
    """Windows-1252 with every byte defined; stateless, so each piece decodes alone."""

    def decode(self, data, final=False):
        return codecs.charmap_decode(data, "strict", WINDOWS_1252)[0]


def text_decoder(type, input_encoding=None):
    """An incremental decoder for a filter's output: decode(bytes, final=False) -> str."""
    if input_encoding is not None:
        return codecs.getincrementaldecoder(codecs.lookup(input_encoding).name)("replace")
    if type == "html":
        return codecs.getincrementaldecoder("utf-8")(_HANDLER)
    return _Windows1252Decoder()


class LineEnds:
    """Turns the filters' line ends (CR, and a CR LF pair, also one split between pieces) into
    `newline`."""

    def __init__(self, newline=os.linesep):
        self.newline = newline
        self._after_cr = False

    def convert(self, text):
        if not text:
            return text
        if self._after_cr and text[0] == "\n":
            text = text[1:]
        self._after_cr = text.endswith("\r")
        if "\r" not in text:
            return text
        return text.replace("\r\n", "\r").replace("\r", self.newline)
