"""Tagsift (HTML) and Docsift (WordPerfect) from Python.

    import slatefeed_filters
    slatefeed_filters.text("page.html")                  # -> str
    for piece in slatefeed_filters.iter_text(open("big.wpd", "rb")):
        ...

A source is a path, bytes, or a binary file object (read from its current position). The filter
is chosen as siftcat chooses it and the text decoded by the same rules (see
slatefeed_filters.rules). The plug-ins are loaded once per process from SLATEFEED_FILTERS_PATH,
the install prefix (/usr/local/lib) or the checkout's build tree (build/native/lib). Each call has
its own stream, so threads may convert at once.
"""
import codecs

from ._plugins import load_filter, loaded_paths, plugin_folders
from ._sources import NoFilterError, check_source, display_name, opened, type_for_name
from ._stream import FilterError, filter_pieces
from .rules import LineEnds, check_type, text_decoder

__all__ = ["FilterError", "NoFilterError", "iter_text", "text", "load_filters", "plugin_folders"]
__version__ = "1.1.0"


def iter_text(source, type=None, input_encoding=None, raw=False):
    """Yields the document's text in pieces as the filter produces them (str; bytes with
    raw=True, the filter's own bytes with CR line ends), holding one 64 KiB piece at a time.

    type: "html" or "wpd" whatever the name; input_encoding: the document's code page (a
    Python codec name such as "windows-1250", "iso-8859-2", "koi8-r", "utf-8").
    Raises NoFilterError (a ValueError) when no filter serves the source, FilterError for a
    filter's result code, and a callback's exception (an OSError of the file object, say) as
    itself."""
    if type is not None:
        check_type(type)
    if input_encoding is not None:
        codecs.lookup(input_encoding)  # LookupError now rather than after the conversion
    check_source(source)
    known = type_for_name(source, type)
    return _pieces(source, known, input_encoding, raw)


def _pieces(source, type, input_encoding, raw):
    name = display_name(source)
    with opened(source, type) as (file, base, type):
        if type is None:
            raise NoFilterError(f"{name}: no filter for this document (use type=)")
        pieces = filter_pieces(load_filter(type), file, name, base)
        if raw:
            yield from pieces
            return
        decoder = text_decoder(type, input_encoding)
        line_ends = LineEnds()
        for piece in pieces:
            piece = line_ends.convert(decoder.decode(piece))
            if piece:
                yield piece
        tail = line_ends.convert(decoder.decode(b"", final=True))
        if tail:
            yield tail


def text(source, type=None, input_encoding=None, raw=False):
    """The document's whole text as str (bytes with raw=True); see iter_text."""
    pieces = iter_text(source, type, input_encoding, raw)
    return (b"" if raw else "").join(pieces)


def load_filters():
    """Loads both plug-ins now (they load on first use otherwise); returns their paths."""
    for kind in ("html", "wpd"):
        load_filter(kind)
    return loaded_paths()
