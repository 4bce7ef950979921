"""Finding and loading the filter plug-ins, once per process, and their ctypes bindings."""
import ctypes
import os
import threading

WINDOWS = os.name == "nt"

if WINDOWS:
    # Exports and callbacks use the system calling convention (__stdcall on 32-bit Windows).
    _FUNCTYPE = ctypes.WINFUNCTYPE
    _LOADER = ctypes.WinDLL
    PLUGIN_FILES = {"html": "Tagsift.dll", "wpd": "Docsift.dll"}
else:
    _FUNCTYPE = ctypes.CFUNCTYPE
    _LOADER = ctypes.CDLL
    PLUGIN_FILES = {"html": "libtagsift.so", "wpd": "libdocsift.so"}

FILTER_NAMES = {"html": "Tagsift", "wpd": "Docsift"}

# Where `make install` puts the plug-ins by default (PREFIX/lib, PREFIX=/usr/local).
INSTALL_LIB = "/usr/local/lib"

# The plug-ins built in this checkout, for the package used in place from python/.
_SOURCE_BUILD_LIB = os.path.join(
    os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
    "build", "native", "lib")


class FilteredStream(ctypes.Structure):
    """The host's stream record; natural field offsets, as the plug-ins are built."""


# Stream arguments are plain addresses: the callbacks find their stream by the record's address.
READ_PROC = _FUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.c_void_p, ctypes.c_int32,
                      ctypes.POINTER(ctypes.c_int32))
SEEK_PROC = _FUNCTYPE(ctypes.c_int32, ctypes.c_void_p, ctypes.POINTER(ctypes.c_int32),
                      ctypes.POINTER(ctypes.c_uint32), ctypes.c_int32)

FilteredStream._fields_ = [
    ("HostReserved1", ctypes.c_uint8 * 8),
    ("FilterState", ctypes.c_void_p),
    ("HostReserved2", ctypes.c_uint8 * 4),
    ("SeekProc", SEEK_PROC),
    ("ReadProc", READ_PROC),
]

if ctypes.sizeof(ctypes.c_void_p) == 8:
    assert FilteredStream.FilterState.offset == 8 and FilteredStream.SeekProc.offset == 24
    assert FilteredStream.ReadProc.offset == 32 and ctypes.sizeof(FilteredStream) == 40
else:
    assert FilteredStream.HostReserved2.offset == 12 and FilteredStream.ReadProc.offset == 20
    assert ctypes.sizeof(FilteredStream) == 24


def plugin_folders():
    """The folders searched for the plug-ins, in order: SLATEFEED_FILTERS_PATH (a list in the
    platform's path syntax), the install prefix's lib folder, then the build tree."""
    folders = [f for f in os.environ.get("SLATEFEED_FILTERS_PATH", "").split(os.pathsep) if f]
    folders.append(INSTALL_LIB)
    try:
        from ._buildtree import BUILD_TREE_LIB  # written into an installed copy
    except ImportError:
        BUILD_TREE_LIB = _SOURCE_BUILD_LIB
    folders.append(BUILD_TREE_LIB)
    return folders


class FilterLibrary:
    """One loaded plug-in with its four exports bound."""

    def __init__(self, kind, path):
        self.kind = kind
        self.name = FILTER_NAMES[kind]
        self.path = path
        self._dll = _LOADER(path)
        stream = ctypes.POINTER(FilteredStream)
        code = ctypes.c_int32
        self._bind("GetFilterExtensions", ctypes.c_void_p)  # present in every plug-in
        self.create = self._bind("CreateFilteredStream", code, stream)
        self.read = self._bind("ReadFilteredStream", code, stream, ctypes.c_void_p, ctypes.c_int32,
                               ctypes.POINTER(ctypes.c_int32))
        self.close = self._bind("CloseFilteredStream", code, stream)

    def _bind(self, export, result, *arguments):
        try:
            function = getattr(self._dll, export)
        except AttributeError:
            raise OSError(f"{self.path}: not a filter plug-in (no export {export})") from None
        function.restype = result
        function.argtypes = arguments
        return function


_loaded = {}
_loading = threading.Lock()


def load_filter(kind):
    """The plug-in for `kind` ("html" or "wpd"), loaded on first use and kept for the process."""
    library = _loaded.get(kind)
    if library is not None:
        return library
    with _loading:
        library = _loaded.get(kind)
        if library is None:
            library = FilterLibrary(kind, _find(kind))
            _loaded[kind] = library
        return library


def _find(kind):
    file_name = PLUGIN_FILES[kind]
    folders = plugin_folders()
    for folder in folders:
        # The release zip keeps the 64-bit Windows plug-ins in x64/ beside the 32-bit ones.
        if WINDOWS and ctypes.sizeof(ctypes.c_void_p) == 8:
            path = os.path.join(folder, "x64", file_name)
            if os.path.isfile(path):
                return path
        path = os.path.join(folder, file_name)
        if os.path.isfile(path):
            return path
    raise FileNotFoundError(
        f"no {FILTER_NAMES[kind]} plug-in ({file_name}) in {os.pathsep.join(folders)}; "
        "set SLATEFEED_FILTERS_PATH to the folder that holds it")


def loaded_paths():
    """The plug-in files this process has loaded, by kind."""
    return {kind: library.path for kind, library in _loaded.items()}

