/* chost PLUGIN FILE: the smallest complete filter host, in C. Loads one filter library, binds its
 * four exports by name, and writes the text of FILE to standard output exactly as the filter
 * gives it (single-byte, CR line ends). Exit status 0 done, 1 the file or the filter failed,
 * 2 wrong command line or a library that is no filter. */
#include "FilteredStream.h"

#include <stdio.h>
#include <string.h>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#else
#include <dlfcn.h>
#endif

/* The host's own callback codes (Windows' ERROR_READ_FAULT and ERROR_SEEK). */
#define HOST_READ_FAULT 30
#define HOST_SEEK_FAULT 25

/* The host keeps its file in the record's first reserved field, which the filters never touch. */
static FILE* HostFile(FilteredStream* stream) {
    FILE* file;
    memcpy(&file, stream->HostReserved1, sizeof file);
    return file;
}

static int32_t FILTER_CALL ReadDocument(FilteredStream* stream, void* buffer, int32_t count,
                                        int32_t* delivered) {
    FILE* file = HostFile(stream);
    *delivered = (int32_t)fread(buffer, 1, (size_t)count, file);
    return ferror(file) ? HOST_READ_FAULT : 0;
}

static int32_t FILTER_CALL SeekDocument(FilteredStream* stream, int32_t* distance,
                                        uint32_t* newPosition, int32_t origin) {
    FILE* file = HostFile(stream);
    int whence = origin == FILTER_SEEK_FROM_START ? SEEK_SET : SEEK_CUR;
    (void)newPosition; /* the filters do not read it */
    return fseek(file, (long)*distance, whence) == 0 ? 0 : HOST_SEEK_FAULT;
}

typedef struct Filter {
    void* library;
    GetFilterExtensionsProc getExtensions;
    CreateFilteredStreamProc create;
    ReadFilteredStreamProc read;
    CloseFilteredStreamProc close;
} Filter;

/* Binds one export; memcpy because ISO C has no cast from an object to a function pointer. */
static int Bind(void* library, const char* name, void* proc, size_t size) {
#if defined(_WIN32)
    FARPROC found = GetProcAddress((HMODULE)library, name);
#else
    void* found = dlsym(library, name);
#endif
    memcpy(proc, &found, size);
    return found != NULL;
}

static void FreeFilter(Filter* filter) {
    if (filter->library != NULL) {
#if defined(_WIN32)
        FreeLibrary((HMODULE)filter->library);
#else
        dlclose(filter->library);
#endif
        filter->library = NULL;
    }
}

/* Returns 0, with nothing left loaded, when the file does not load or lacks an export. */
static int LoadFilter(const char* path, Filter* filter) {
#if defined(_WIN32)
    filter->library = (void*)LoadLibraryA(path);
#else
    filter->library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
#endif
    if (filter->library == NULL ||
        !Bind(filter->library, "GetFilterExtensions", &filter->getExtensions,
              sizeof filter->getExtensions) ||
        !Bind(filter->library, "CreateFilteredStream", &filter->create, sizeof filter->create) ||
        !Bind(filter->library, "ReadFilteredStream", &filter->read, sizeof filter->read) ||
        !Bind(filter->library, "CloseFilteredStream", &filter->close, sizeof filter->close)) {
        FreeFilter(filter);
        return 0;
    }
    return 1;
}

/* Create once; Read until a call returns fewer bytes than asked for or a nonzero code; Close once,
 * also after a failed read. Returns the first nonzero code, or 0. */
static int32_t Convert(const Filter* filter, FILE* document, FILE* out) {
    static char text[FILTER_WINDOW_SIZE];
    FilteredStream stream;
    int32_t written = 0;
    int32_t code;

    memset(&stream, 0, sizeof stream);
    memcpy(stream.HostReserved1, &document, sizeof document);
    stream.ReadProc = ReadDocument;
    stream.SeekProc = SeekDocument;

    code = filter->create(&stream);
    if (code != FILTER_SUCCESS) {
        return code; /* nothing to close */
    }
    do {
        code = filter->read(&stream, text, (int32_t)sizeof text, &written);
        fwrite(text, 1, (size_t)written, out); /* written counts the bytes also on failure */
    } while (code == FILTER_SUCCESS && written == (int32_t)sizeof text);
    filter->close(&stream); /* after a failure Docsift has closed already and answers 87 */
    return code;
}

int main(int argc, char** argv) {
    Filter filter;
    FILE* document;
    const char* extension;
    int32_t code;

    if (argc != 3) {
        fputs("usage: chost PLUGIN FILE\n", stderr);
        return 2;
    }
    if (!LoadFilter(argv[1], &filter)) {
        fprintf(stderr, "chost: %s is not a filter library\n", argv[1]);
        return 2;
    }
    /* The extension list: NUL-terminated names ended by an empty one. */
    fputs("chost: the filter serves", stderr);
    for (extension = filter.getExtensions(); *extension != '\0';
         extension += strlen(extension) + 1) {
        fprintf(stderr, " %s", extension);
    }
    fputs("\n", stderr);

    document = fopen(argv[2], "rb");
    if (document == NULL) {
        fprintf(stderr, "chost: cannot open %s\n", argv[2]);
        FreeFilter(&filter);
        return 1;
    }
#if defined(_WIN32)
    _setmode(_fileno(stdout), _O_BINARY); /* the text byte for byte, no CR added before LF */
#endif
    code = Convert(&filter, document, stdout);
    fclose(document);
    FreeFilter(&filter);
    if (code != FILTER_SUCCESS) {
        fprintf(stderr, "chost: %s: the filter answered code %ld\n", argv[2], (long)code);
        return 1;
    }
    return 0;
}
